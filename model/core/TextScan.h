#pragma once
// Byte-level scanning helpers shared by the model readers. Every function stays within
// [p, end) and never reads past end.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

// The byte classes every reader uses: a blank separates words on a line; a line ends in a
// line feed, after a carriage return where the file was written with both.
constexpr bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}
constexpr bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r';
}
constexpr bool IsSpace(char c)
{
    return IsBlank(c) || IsLineEnd(c);
}
constexpr bool IsDigit(char c)
{
    return static_cast<unsigned char>(c - '0') < 10;
}

// Moves past blanks and tabs.
inline const char* SkipBlanks(const char* p, const char* end)
{
    while (p < end && IsBlank(*p))
        ++p;
    return p;
}

// Moves past blanks and line ends.
inline const char* SkipSpace(const char* p, const char* end)
{
    while (p < end && IsSpace(*p))
        ++p;
    return p;
}

// Moves to the end of the token at p: the next blank or line end (or end). Whatever a reader
// could not make sense of in a token is passed over this way.
inline const char* ToTokenEnd(const char* p, const char* end)
{
    while (p < end && !IsSpace(*p))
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

// Eight bytes from p as one word, the first byte lowest; the caller has checked p + 8 <= end.
inline uint64_t LoadWord(const char* p)
{
    uint64_t word;
    std::memcpy(&word, p, 8);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// How many of a word's bytes, from its first, are decimal digits. A byte outside '0'..'9'
// sets its top bit in the sum or in the difference; a carry or borrow only moves towards
// later bytes, so it cannot hide the first such byte.
inline int LeadingDigits(uint64_t word)
{
    const uint64_t notDigit = ((word + 0x4646464646464646u) | (word - 0x3030303030303030u)) & 0x8080808080808080u;
    return notDigit ? std::countr_zero(notDigit) >> 3 : 8;
}

// The value of the first count (1 to 8) digits of a word: pairs, then fours, then eights
// combined in three multiplications instead of one per digit.
inline uint64_t DigitsValue(uint64_t word, int count)
{
    uint64_t d = (word - 0x3030303030303030u) << (8 * (8 - count));  // leading zeros in front
    d = (d * 10 + (d >> 8)) & 0x00FF00FF00FF00FFu;
    d = (d * 100 + (d >> 16)) & 0x0000FFFF0000FFFFu;
    return (d * 10000 + (d >> 32)) & 0xFFFFFFFFu;
}

// How many digits a plain number of one to seven digits at the front of a word has, with its
// value; 0 when the word starts otherwise or holds eight digits (the number may run on).
inline int ShortNumber(uint64_t word, uint64_t& value)
{
    const int digits = LeadingDigits(word);
    if (digits == 0 || digits == 8)
        return 0;
    value = DigitsValue(word, digits);
    return digits;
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
    static constexpr uint32_t kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    const char* q = SkipBlanks(p, end);
    bool negative = false;
    if (q < end && (*q == '-' || *q == '+'))
        negative = *q++ == '-';
    if (end - q >= 24) {  // room for the whole digits, the point and a word of fraction
        // Whole parts are mostly a digit or two: byte by byte; fractions run longer.
        uint64_t m = 0;
        int whole = 0;
        while (IsDigit(*q) && whole < 8) {
            m = m * 10 + static_cast<unsigned>(*q++ - '0');
            ++whole;
        }
        int fraction = 0;
        if (*q == '.') {
            const uint64_t tail = LoadWord(++q);
            fraction = LeadingDigits(tail);
            if (fraction > 0 && fraction < 8)
                m = m * kScale[fraction] + DigitsValue(tail, fraction);
            q += fraction;
        }
        if (whole < 8 && fraction < 8 && whole + fraction > 0 && *q != 'e' && *q != 'E' && m <= (uint64_t(1) << 24)) {
            const float magnitude = static_cast<float>(m) / kPow10[fraction];
            value = negative ? -magnitude : magnitude;
            return q;
        }
        return ScanFloatSlow(p, end, value);
    }
    uint64_t m = 0;
    int digits = 0, fraction = 0;
    while (q < end && IsDigit(*q) && digits < 19) {
        m = m * 10 + static_cast<unsigned>(*q++ - '0');
        ++digits;
    }
    if (q < end && *q == '.') {
        ++q;
        while (q < end && IsDigit(*q) && digits < 19) {
            m = m * 10 + static_cast<unsigned>(*q++ - '0');
            ++digits;
            ++fraction;
        }
    }
    const bool more = q < end && (IsDigit(*q) || *q == 'e' || *q == 'E');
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
    if (end - p >= 8) {
        const uint64_t word = LoadWord(p);
        if (const int count = LeadingDigits(word); count < 8) {
            const int64_t v = count ? static_cast<int64_t>(DigitsValue(word, count)) : 0;
            value = negative ? -v : v;
            return p + count;
        }
    }
    constexpr int64_t kLimit = int64_t(1) << 40;  // far beyond any real index, far from overflow
    int64_t v = 0;
    while (p < end && IsDigit(*p)) {
        if (v < kLimit)
            v = v * 10 + (*p - '0');
        ++p;
    }
    value = negative ? -v : v;
    return p;
}

// The text of [begin, end) with surrounding blanks and any carriage return removed.
std::string TrimmedText(const char* begin, const char* end);

// Whether [begin, end) starts with UTF-16's byte order mark: FF FE (little-endian) or FE FF
// (big-endian). Files saved as "Unicode" by some Windows tools are written so.
bool StartsAsUtf16(const char* begin, const char* end);

// The UTF-16 text [begin, end), after its byte order mark, written as UTF-8 (ASCII stays
// ASCII), so a reader of bytes reads it as it reads any other text. A surrogate without its
// pair becomes U+FFFD; an odd last byte is dropped. False, out untouched, when the text does
// not start with the mark.
bool Utf16AsUtf8(const char* begin, const char* end, std::string& out);
