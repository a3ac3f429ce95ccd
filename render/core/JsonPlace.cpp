/*
 * Locates places in JSON text for error messages without building a tree. It maps a byte offset to
 * a 1-based line and a column counted in characters. It walks a key and index path through the raw
 * text, finds nesting that runs too deep, and words refusals for bad syntax, numbers too large, or
 * a wrong value at a path. Scanning goes by quotes and brackets only, so malformed text yields
 * npos or a stop rather than a failure. The refusal functions write their TextPlace out parameter
 * only where they find a place.
 */
#include "render/core/JsonPlace.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace {

constexpr size_t npos = std::string_view::npos;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

size_t SkipSpace(std::string_view t, size_t p)
{
    while (p < t.size() && IsSpace(t[p]))
        ++p;
    return p;
}

// p at an opening quote: the offset just past the closing one, or the text's end.
size_t SkipString(std::string_view t, size_t p)
{
    // A backslash steps over the next byte, so an escaped quote does not close the string; an
    // unclosed string runs to the text's end.
    for (++p; p < t.size(); ++p) {
        if (t[p] == '\\')
            ++p;
        else if (t[p] == '"')
            return p + 1;
    }
    return t.size();
}

// p at the start of a value: the offset just past it. Containers are skipped by counting
// brackets rather than by recursion, so no nesting can run this out of stack.
size_t SkipValue(std::string_view t, size_t p)
{
    if (p >= t.size())
        return p;
    if (t[p] == '"')
        return SkipString(t, p);
    if (t[p] != '{' && t[p] != '[') {
        // A number or literal ends at a blank, a comma or a closing bracket.
        while (p < t.size() && !IsSpace(t[p]) && t[p] != ',' && t[p] != ']' && t[p] != '}')
            ++p;
        return p;
    }
    int depth = 0;
    while (p < t.size()) {
        const char c = t[p];
        if (c == '"') {
            p = SkipString(t, p);
            continue;
        }
        if (c == '{' || c == '[')
            ++depth;
        else if ((c == '}' || c == ']') && --depth == 0)
            return p + 1;
        ++p;
    }
    return p;
}

bool KeyIs(std::string_view quoted, const std::string& key)
{
    if (quoted.size() < 2)
        return false;
    // A key with no escapes is compared byte for byte; an escaped one is decoded by the library
    // with exceptions off, so a bad escape decodes to no string and matches nothing.
    if (quoted.find('\\') == npos)
        return quoted.substr(1, quoted.size() - 2) == key;
    const nlohmann::json decoded = nlohmann::json::parse(quoted, nullptr, false);
    return decoded.is_string() && decoded.get_ref<const std::string&>() == key;
}

// p at "{": where the last value of key starts, or npos.
size_t MemberValue(std::string_view t, size_t p, const std::string& key)
{
    size_t found = npos;
    p = SkipSpace(t, p + 1);
    while (p < t.size() && t[p] == '"') {
        const size_t keyEnd = SkipString(t, p);
        const bool match = KeyIs(t.substr(p, keyEnd - p), key);
        p = SkipSpace(t, keyEnd);
        // A malformed member ends the scan with what was found before it.
        if (p >= t.size() || t[p] != ':')
            break;
        p = SkipSpace(t, p + 1);
        // Scanning goes on after a match, so a repeated key gives its last value: in {"a":1,"a":2}
        // the offset of 2.
        if (match)
            found = p;
        p = SkipSpace(t, SkipValue(t, p));
        if (p >= t.size() || t[p] != ',')
            break;
        p = SkipSpace(t, p + 1);
    }
    return found;
}

// p at "[": where element index starts, or npos.
size_t ElementValue(std::string_view t, size_t p, int index)
{
    p = SkipSpace(t, p + 1);
    // An empty array, or an index past its last element, gives npos.
    for (int i = 0; p < t.size() && t[p] != ']'; ++i) {
        if (i == index)
            return p;
        p = SkipSpace(t, SkipValue(t, p));
        if (p >= t.size() || t[p] != ',')
            return npos;
        p = SkipSpace(t, p + 1);
    }
    return npos;
}

bool InNumber(char c)
{
    return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+';
}

// Where the number token first stands outside strings, or npos.
size_t FindNumber(std::string_view t, std::string_view token)
{
    if (token.empty())
        return npos;
    for (size_t p = 0; p < t.size();) {
        if (t[p] == '"') {
            p = SkipString(t, p);
            continue;
        }
        const size_t end = p + token.size();
        // Neighbouring number characters rule out partial matches: token 12 is not found inside
        // 312 or 12.5.
        if (t.compare(p, token.size(), token) == 0 && (p == 0 || !InNumber(t[p - 1])) &&
            (end >= t.size() || !InNumber(t[end])))
            return p;
        ++p;
    }
    return npos;
}

}  // namespace

TextPlace PlaceOfOffset(std::string_view text, size_t offset)
{
    offset = std::min(offset, text.size());
    TextPlace place{1, 1};
    // A leading byte order mark is passed over so that the first character stands at column 1.
    size_t p = offset >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    for (; p < offset; ++p) {
        const unsigned char c = text[p];
        // In "\r\n" only the '\n' ends the line; a lone '\r' ends one itself. Only bytes that
        // start a UTF-8 character add a column, so the two bytes of "é" add one.
        if (c == '\n' || (c == '\r' && (p + 1 >= text.size() || text[p + 1] != '\n'))) {
            ++place.line;
            place.column = 1;
        } else if (c != '\r' && (c & 0xC0) != 0x80) {
            ++place.column;
        }
    }
    return place;
}

std::string PlacePrefix(TextPlace place)
{
    // A line of 0 or less gives no prefix, and a column of 0 or less is left out.
    if (place.line <= 0)
        return "";
    std::string prefix = "line " + std::to_string(place.line);
    if (place.column > 0)
        prefix += ", column " + std::to_string(place.column);
    return prefix + ": ";
}

size_t TooDeepAt(std::string_view text, int maxDepth)
{
    int depth = 0;
    for (size_t p = 0; p < text.size(); ++p) {
        const char c = text[p];
        if (c == '"') {
            // One short, since the loop's ++p then lands just past the closing quote.
            p = SkipString(text, p) - 1;
        } else if (c == '{' || c == '[') {
            // The offset of the first bracket past the limit: with maxDepth 2, "[[[" gives 2. A
            // closing bracket at depth 0 is ignored.
            if (++depth > maxDepth)
                return p;
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    return npos;
}

JsonPath Into(JsonPath path, std::string key)
{
    path.push_back({std::move(key), -1});
    return path;
}

JsonPath Into(JsonPath path, int index)
{
    path.push_back({"", index});
    return path;
}

std::string JsonPathText(const JsonPath& path)
{
    if (path.empty())
        return "the file";
    std::string text;
    for (const JsonStep& step : path) {
        // Steps Shader, renderpass, 0, code read "Shader.renderpass[0].code".
        if (step.index >= 0)
            text += "[" + std::to_string(step.index) + "]";
        else
            text += (text.empty() ? "" : ".") + step.key;
    }
    return text;
}

size_t FindJsonValue(std::string_view text, const JsonPath& path)
{
    size_t p = SkipSpace(text, 0);
    if (text.substr(p, 3) == "\xEF\xBB\xBF")
        p = SkipSpace(text, p + 3);
    for (const JsonStep& step : path) {
        if (p >= text.size())
            return npos;
        // A key step needs an object and an index step an array; any other pairing gives npos.
        if (step.index < 0 && text[p] == '{')
            p = MemberValue(text, p, step.key);
        else if (step.index >= 0 && text[p] == '[')
            p = ElementValue(text, p, step.index);
        else
            return npos;
    }
    return p < text.size() ? p : npos;
}

std::string RefusalAt(std::string_view text, const JsonPath& path, const std::string& message, TextPlace& place)
{
    if (path.empty())
        return message;
    std::string where;
    if (const size_t at = FindJsonValue(text, path); at != npos) {
        place = PlaceOfOffset(text, at);
        where = "line " + std::to_string(place.line) + ", column " + std::to_string(place.column) + " ";
    }
    return where + "(" + JsonPathText(path) + "): " + message;
}

std::string SyntaxRefusal(std::string_view text, size_t byte, const std::string& what, TextPlace& place)
{
    if (text.find_first_not_of(" \t\r\n") == npos)
        return "the file is empty";
    // The library's byte is read as counted from 1, so byte 1 places the first character; 0 stays
    // 0.
    place = PlaceOfOffset(text, byte > 0 ? byte - 1 : 0);
    // The library's own place counts bytes; ours counts as the editors do.
    const size_t colon = what.find(": ", what.find("parse error"));
    return PlacePrefix(place) + "it is not JSON: " + (colon == std::string::npos ? what : what.substr(colon + 2));
}

std::string CutShort(std::string_view text, size_t maxBytes)
{
    std::string shown(text);
    if (shown.size() > maxBytes) {
        size_t cut = maxBytes;
        // The cut backs off UTF-8 continuation bytes so that no character is split.
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80)
            --cut;
        shown = shown.substr(0, cut) + "...";
    }
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return shown;
}

std::string NumberRefusal(std::string_view text, const std::string& what, TextPlace& place)
{
    // The token is what stands between the message's first two single quotes; without them it is
    // empty, and no place is found.
    const size_t open = what.find('\'');
    const size_t close = open == std::string::npos ? open : what.find('\'', open + 1);
    const std::string token = close == std::string::npos ? "" : what.substr(open + 1, close - open - 1);
    const size_t at = FindNumber(text, token);
    if (at != npos)
        place = PlaceOfOffset(text, at);
    return PlacePrefix(place) + "it is not JSON that Lumora reads: the number " + CutShort(token, 40) + " is too large";
}
