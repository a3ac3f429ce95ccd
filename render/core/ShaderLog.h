#pragma once
// Reads the GL driver's compile and link logs into messages that name source lines, and tells
// which stage and line a line of the error window points at. No GL and no window here.
//
// Lines end at "\n", "\r\n", "\r" or U+2029 (paragraph separator): the GTK text control that
// shows the error window counts its lines at exactly these, so a log line, a window line and
// the control's line number always agree.

#include <vector>

#include <wx/string.h>

enum class LogSeverity { Error, Warning, Note, Text };

// One non-empty line of a log. The forms read, severity words in any case (the number in
// front of the line number is the source-string index and is not kept):
//   Mesa                         0:12(5): error: text    also "warning", "note",
//                                                        "preprocessor error"
//   NVIDIA                       0(12) : error C1008: text
//   AMD, Intel, Apple, glslang   ERROR: 0:12: text       also "WARNING:", "NOTE:", and
//                                                        "0:12:5:" with a column
//   lines without a place        error: text             Mesa's link log; "ERROR: text"
// Any other line is Text with line 0 and the whole line as its text.
//
// A line or column number too large for an int counts as not given (0) rather than clamped:
// a clamped number names a line that does not exist either, and Mesa does print such numbers
// (it counts on past 2^31 after a large #line). Column is 0 whenever line is 0, since there
// is nothing for it to point into.
struct LogMessage {
    int line = 0;    // 1-based source line; 0 when the log line gives none
    int column = 0;  // 1-based, as the driver counts; 0 when not given
    LogSeverity severity = LogSeverity::Text;
    wxString text;    // what follows the place and the severity (and NVIDIA's code), trailing blanks cut
    int logLine = 0;  // 0-based index of the log line it came from, empty lines counted
};

// One message per log line that holds more than blanks, in log order.
std::vector<LogMessage> ParseShaderLog(const wxString& log);

// What a line of the error window points at. Stages are numbered as ShaderStage numbers them:
// 0 vertex, 1 geometry, 2 fragment; the texts of passes after them: kCommonErrors for Common,
// kBufferErrors + 0 to 3 for Buffer A to D (the fragment stage is the Image pass).
constexpr int kCommonErrors = 4;
constexpr int kBufferErrors = 5;
struct ErrorWindowLocation {
    int stage = -1;  // -1 when the line belongs to no stage's source
    int line = 0;    // 1-based; 0 when the line names none
    int column = 0;  // 1-based; 0 when not given

    bool operator==(const ErrorWindowLocation&) const = default;
};

// The stage and place named by line windowLine (0-based, as wxTextCtrl counts) of the error
// window's text (see BuildReport.h). A line of a "Compile error in <stage>" section belongs to
// that stage (or pass: "Compile error in Buffer A"). A line of the "Linking error in Link" section belongs to no stage
// unless it names exactly one itself ("error: vertex shader lacks `main'"). Lines before the first section, the file
// message after the last blank line and lines past the end give the default: stage -1, no line.
ErrorWindowLocation LocationOfErrorLine(const wxString& windowText, int windowLine);

// The distinct source lines, ascending, that the error window marks as errors (not warnings
// or notes) in the given stage, by the rules of LocationOfErrorLine.
std::vector<int> FailedLines(const wxString& windowText, int stage);
