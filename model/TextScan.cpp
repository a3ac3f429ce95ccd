/*
 * Out-of-line number and text helpers for the model readers, each reading only within [p, end) and
 * returning where it stopped. The float reader hands the unsigned text to std::from_chars and
 * applies the sign itself. It turns out-of-range results into infinity or zero. The integer reader
 * saturates instead of overflowing, and the trimmer strips blanks and carriage returns.
 */
#include "model/TextScan.h"

#include <charconv>
#include <cmath>
#include <limits>

const char* ScanFloat(const char* p, const char* end, float& value)
{
    value = 0.0f;
    const char* start = SkipBlanks(p, end);
    const char* q = start;
    bool negative = false;
    if (q < end && (*q == '+' || *q == '-'))
        negative = *q++ == '-';
    if (q < end && *q == '+')  // from_chars takes no sign of its own beyond one "-"
        return p;
    float magnitude = 0.0f;
    // from_chars skips no blanks and accepts no "+", which is why blanks and sign are consumed
    // first; "general" takes both plain and exponent forms.
    const auto [after, error] = std::from_chars(q, end, magnitude, std::chars_format::general);
    if (after == q)
        return p;
    // On an out-of-range result from_chars leaves magnitude untouched, so it is set here: "1e-50"
    // finds "e-" and gives 0, "1e50" gives infinity, and "-1e50" then becomes minus infinity
    // below.
    if (error == std::errc::result_out_of_range) {
        // Tell an overflow from an underflow by the exponent's sign, as strtod does.
        bool tiny = false;
        for (const char* e = q; e < after; ++e)
            if ((*e == 'e' || *e == 'E') && e + 1 < after && e[1] == '-')
                tiny = true;
        magnitude = tiny ? 0.0f : std::numeric_limits<float>::infinity();
    }
    value = negative ? -magnitude : magnitude;
    return after;
}

const char* ParseInt(const char* p, const char* end, int64_t& value)
{
    value = 0;
    p = SkipBlanks(p, end);
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    constexpr int64_t kLimit = int64_t(1) << 40;  // far beyond any real index, far from overflow
    while (p < end && *p >= '0' && *p <= '9') {
        // Once the value reaches 2^40, further digits are still consumed but no longer added, so a
        // very long digit run ends the scan at its last digit with a bounded value.
        if (value < kLimit)
            value = value * 10 + (*p - '0');
        ++p;
    }
    if (negative)
        value = -value;
    return p;
}

std::string TrimmedText(const char* begin, const char* end)
{
    // Carriage returns count as blanks here too, so a line ending in "\r\n" trims to the same text
    // as one ending in "\n".
    while (begin < end && (IsBlank(*begin) || *begin == '\r'))
        ++begin;
    while (end > begin && (IsBlank(end[-1]) || end[-1] == '\r'))
        --end;
    return std::string(begin, end);
}
