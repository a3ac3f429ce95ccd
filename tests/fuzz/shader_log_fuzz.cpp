// The log reader and the error-window reader on any text, read as a log and as a whole error
// window. Numbers are never negative, a column never stands without a line, log lines come
// in order, and every line FailedLines marks is one that some window line points at.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>

#include <wx/strconv.h>

#include "render/core/ShaderLog.h"

namespace {

// Small windows are walked line by line; large ones only at their first lines, since each
// LocationOfErrorLine call reads the whole window.
constexpr int kLinesWalked = 64;

void Check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

void CheckLog(const wxString& text)
{
    int previous = -1;
    for (const LogMessage& m : ParseShaderLog(text)) {
        Check(m.line >= 0 && m.column >= 0 && (m.line > 0 || m.column == 0));
        Check(m.logLine > previous);
        Check(m.severity != LogSeverity::Text || m.line == 0);
        Check(!m.text.Contains("\n") && !m.text.Contains("\r"));
        previous = m.logLine;
    }
}

void CheckWindow(const wxString& text)
{
    std::set<std::pair<int, int>> pointedAt;  // (stage, line) of every window line walked
    for (int windowLine = -1; windowLine <= kLinesWalked; ++windowLine) {
        const ErrorWindowLocation at = LocationOfErrorLine(text, windowLine);
        Check(at.stage >= -1 && at.stage <= 2 && at.line >= 0 && at.column >= 0 && (at.line > 0 || at.column == 0));
        pointedAt.insert({at.stage, at.line});
    }
    // Every line end is one of these characters, so this bounds the window's line count.
    const bool walkedAll = text.Freq('\n') + text.Freq('\r') + text.Freq(wxUniChar(0x2029)) < kLinesWalked;
    for (int stage = -1; stage <= 2; ++stage) {
        int previous = 0;
        for (int line : FailedLines(text, stage)) {
            Check(line > previous);
            Check(!walkedAll || pointedAt.count({stage, line}) == 1);
            previous = line;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* begin = reinterpret_cast<const char*>(data);
    // UTF-8 where the bytes are, else Latin-1, which reads any bytes.
    wxString text = wxString::FromUTF8(begin, size);
    if (text.empty() && size > 0)
        text = wxString(begin, wxConvISO8859_1, size);
    CheckLog(text);
    CheckWindow(text);
    return 0;
}
