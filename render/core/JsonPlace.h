#pragma once
// Where things are in a JSON text, so that the readers of JSON files (the project file, the
// gallery's exports) can name the line of what they refuse. The JSON library keeps no
// positions in what it parses; these walk the text itself, which is only done once a file
// has been refused, so a good file is read once.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A line and a column, both counted from 1; 0 where there is none. Lines end at "\n", "\r\n"
// or a lone "\r"; columns count characters (UTF-8 sequences), a tab as one. A UTF-8 byte
// order mark at the start of the text takes no column.
struct TextPlace {
    int line = 0;
    int column = 0;
};
TextPlace PlaceOfOffset(std::string_view text, size_t offset);

// "line 5, column 3: ", or "" for a place of no line.
std::string PlacePrefix(TextPlace place);

// The offset of the first "[" or "{" that opens a value nested deeper than maxDepth (the
// outermost value is at depth 1), or npos where none does. Brackets inside strings do not
// count. Any text may be given; this is how a reader refuses a file whose nesting would run
// recursive code (dumping, comparing, destroying) out of stack before it is parsed.
size_t TooDeepAt(std::string_view text, int maxDepth);

// One step into a JSON value: a member of an object (index < 0) or an element of an array.
struct JsonStep {
    std::string key;
    int index = -1;
};
using JsonPath = std::vector<JsonStep>;

// The path one step further in.
JsonPath Into(JsonPath path, std::string key);
JsonPath Into(JsonPath path, int index);

// "passes[1].channels[0].filter"; "the file" for the empty path (the whole text).
std::string JsonPathText(const JsonPath& path);

// The offset of the first character of the value the path leads to, in a text that parses
// as JSON, or npos where it leads nowhere. A key given twice in one object leads to its last
// value, as the JSON library keeps the last. Keys are compared decoded, escapes and all.
// Any text may be given; a text that is no JSON gives npos or some offset, never a crash.
size_t FindJsonValue(std::string_view text, const JsonPath& path);

// A reader's refusal of the value at path, as the user reads it: "line 12, column 5
// (passes[1].file): message"; without the place where the value is not found, and only the
// message for the empty path (the file as a whole). place is set to where, or left at 0.
std::string RefusalAt(std::string_view text, const JsonPath& path, const std::string& message, TextPlace& place);

// The refusal of a text that is no JSON: "line 5, column 3: it is not JSON: detail", where
// byte counts from 1 the byte the parse stops at (as the JSON library's parse error gives it),
// and detail is the library's message without its own place. A text of white space alone
// is "empty" instead. place is set to where.
std::string SyntaxRefusal(std::string_view text, size_t byte, const std::string& what, TextPlace& place);

// Text from a file as a message shows it: control characters made "?", and cut at a
// character's start to at most maxBytes, "..." added where cut.
std::string CutShort(std::string_view text, size_t maxBytes);

// The refusal of a number too large for the JSON library ("1e999"), which names the number
// but not where it is (what is the library's message, naming it in quotes): placed at the
// number's first appearance outside strings, or at no place where it cannot be found.
std::string NumberRefusal(std::string_view text, const std::string& what, TextPlace& place);
