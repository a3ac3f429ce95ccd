// Places in a JSON text: lines and columns as the editors count them, the value a key path
// leads to, and nesting counted outside strings.

#include "render/core/JsonPlace.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(JsonPlace, CountsLinesAndColumnsAsTheEditorsDo)
{
    struct Case {
        std::string text;
        size_t offset;
        int line;
        int column;
    };
    const Case cases[] = {
        {"abc", 0, 1, 1},
        {"abc", 2, 1, 3},
        {"abc", 3, 1, 4},
        {"abc", 99, 1, 4},  // past the end: the end
        {"a\nbc", 3, 2, 2},
        {"a\r\nbc", 3, 2, 1},
        {"a\r\nbc", 2, 1, 2},  // the LF of a CR LF is still the first line's
        {"a\rbc", 2, 2, 1},
        {"a\r\rb", 3, 3, 1},
        {"\n\n\n", 3, 4, 1},
        {"\t\tx", 2, 1, 3},
        {"\xC3\xA9\xE2\x82\xACx", 5, 1, 3},  // two characters of two and three bytes
        {"\xEF\xBB\xBF{}", 3, 1, 1},         // the byte order mark takes no column
        {"\xEF\xBB\xBF{\n}", 5, 2, 1},
    };
    for (const Case& c : cases) {
        const TextPlace place = PlaceOfOffset(c.text, c.offset);
        EXPECT_EQ(place.line, c.line) << c.text << " @" << c.offset;
        EXPECT_EQ(place.column, c.column) << c.text << " @" << c.offset;
    }
    EXPECT_EQ(PlacePrefix({5, 3}), "line 5, column 3: ");
    EXPECT_EQ(PlacePrefix({5, 0}), "line 5: ");
    EXPECT_EQ(PlacePrefix({}), "");
}

TEST(JsonPlace, FindsTheValueAKeyPathLeadsTo)
{
    const std::string text = R"({"a": {"b": [10, {"c": "x]}"}, [1, 2], "last"]},
 "d\u0065": 1, "e": 2, "e": 3, "s": "{\"a\": 0}", "f": {"g": [ ]}})";
    struct Case {
        JsonPath path;
        std::string startsWith;  // "": leads nowhere
    };
    const Case cases[] = {
        {{}, "{\"a\""},
        {{{"a", -1}}, "{\"b\""},
        {{{"a", -1}, {"b", -1}}, "[10"},
        {{{"a", -1}, {"b", -1}, {"", 0}}, "10,"},
        {{{"a", -1}, {"b", -1}, {"", 1}, {"c", -1}}, "\"x]}\""},
        {{{"a", -1}, {"b", -1}, {"", 2}, {"", 1}}, "2]"},
        {{{"a", -1}, {"b", -1}, {"", 3}}, "\"last\""},
        {{{"de", -1}}, "1,"},  // a key written with an escape
        {{{"e", -1}}, "3,"},   // the last of a key given twice, as the JSON library keeps it
        {{{"s", -1}}, "\"{"},
        {{{"a", -1}, {"b", -1}, {"", 4}}, ""},
        {{{"f", -1}, {"g", -1}, {"", 0}}, ""},
        {{{"missing", -1}}, ""},
        {{{"", 0}}, ""},                                 // an index into an object
        {{{"d", -1}, {"x", -1}}, ""},                    // a key that is a prefix of another
        {{{"a", -1}, {"b", -1}, {"", 0}, {"", 0}}, ""},  // into a number
    };
    for (const Case& c : cases) {
        const size_t at = FindJsonValue(text, c.path);
        if (c.startsWith.empty())
            EXPECT_EQ(at, std::string_view::npos) << JsonPathText(c.path);
        else
            EXPECT_EQ(text.substr(at, c.startsWith.size()), c.startsWith) << JsonPathText(c.path);
    }
    EXPECT_EQ(PlaceOfOffset(text, FindJsonValue(text, {{"e", -1}})).line, 2);
}

TEST(JsonPlace, SearchesTextThatIsNoJsonWithoutHarm)
{
    const JsonPath path = {{"a", -1}, {"", 3}, {"b", -1}};
    for (const std::string text : {"", "{", "{\"a\"", "{\"a\": [", "{\"a\": [1,,", "{\"a\": [\"", "[[[[[[", "}}}]]]",
                                   "{\"a\" [1, 2, 3, {\"b\": 1}]}", "\"\\", "{\"a\": [1, 2, 3, {\"b\""}) {
        const size_t at = FindJsonValue(text, path);
        EXPECT_TRUE(at == std::string_view::npos || at < text.size()) << text;
    }
}

TEST(JsonPlace, CountsNestingOutsideStrings)
{
    EXPECT_EQ(TooDeepAt("[[[]]]", 3), std::string_view::npos);
    EXPECT_EQ(TooDeepAt("[[[[]]]]", 3), 3u);
    EXPECT_EQ(TooDeepAt("{\"a\": [{}]}", 3), std::string_view::npos);
    EXPECT_EQ(TooDeepAt("{\"a\": [{\"b\": []}]}", 3), 13u);
    EXPECT_EQ(TooDeepAt("[\"[[[[\"]", 1), std::string_view::npos);
    EXPECT_EQ(TooDeepAt("[\"\\\"[[[[\"]", 1), std::string_view::npos);  // an escaped quote ends no string
    EXPECT_EQ(TooDeepAt("[] [] [] []", 1), std::string_view::npos);
    EXPECT_EQ(TooDeepAt("]]]]][[", 1), 6u);  // closing brackets beyond the top are not credit
    EXPECT_EQ(TooDeepAt("\"[[[[", 1), std::string_view::npos);
}

TEST(JsonPlace, WritesKeyPathsAsTheyReadInCode)
{
    EXPECT_EQ(JsonPathText({}), "the file");
    EXPECT_EQ(JsonPathText({{"passes", -1}, {"", 1}, {"channels", -1}, {"", 0}, {"filter", -1}}),
              "passes[1].channels[0].filter");
    EXPECT_EQ(JsonPathText({{"", 0}, {"Shader", -1}}), "[0].Shader");
    EXPECT_EQ(CutShort("abc", 3), "abc");
    EXPECT_EQ(CutShort("abcd", 3), "abc...");
    EXPECT_EQ(CutShort("a\xC3\xA9", 2), "a...");  // never half a character
    EXPECT_EQ(CutShort("a\nb\x7f", 9), "a?b?");
}

}  // namespace
