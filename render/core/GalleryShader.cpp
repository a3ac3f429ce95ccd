#include "render/core/GalleryShader.h"

#include <wx/crt.h>

#include <cassert>
#include <string>
#include <string_view>

namespace {

using View = std::wstring_view;

struct Token {
    View text;
    bool directive = false;  // part of a preprocessor line, its '#' included
};

// A preprocessor line: the index of its '#' token, and where the next line starts.
struct Directive {
    size_t hash = 0;
    size_t end = 0;    // offset just past the line ending that closes it (or the text's end)
    int nextLine = 0;  // 1-based number of the line starting at end
};

// The text cut into tokens with comments and blanks dropped: runs of letters, digits and
// '_' are one token, any other character is a token of its own. Enough to find names and
// brackets; numbers and operators need not be read right for that.
struct Scan {
    std::vector<Token> tokens;
    std::vector<Directive> directives;
    int lines = 0;  // lines of the text; a final line ending starts no new line
};

bool IsWordChar(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_';
}

bool IsLineEnd(wchar_t c)
{
    return c == L'\n' || c == L'\r';
}

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\v' || c == L'\f';
}

// Steps over the line ending at text[i] ("\r\n" is one), counting it.
size_t SkipLineEnd(View text, size_t i, int& line)
{
    ++line;
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
        return i + 2;
    return i + 1;
}

// Past the comment starting at text[i], or i when none starts there. Line endings inside a
// block comment are counted but end nothing: a directive goes on past them, as in C.
size_t SkipComment(View text, size_t i, int& line)
{
    if (text.substr(i, 2) == L"//") {
        while (i < text.size() && !IsLineEnd(text[i]))
            ++i;
        return i;
    }
    if (text.substr(i, 2) != L"/*")
        return i;
    for (i += 2; i < text.size();) {
        if (text.substr(i, 2) == L"*/")
            return i + 2;
        i = IsLineEnd(text[i]) ? SkipLineEnd(text, i, line) : i + 1;
    }
    return i;
}

Scan ScanText(View text)
{
    Scan scan;
    int line = 1;
    bool inDirective = false, lineHasToken = false;
    for (size_t i = 0; i < text.size();) {
        const wchar_t c = text[i];
        if (IsLineEnd(c)) {
            i = SkipLineEnd(text, i, line);
            if (inDirective) {
                scan.directives.back().end = i;
                scan.directives.back().nextLine = line;
            }
            inDirective = lineHasToken = false;
        } else if (c == L'\\' && inDirective && i + 1 < text.size() && IsLineEnd(text[i + 1])) {
            i = SkipLineEnd(text, i + 1, line);  // a continued directive
        } else if (IsBlank(c)) {
            ++i;
        } else if (const size_t after = SkipComment(text, i, line); after != i) {
            i = after;
        } else {
            size_t end = i + 1;
            while (IsWordChar(c) && end < text.size() && IsWordChar(text[end]))
                ++end;
            if (c == L'#' && !lineHasToken) {
                inDirective = true;
                scan.directives.push_back({scan.tokens.size(), text.size(), line});
            }
            scan.tokens.push_back({text.substr(i, end - i), inDirective});
            lineHasToken = true;
            i = end;
        }
    }
    const bool endsInLineEnd = !text.empty() && IsLineEnd(text.back());
    scan.lines = endsInLineEnd ? line - 1 : line;
    return scan;
}

// The tokens outside preprocessor lines, which alone declare and define.
std::vector<View> CodeTokens(const Scan& scan)
{
    std::vector<View> code;
    for (const Token& token : scan.tokens)
        if (!token.directive)
            code.push_back(token.text);
    return code;
}

// Index of the ')' closing the '(' at code[open], or code.size() when it is never closed.
size_t ClosingParen(const std::vector<View>& code, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < code.size(); ++i) {
        depth += code[i] == L"(" ? 1 : code[i] == L")" ? -1 : 0;
        if (depth == 0)
            return i;
    }
    return code.size();
}

// A file-scope `name ( ... ) {`: a definition. A prototype ends in ';' instead, and a call
// is never at file scope.
bool DefinesFunction(const std::vector<View>& code, View name)
{
    int braces = 0;
    for (size_t i = 0; i < code.size(); ++i) {
        if (code[i] == L"{")
            ++braces;
        else if (code[i] == L"}")
            braces = braces > 0 ? braces - 1 : 0;
        else if (braces == 0 && code[i] == name && i + 1 < code.size() && code[i + 1] == L"(") {
            const size_t close = ClosingParen(code, i + 1);
            if (close + 1 < code.size() && code[close + 1] == L"{")
                return true;
        }
    }
    return false;
}

bool IsIdentifier(View token)
{
    return !token.empty() && IsWordChar(token[0]) && !(token[0] >= L'0' && token[0] <= L'9');
}

// Whether name is declared at file scope: outside all brackets, after a type or qualifier
// ("uniform vec3 iResolution") or a comma of a declarator list. A use at file scope follows
// an operator instead ("= iTime"), and macro bodies ("#define T iTime") are not code.
bool DeclaresName(const std::vector<View>& code, View name)
{
    int depth = 0;
    for (size_t i = 0; i < code.size(); ++i) {
        const View t = code[i];
        if (t == L"{" || t == L"(" || t == L"[")
            ++depth;
        else if ((t == L"}" || t == L")" || t == L"]") && depth > 0)
            --depth;
        else if (depth == 0 && t == name && i > 0 && (IsIdentifier(code[i - 1]) || code[i - 1] == L","))
            return true;
    }
    return false;
}

View DirectiveName(const Scan& scan, const Directive& directive)
{
    const size_t name = directive.hash + 1;
    return name < scan.tokens.size() && scan.tokens[name].directive ? scan.tokens[name].text : View();
}

// The text's first lines that must stay ahead of all code: through its #version and
// #extension lines before the first code token, and on through the directives after them
// until every #if among them is closed, so the prologue never lands inside a conditional.
struct Head {
    size_t end = 0;  // text offset where they end, 0 when there are none
    int lines = 0;
};

Head FindHead(const Scan& scan)
{
    size_t firstCode = 0;
    while (firstCode < scan.tokens.size() && scan.tokens[firstCode].directive)
        ++firstCode;
    size_t run = 0, last = 0;  // leading directives, and one past the last that must lead
    while (run < scan.directives.size() && scan.directives[run].hash < firstCode) {
        const View name = DirectiveName(scan, scan.directives[run++]);
        if (name == L"version" || name == L"extension")
            last = run;
    }
    if (last == 0)
        return {};
    int depth = 0;
    for (size_t i = 0; i < run; ++i) {
        const View name = DirectiveName(scan, scan.directives[i]);
        depth += name == L"if" || name == L"ifdef" || name == L"ifndef" ? 1 : name == L"endif" ? -1 : 0;
        if (i + 1 >= last && depth <= 0)
            return {scan.directives[i].end, scan.directives[i].nextLine - 1};
    }
    // Still inside a conditional when the code starts: no place is right for both branches.
    const Directive& lead = scan.directives[last - 1];
    return {lead.end, lead.nextLine - 1};
}

// What the text's own #version, when it is the first token, says about the language.
struct Language {
    bool es = false;
    bool hasOutputs = true;  // user-declared fragment outputs exist
};

bool StartsWithVersion(const Scan& scan)
{
    return !scan.directives.empty() && scan.directives[0].hash == 0 &&
           DirectiveName(scan, scan.directives[0]) == L"version";
}

Language LanguageOf(const Scan& scan)
{
    const auto word = [&](size_t i) {
        return i < scan.tokens.size() && scan.tokens[i].directive ? scan.tokens[i].text : View();
    };
    const View number = word(2);
    const bool es = word(3) == L"es" || number == L"100";
    int version = 0;
    for (const wchar_t c : number)
        version = c >= L'0' && c <= L'9' && version < 10000 ? version * 10 + (c - L'0') : version;
    if (version == 0)  // unreadable: the driver says so at the #version line itself
        return {es, true};
    return {es, es ? version >= 300 : version >= 130};
}

struct Uniform {
    const wchar_t* type;
    const wchar_t* name;
};
constexpr Uniform kGalleryUniforms[] = {
    {L"float", L"iTime"}, {L"float", L"iTimeDelta"}, {L"int", L"iFrame"},
    {L"vec4", L"iDate"},  {L"vec3", L"iResolution"}, {L"vec4", L"iMouse"},
};
// The inputs every pass may read, declared like the uniforms above.
constexpr Uniform kChannelUniforms[] = {
    {L"sampler2D", L"iChannel0"}, {L"sampler2D", L"iChannel1"},        {L"sampler2D", L"iChannel2"},
    {L"sampler2D", L"iChannel3"}, {L"vec3", L"iChannelResolution[4]"}, {L"float", L"iChannelTime[4]"},
};
constexpr const wchar_t* kOurVersion = L"#version 150 compatibility\n";
constexpr const wchar_t* kEsVersion = L"#version 300 es\n";
constexpr const wchar_t* kColorOutput = L"lumoraFragColor";

// The prologue's lines, each ending in a line feed.
std::wstring Prologue(const std::vector<View>& code, const Language& language, int& lines)
{
    std::wstring text;
    lines = 0;
    const auto addLine = [&](const std::wstring& line) {
        text += line + L"\n";
        ++lines;
    };
    if (language.es) {
        addLine(L"precision highp float;");
        addLine(L"precision highp int;");
    }
    for (const Uniform& u : kGalleryUniforms)
        if (!DeclaresName(code, u.name))
            addLine(std::wstring(L"uniform ") + u.type + L" " + u.name + L";");
    for (const Uniform& u : kChannelUniforms) {
        const View name = View(u.name).substr(0, View(u.name).find(L'['));
        if (!DeclaresName(code, name))
            addLine(std::wstring(L"uniform ") + u.type + L" " + u.name + L";");
    }
    if (language.hasOutputs)
        addLine(std::wstring(L"out vec4 ") + kColorOutput + L";");
    return text;
}

bool IsGallery(const std::vector<View>& code)
{
    return DefinesFunction(code, L"mainImage") && !DefinesFunction(code, L"main");
}

}  // namespace

bool IsGalleryShader(const wxString& fragmentText)
{
    const std::wstring text = fragmentText.ToStdWstring();
    return IsGallery(CodeTokens(ScanText(text)));
}

GallerySource WrapGalleryShader(const wxString& fragmentText, const GalleryOptions& options)
{
    GallerySource result;
    result.source = fragmentText;
    const std::wstring text = fragmentText.ToStdWstring();
    const Scan scan = ScanText(text);
    std::vector<View> code = CodeTokens(scan);
    result.userLines = scan.lines;
    if (!IsGallery(code))
        return result;

    const bool ownVersion = StartsWithVersion(scan);
    const Language language = ownVersion ? LanguageOf(scan) : Language{options.es3, true};
    const Head head = FindHead(scan);
    // mainImage's definition follows the head, so the head ends in a line ending.
    assert(head.end < text.size() && (head.end == 0 || IsLineEnd(text[head.end - 1])));

    // What Common declares, the prologue need not; its lines count apart from the text's.
    std::wstring common = options.common.ToStdWstring();
    if (!common.empty() && !IsLineEnd(common.back()))
        common += L"\n";
    const Scan commonScan = ScanText(common);
    const std::vector<View> commonCode = CodeTokens(commonScan);
    code.insert(code.end(), commonCode.begin(), commonCode.end());

    std::wstring source = ownVersion ? L"" : language.es ? kEsVersion : kOurVersion;
    source += text.substr(0, head.end);
    source += Prologue(code, language, result.prologueLines);
    source += common;
    result.commonLines = common.empty() ? 0 : commonScan.lines;
    source += text.substr(head.end);
    if (!IsLineEnd(text.back()))
        source += L"\n";
    source += std::wstring(L"void main() { mainImage(") + (language.hasOutputs ? kColorOutput : L"gl_FragColor") +
              L", gl_FragCoord.xy); }\n";

    result.source = wxString(source);
    result.wrapped = true;
    result.versionLines = ownVersion ? 0 : 1;
    result.headLines = head.lines;
    result.es = language.es;
    return result;
}

int UserLine(const GallerySource& source, int compiledLine)
{
    if (compiledLine <= 0)
        return 0;
    if (!source.wrapped)
        return compiledLine;
    int line = compiledLine - source.versionLines;
    if (line < 1)
        return 0;
    if (line <= source.headLines)
        return line;
    line -= source.prologueLines;
    if (line <= source.headLines + source.commonLines)
        return 0;
    line -= source.commonLines;
    return line > source.headLines && line <= source.userLines ? line : 0;
}

int CommonLine(const GallerySource& source, int compiledLine)
{
    if (!source.wrapped || source.commonLines == 0)
        return 0;
    const int line = compiledLine - source.versionLines - source.prologueLines - source.headLines;
    return line >= 1 && line <= source.commonLines ? line : 0;
}

wxString GalleryVertexStage(const GallerySource& fragment)
{
    // The corners come as generic attribute 0, which the caller binds to lumoraCorner before
    // the link: ES has no gl_Vertex, and a text of the desktop language before 1.30 has no
    // layout qualifiers to name the location with.
    if (fragment.es)
        return "#version 300 es\nin vec4 lumoraCorner;\nvoid main() { gl_Position = lumoraCorner; }\n";
    return "#version 150 compatibility\nin vec4 lumoraCorner;\nvoid main() { gl_Position = lumoraCorner; }\n";
}

std::vector<LogMessage> MapToUserLines(const GallerySource& source, std::vector<LogMessage> messages)
{
    for (LogMessage& message : messages) {
        message.line = UserLine(source, message.line);
        if (message.line == 0)
            message.column = 0;
    }
    return messages;
}

namespace {

// Where, in a log line that names compiled line `line`, that number stands: right after the
// source-string number and its ':' or '(' ("0:12(5):", "0(12) :", "ERROR: 0:12:"). npos when
// the line does not have that form.
size_t LineNumberAt(const wxString& text, int line)
{
    const wxString number = wxString::Format("%d", line);
    for (size_t at = text.find(number); at != wxString::npos; at = text.find(number, at + 1)) {
        const size_t end = at + number.length();
        const bool numberEnds = end >= text.length() || !wxIsdigit(text[end]);
        if (at >= 2 && (text[at - 1] == ':' || text[at - 1] == '(') && wxIsdigit(text[at - 2]) && numberEnds)
            return at;
    }
    return wxString::npos;
}

}  // namespace

wxString MapLogToUserLines(const GallerySource& source, const wxString& log)
{
    return SplitLogByText(source, log).text;
}

SplitLog SplitLogByText(const GallerySource& source, const wxString& log)
{
    if (!source.wrapped)
        return {log, {}};
    SplitLog split;
    size_t start = 0;
    while (start < log.length()) {
        size_t end = log.find('\n', start);
        end = end == wxString::npos ? log.length() : end + 1;
        wxString line = log.substr(start, end - start);
        start = end;
        const std::vector<LogMessage> messages = ParseShaderLog(line);
        bool inCommon = false;
        if (!messages.empty() && messages[0].line > 0) {
            const int commonLine = CommonLine(source, messages[0].line);
            inCommon = commonLine > 0;
            const size_t at = LineNumberAt(line, messages[0].line);
            if (at != wxString::npos)
                line.replace(at, wxString::Format("%d", messages[0].line).length(),
                             wxString::Format("%d", inCommon ? commonLine : UserLine(source, messages[0].line)));
        }
        (inCommon ? split.common : split.text) += line;
    }
    return split;
}
