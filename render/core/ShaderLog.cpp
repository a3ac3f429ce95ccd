#include "render/core/ShaderLog.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <string>
#include <string_view>

namespace {

using View = std::wstring_view;

// Calls visit(index, line) for every line of text; a final line end leaves an empty last
// line, as the text control shows one.
template <typename Visit>
void ForEachLine(View text, Visit visit)
{
    int index = 0;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c != L'\n' && c != L'\r' && c != L'\u2029')
            continue;
        visit(index++, text.substr(start, i - start));
        if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            ++i;
        start = i + 1;
    }
    visit(index, text.substr(start));
}

bool IsBlankChar(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\v' || c == L'\f';
}

void SkipBlanks(View& rest)
{
    while (!rest.empty() && IsBlankChar(rest.front()))
        rest.remove_prefix(1);
}

View Trimmed(View text)
{
    SkipBlanks(text);
    while (!text.empty() && IsBlankChar(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsCodeChar(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

wchar_t AsciiLower(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c;
}

// Takes word off the front of rest, ASCII letters in any case; false, leaving rest, otherwise.
bool Take(View& rest, View word)
{
    if (rest.size() < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (AsciiLower(rest[i]) != word[i])
            return false;
    }
    rest.remove_prefix(word.size());
    return true;
}

constexpr int kTooBig = -1;

// Takes the digits at the front of rest; false when there are none. A number beyond int
// reads as kTooBig; leading zeros never make a number too big.
bool TakeNumber(View& rest, int& value)
{
    size_t count = 0;
    long long number = 0;
    for (; count < rest.size() && rest[count] >= L'0' && rest[count] <= L'9'; ++count) {
        if (number <= INT_MAX)
            number = number * 10 + (rest[count] - L'0');
    }
    if (count == 0)
        return false;
    value = number > INT_MAX ? kTooBig : static_cast<int>(number);
    rest.remove_prefix(count);
    return true;
}

// "error", "warning", "note", with Mesa's "preprocessor " in front where it puts one.
bool TakeSeverity(View& rest, LogSeverity& severity)
{
    struct Word {
        View word;
        LogSeverity severity;
    };
    static constexpr Word kWords[] = {
        {L"error", LogSeverity::Error}, {L"warning", LogSeverity::Warning}, {L"note", LogSeverity::Note}};
    View after = rest;
    Take(after, L"preprocessor ");
    for (const Word& w : kWords) {
        if (Take(after, w.word)) {
            severity = w.severity;
            rest = after;
            return true;
        }
    }
    return false;
}

// A place the driver gave; a number out of range or a line 0 names no place at all.
LogMessage Message(LogSeverity severity, int line, int column, View text)
{
    LogMessage message;
    message.severity = severity;
    if (line > 0) {
        message.line = line;
        message.column = std::max(column, 0);
    }
    const View cut = Trimmed(text);
    message.text = wxString(cut.data(), cut.size());
    return message;
}

// Mesa: "0:12(5): error: text".
bool ReadMesaForm(View rest, LogMessage& message)
{
    int source = 0, line = 0, column = 0;
    LogSeverity severity;
    if (!TakeNumber(rest, source) || !Take(rest, L":") || !TakeNumber(rest, line) || !Take(rest, L"(") ||
        !TakeNumber(rest, column) || !Take(rest, L"):"))
        return false;
    SkipBlanks(rest);
    if (!TakeSeverity(rest, severity) || !Take(rest, L":"))
        return false;
    message = Message(severity, line, column, rest);
    return true;
}

// NVIDIA: "0(12) : error C1008: text"; its link logs leave out the source number: "(0) : ...".
bool ReadNvidiaForm(View rest, LogMessage& message)
{
    int source = 0, line = 0;
    LogSeverity severity;
    TakeNumber(rest, source);
    if (!Take(rest, L"(") || !TakeNumber(rest, line) || !Take(rest, L")"))
        return false;
    SkipBlanks(rest);
    if (!Take(rest, L":"))
        return false;
    SkipBlanks(rest);
    if (!TakeSeverity(rest, severity))
        return false;
    SkipBlanks(rest);
    while (!rest.empty() && IsCodeChar(rest.front()))  // the message code, "C1008"
        rest.remove_prefix(1);
    if (!Take(rest, L":"))
        return false;
    message = Message(severity, line, 0, rest);
    return true;
}

// "0:12:" or glslang's "0:12:5:" at the front of rest; rest stays as it was when neither.
void TakeColonPlace(View& rest, int& line, int& column)
{
    View after = rest;
    int source = 0, number = 0;
    if (!TakeNumber(after, source) || !Take(after, L":") || !TakeNumber(after, number) || !Take(after, L":"))
        return;
    line = number;
    rest = after;
    if (TakeNumber(after, number) && Take(after, L":")) {
        column = number;
        rest = after;
    }
}

// "ERROR: 0:12: text" (AMD, Intel, Apple, glslang), and lines with a severity but no place:
// "error: text" (Mesa's link log), "ERROR: 2 compilation errors.".
bool ReadSeverityFirstForm(View rest, LogMessage& message)
{
    LogSeverity severity;
    if (!TakeSeverity(rest, severity) || !Take(rest, L":"))
        return false;
    SkipBlanks(rest);
    int line = 0, column = 0;
    TakeColonPlace(rest, line, column);
    message = Message(severity, line, column, rest);
    return true;
}

LogMessage ParseLogLine(View line)
{
    line = Trimmed(line);
    LogMessage message;
    if (!ReadMesaForm(line, message) && !ReadNvidiaForm(line, message) && !ReadSeverityFirstForm(line, message))
        message = Message(LogSeverity::Text, 0, 0, line);
    return message;
}

}  // namespace

std::vector<LogMessage> ParseShaderLog(const wxString& log)
{
    const std::wstring text = log.ToStdWstring();
    std::vector<LogMessage> messages;
    ForEachLine(text, [&](int index, View line) {
        if (Trimmed(line).empty())
            return;
        messages.push_back(ParseLogLine(line));
        messages.back().logLine = index;
    });
    return messages;
}

namespace {

constexpr int kNoSection = -1;
constexpr int kLinkSection = 3;

// The section a header line opens: a stage number or kLinkSection. The headers are the ones
// BuildReport writes, with ShaderProgram's stage names.
bool TakeHeader(View line, int& section)
{
    // Numbered as ErrorWindowLocation numbers its stages: the passes follow the link.
    static constexpr View kHeaders[] = {
        L"Compile error in Vertex Shader", L"Compile error in Geometry Shader", L"Compile error in Fragment Shader",
        L"Linking error in Link",          L"Compile error in Common",          L"Compile error in Buffer A",
        L"Compile error in Buffer B",      L"Compile error in Buffer C",        L"Compile error in Buffer D"};
    for (int i = 0; i < static_cast<int>(std::size(kHeaders)); ++i) {
        if (line == kHeaders[i]) {
            section = i;
            return true;
        }
    }
    return false;
}

// Where the file message starts: after the last blank line that has text below it and no
// header (the window puts one blank line before the message). Driver logs may hold blank
// lines of their own (Mesa ends a preprocessor error with one), but only at their end, where a
// header or nothing follows.
size_t FileMessageStart(const std::vector<View>& lines)
{
    bool textBelow = false;
    for (size_t i = lines.size(); i-- > 0;) {
        int section = kNoSection;
        if (TakeHeader(lines[i], section))
            return lines.size();
        const bool blank = Trimmed(lines[i]).empty();
        if (blank && textBelow)
            return i + 1;
        textBelow = textBelow || !blank;
    }
    return lines.size();
}

// The one stage a link-log line names ("error: vertex shader lacks `main'"); -1 when it
// names none or several ("vertex shader output ... but fragment shader input ...").
int StageNamedBy(const wxString& text)
{
    static constexpr const char* kNames[] = {"vertex", "geometry", "fragment"};
    const wxString lower = text.Lower();
    int named = -1;
    for (int stage = 0; stage < 3; ++stage) {
        const wxString name = kNames[stage];
        if (lower.Contains(name + " shader") || lower.Contains(name + " stage")) {
            if (named != -1)
                return -1;
            named = stage;
        }
    }
    return named;
}

struct WindowMessage {
    ErrorWindowLocation location;
    LogSeverity severity = LogSeverity::Text;
};

// Every line of the error window, in the window's line numbering; the single walk over the
// window that both public functions read.
std::vector<WindowMessage> ReadErrorWindow(const wxString& windowText)
{
    const std::wstring text = windowText.ToStdWstring();
    std::vector<View> lines;
    ForEachLine(text, [&](int, View line) { lines.push_back(line); });
    std::vector<WindowMessage> messages(lines.size());
    const size_t fileMessageStart = FileMessageStart(lines);
    int section = kNoSection;
    for (size_t i = 0; i < fileMessageStart; ++i) {
        if (TakeHeader(lines[i], section) || section == kNoSection)
            continue;
        const LogMessage message = ParseLogLine(lines[i]);
        const int stage = section == kLinkSection ? StageNamedBy(message.text) : section;
        messages[i] = {{stage, message.line, message.column}, message.severity};
    }
    return messages;
}

}  // namespace

ErrorWindowLocation LocationOfErrorLine(const wxString& windowText, int windowLine)
{
    const std::vector<WindowMessage> messages = ReadErrorWindow(windowText);
    if (windowLine < 0 || static_cast<size_t>(windowLine) >= messages.size())
        return {};
    return messages[windowLine].location;
}

std::vector<int> FailedLines(const wxString& windowText, int stage)
{
    std::vector<int> lines;
    for (const WindowMessage& message : ReadErrorWindow(windowText)) {
        if (message.location.stage == stage && message.severity == LogSeverity::Error && message.location.line > 0)
            lines.push_back(message.location.line);
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}
