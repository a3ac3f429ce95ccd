#pragma once
// Byte-level scanning helpers shared by the model readers. Every function stays within
// [p, end) and never reads past end.

#include <cstdint>
#include <string>

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Moves past blanks and tabs.
inline const char* SkipBlanks(const char* p, const char* end)
{
    while (p < end && IsBlank(*p))
        ++p;
    return p;
}

// Moves to the next line feed (or end).
inline const char* ToLineFeed(const char* p, const char* end)
{
    while (p < end && *p != '\n')
        ++p;
    return p;
}

// Reads a number the way atof does, always with "." as the decimal point: leading blanks, an
// optional sign, digits, fraction, exponent, or nan / inf. Out-of-range values become
// infinities or zero as atof gives them. Returns the position after the number, or p when
// there is none (value is then 0).
const char* ScanFloat(const char* p, const char* end, float& value);

// Reads blanks, an optional "+" or "-" and decimal digits, as far as they go; the value
// saturates instead of overflowing. Returns the position after the digits.
const char* ParseInt(const char* p, const char* end, int64_t& value);

// The text of [begin, end) with surrounding blanks and any carriage return removed.
std::string TrimmedText(const char* begin, const char* end);
