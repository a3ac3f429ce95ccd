// The number scanners against the C library on the same text. The scanners read eight bytes
// at a time where the buffer has room and byte by byte near its end, so every text is read
// both at the very end of a buffer and with more of a line after it.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/core/TextScan.h"

namespace {

// A number followed by the rest of a vertex line, long enough for the word-at-a-time path
// (25 bytes from the number's first).
const std::string kRestOfLine = " 0.5 0.25 0.125 0.0625 0.03125\n";

struct Placed {
    std::string text;
    size_t numberLength;
};

std::vector<Placed> Placements(const std::string& number)
{
    return {{number, number.size()}, {number + kRestOfLine, number.size()}};
}

class ScanFloatLikeStrtof : public testing::TestWithParam<const char*> {};

TEST_P(ScanFloatLikeStrtof, SameValueAndSameEnd)
{
    for (const Placed& placed : Placements(GetParam())) {
        SCOPED_TRACE(testing::Message() << "text \"" << placed.text << "\"");
        const std::string number = placed.text.substr(0, placed.numberLength);
        char* expectedEnd = nullptr;
        const float expected = std::strtof(number.c_str(), &expectedEnd);
        const size_t expectedLength = size_t(expectedEnd - number.c_str());

        const char* begin = placed.text.data();
        float value = -123.0f;
        const char* after = ScanFloat(begin, begin + placed.text.size(), value);
        EXPECT_EQ(size_t(after - begin), expectedLength);
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(value)) << value;
        } else {
            // Bit for bit: the sign of zero and the last place of the rounding count.
            uint32_t bits = 0, expectedBits = 0;
            std::memcpy(&bits, &value, 4);
            std::memcpy(&expectedBits, &expected, 4);
            EXPECT_EQ(bits, expectedBits) << value << " against " << expected;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, ScanFloatLikeStrtof,
                         testing::Values(
                             // what model files hold
                             "7.0000", "-1.1486", "12.1772", "-0.037830", "0.127940", "0", "-0", "-0.0", "+5", ".5",
                             "-.5", "5.", " \t 42.5", "1.5x", "1.5\xc3\xa9", "1.5,2", "3>", "1.5:", "2:5", "4/",
                             // the digit counts around eight, where a word of digits is full
                             "1234567", "12345678", "123456789", "1234567.5", "12345678.5", "0.1234567", "0.12345678",
                             "0.123456789", "9999999.9999999", "00000001.5", "1.0000000001", "0.00000001",
                             // around 2^24, where a float stops holding every integer
                             "16777215", "16777216", "16777217", "16777217.0", "1677721.7", "33554435",
                             // exponents, out of range, words
                             "1.5e3", "1E3", "2.e+1", "1e-3", "123.456e", "3.4028235e38", "1e39", "1e999", "-1e999",
                             "1e-999", "-1e-999", "1e-40", "nan", "inf", "-inf", "infinity",
                             // nothing to read
                             "-", ".", "-.e5", "abc", "e5", "\xc3\xa9"));

struct IntCase {
    const char* text;
    int64_t value;
    size_t length;  // of what is read, blanks and sign included
};

class ParseIntCases : public testing::TestWithParam<IntCase> {};

TEST_P(ParseIntCases, ValueAndEnd)
{
    const IntCase& c = GetParam();
    for (const Placed& placed : Placements(c.text)) {
        SCOPED_TRACE(testing::Message() << "text \"" << placed.text << "\"");
        int64_t value = -1;
        const char* begin = placed.text.data();
        const char* after = ParseInt(begin, begin + placed.text.size(), value);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(size_t(after - begin), c.length);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, ParseIntCases,
                         testing::Values(IntCase{"0", 0, 1}, IntCase{"7", 7, 1}, IntCase{"21217", 21217, 5},
                                         IntCase{"1234567", 1234567, 7}, IntCase{"12345678", 12345678, 8},
                                         IntCase{"123456789", 123456789, 9}, IntCase{"2147483648", 2147483648, 10},
                                         IntCase{"-42", -42, 3}, IntCase{"+42", 42, 3}, IntCase{"  \t5", 5, 4},
                                         IntCase{"12/34/56", 12, 2}, IntCase{"97227/47295/97257", 97227, 5},
                                         IntCase{"3>", 3, 1}, IntCase{"3:", 3, 1}, IntCase{"9\xc3\xa9", 9, 1},
                                         IntCase{"/5", 0, 0}, IntCase{"-", 0, 1}));

TEST(ParseInt, HugeNumbersSaturateInsteadOfOverflowing)
{
    const std::string digits(40, '9');
    for (const Placed& placed : Placements(digits)) {
        int64_t value = 0;
        const char* begin = placed.text.data();
        const char* after = ParseInt(begin, begin + placed.text.size(), value);
        EXPECT_EQ(size_t(after - begin), digits.size());
        EXPECT_GE(value, int64_t(1) << 40);
        EXPECT_GT(value, 0);
    }
}

// UTF-16 after its byte order mark, in either order, written as UTF-8; a text without the mark
// is left alone.
TEST(Utf16AsUtf8, EveryLengthOfCharacterAndBrokenPairs)
{
    const struct {
        const char* name;
        std::string bytes;
        const char* utf8;  // nullptr: not UTF-16
    } cases[] = {
        {"ASCII, little-endian",
         std::string("\xff\xfev\0 \0"
                     "1\0\n\0",
                     10),
         "v 1\n"},
        {"ASCII, big-endian",
         std::string("\xfe\xff\0v\0 \0"
                     "1\0\n",
                     10),
         "v 1\n"},
        {"two bytes in UTF-8", std::string("\xfe\xff\0\xe9", 4), "\xc3\xa9"},
        {"three bytes in UTF-8", std::string("\xff\xfe\xe5\x65", 4), "\xe6\x97\xa5"},
        {"a surrogate pair", std::string("\xff\xfe\x3d\xd8\x00\xde", 6), "\xf0\x9f\x98\x80"},
        {"a first surrogate alone",
         std::string("\xff\xfe\x3d\xd8"
                     "a\0",
                     6),
         "\xef\xbf\xbd"
         "a"},
        {"a second surrogate alone", std::string("\xfe\xff\xde\x00\0a", 6),
         "\xef\xbf\xbd"
         "a"},
        {"a first surrogate at the end",
         std::string("\xff\xfe"
                     "a\0\x3d\xd8",
                     6),
         "a\xef\xbf\xbd"},
        {"an odd last byte",
         std::string("\xff\xfe"
                     "a\0"
                     "b",
                     5),
         "a"},
        {"the mark alone", "\xff\xfe", ""},
        {"no mark", "v 1 2 3\n", nullptr},
        {"UTF-8's mark", "\xef\xbb\xbfv 1\n", nullptr},
        {"half a mark", "\xff", nullptr},
    };
    for (const auto& c : cases) {
        std::string out = "untouched";
        const char* begin = c.bytes.data();
        EXPECT_EQ(StartsAsUtf16(begin, begin + c.bytes.size()), c.utf8 != nullptr) << c.name;
        EXPECT_EQ(Utf16AsUtf8(begin, begin + c.bytes.size(), out), c.utf8 != nullptr) << c.name;
        EXPECT_EQ(out, c.utf8 ? c.utf8 : "untouched") << c.name;
    }
}

}  // namespace
