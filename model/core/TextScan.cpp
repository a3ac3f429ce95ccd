/*
 * Holds the general number parse behind ScanFloat's fast path, line trimming, and detection and
 * conversion of UTF-16 text to UTF-8 for the byte readers.
 */
#include "model/core/TextScan.h"

#include <charconv>
#include <cmath>
#include <limits>

const char* ScanFloatSlow(const char* p, const char* end, float& value)
{
    // Set first so every failing return leaves 0, as ScanFloat promises.
    value = 0.0f;
    const char* start = SkipBlanks(p, end);
    const char* q = start;
    bool negative = false;
    if (q < end && (*q == '+' || *q == '-'))
        negative = *q++ == '-';
    if (q < end && *q == '+')  // from_chars takes no sign of its own beyond one "-"
        return p;
    float magnitude = 0.0f;
    // The general format accepts fixed and exponent forms, inf and nan; parsing the magnitude
    // alone lets the sign be applied afterwards.
    const auto [after, error] = std::from_chars(q, end, magnitude, std::chars_format::general);
    if (after == q)
        return p;
    // from_chars leaves magnitude untouched here, so it is set: "1e-60" becomes 0 and "1e60"
    // becomes infinity.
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
    // Only the ends are trimmed; blanks and carriage returns inside the text stay.
    while (begin < end && (IsBlank(*begin) || *begin == '\r'))
        ++begin;
    while (end > begin && (IsBlank(end[-1]) || end[-1] == '\r'))
        --end;
    return std::string(begin, end);
}

bool StartsAsUtf16(const char* begin, const char* end)
{
    if (end - begin < 2)
        return false;
    const auto first = static_cast<unsigned char>(begin[0]), second = static_cast<unsigned char>(begin[1]);
    return (first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF);
}

bool Utf16AsUtf8(const char* begin, const char* end, std::string& out)
{
    if (!StartsAsUtf16(begin, end))
        return false;
    const bool little = static_cast<unsigned char>(begin[0]) == 0xFF;
    const auto* p = reinterpret_cast<const unsigned char*>(begin) + 2;
    // The bytes after the mark are rounded down to whole units: 7 bytes leave 5, read as two
    // units.
    const auto* const stop = p + (end - begin - 2) / 2 * 2;
    const auto unit = [little](const unsigned char* at) {
        return little ? uint32_t(at[0]) | uint32_t(at[1]) << 8 : uint32_t(at[0]) << 8 | uint32_t(at[1]);
    };
    out.clear();
    out.reserve(static_cast<size_t>(stop - p) / 2);
    for (; p < stop; p += 2) {
        uint32_t code = unit(p);
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
            continue;
        }
        // D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; a lone low half, or a
        // high half with no valid low after it, becomes U+FFFD.
        if (code >= 0xD800 && code < 0xE000) {
            const uint32_t low = p + 2 < stop ? unit(p + 2) : 0;
            if (code < 0xDC00 && low >= 0xDC00 && low < 0xE000) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                p += 2;
            } else {
                code = 0xFFFD;
            }
        }
        // The lead byte is chosen by range and the continuation bytes run from high to low bits;
        // 0xE9 gives C3, then A9 from the shared last byte below.
        if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | code >> 6));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | code >> 12));
            out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | code >> 18));
            out.push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
        }
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
    return true;
}
