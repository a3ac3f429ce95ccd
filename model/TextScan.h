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

// The general case of ScanFloat, for everything its inline fast path leaves.
const char* ScanFloatSlow(const char* p, const char* end, float& value);

// Reads a number the way atof does, always with "." as the decimal point: leading blanks, an
// optional sign, digits, fraction, exponent, or nan / inf. Out-of-range values become
// infinities or zero as atof gives them. Returns the position after the number, or p when
// there is none (value is then 0). The result is the correctly rounded float.
inline const char* ScanFloat(const char* p, const char* end, float& value)
{
    // Model files are mostly short plain decimals. For those, the digits form an integer m
    // below 2^24 and the point sits at most 10 places from the end; m and 10^k are then both
    // exact floats and one IEEE division gives the correctly rounded value, the same one the
    // general path computes.
    static constexpr float kPow10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    const char* q = SkipBlanks(p, end);
    bool negative = false;
    if (q < end && (*q == '-' || *q == '+'))
        negative = *q++ == '-';
    uint64_t m = 0;
    int digits = 0, fraction = 0;
    while (q < end && static_cast<unsigned char>(*q - '0') < 10 && digits < 19) {
        m = m * 10 + static_cast<unsigned>(*q++ - '0');
        ++digits;
    }
    if (q < end && *q == '.') {
        ++q;
        while (q < end && static_cast<unsigned char>(*q - '0') < 10 && digits < 19) {
            m = m * 10 + static_cast<unsigned>(*q++ - '0');
            ++digits;
            ++fraction;
        }
    }
    const bool more = q < end && (static_cast<unsigned char>(*q - '0') < 10 || *q == 'e' || *q == 'E');
    if (digits == 0 || more || m > (uint64_t(1) << 24) || fraction > 10)
        return ScanFloatSlow(p, end, value);
    const float magnitude = static_cast<float>(m) / kPow10[fraction];
    value = negative ? -magnitude : magnitude;
    return q;
}

// Reads blanks, an optional "+" or "-" and decimal digits, as far as they go; the value
// saturates instead of overflowing. Returns the position after the digits.
inline const char* ParseInt(const char* p, const char* end, int64_t& value)
{
    p = SkipBlanks(p, end);
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    constexpr int64_t kLimit = int64_t(1) << 40;  // far beyond any real index, far from overflow
    int64_t v = 0;
    while (p < end && static_cast<unsigned char>(*p - '0') < 10) {
        if (v < kLimit)
            v = v * 10 + (*p - '0');
        ++p;
    }
    value = negative ? -v : v;
    return p;
}

// The text of [begin, end) with surrounding blanks and any carriage return removed.
std::string TrimmedText(const char* begin, const char* end);
