#include "model/core/TextScan.h"

#include <charconv>
#include <cmath>
#include <limits>

const char* ScanFloatSlow(const char* p, const char* end, float& value)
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
    const auto [after, error] = std::from_chars(q, end, magnitude, std::chars_format::general);
    if (after == q)
        return p;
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

std::string TrimmedText(const char* begin, const char* end)
{
    while (begin < end && (IsBlank(*begin) || *begin == '\r'))
        ++begin;
    while (end > begin && (IsBlank(end[-1]) || end[-1] == '\r'))
        --end;
    return std::string(begin, end);
}
