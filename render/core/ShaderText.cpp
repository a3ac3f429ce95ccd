#include "render/core/ShaderText.h"

#include <cerrno>

#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <wx/crt.h>
#include <wx/strconv.h>

wxString JoinShaderLines(const wxArrayString& lines)
{
    wxString text;
    for (const wxString& line : lines) {
        text += line;
        text += '\n';
    }
    text += '\n';
    text.Trim(true);
    text += '\n';
    return text;
}

wxString LocaleEncoding()
{
    const wxString codeset = nl_langinfo(CODESET);
    // glibc calls plain ASCII "ANSI_X3.4-1968"; it cannot read a byte past 0x7f, so the
    // C locale adds nothing to UTF-8.
    if (codeset.empty() || codeset.CmpNoCase("UTF-8") == 0 || codeset.CmpNoCase("ANSI_X3.4-1968") == 0 ||
        codeset.CmpNoCase("ASCII") == 0)
        return kUtf8;
    return codeset;
}

namespace {

// No text file holds a NUL, while binary files and UTF-16 text nearly always do. Other control
// bytes are no such sign: an editor may well have written one that the user typed unseen.
bool IsText(const std::string& bytes)
{
    return bytes.find('\0') == std::string::npos;
}

// Strict converters: a byte that does not belong to the encoding fails the whole text
// rather than becoming a replacement character.
bool Decode(const std::string& bytes, const wxString& encoding, wxString& text)
{
    if (bytes.empty()) {
        text.clear();
        return true;
    }
    if (encoding == kUtf8)
        text = wxString(bytes.data(), wxConvUTF8, bytes.size());
    else if (encoding == kLatin1)
        text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    else {
        wxCSConv conv(encoding);
        if (!conv.IsOk())
            return false;
        text = wxString(bytes.data(), conv, bytes.size());
    }
    return !text.empty();
}

}  // namespace

bool IsStrayControl(wxUniChar c)
{
    const wxUint32 u = c.GetValue();
    if (u == '\t' || u == '\n' || u == '\r')
        return false;
    return u < 0x20 || (u >= 0x7f && u <= 0x9f);
}

int FirstStrayControlLine(const wxString& text)
{
    int line = 1;
    for (const wxUniChar c : text) {
        if (c == '\n')
            ++line;
        else if (IsStrayControl(c))
            return line;
    }
    return 0;
}

DecodedText DecodeStageText(const std::string& bytes, const wxString& localeEncoding)
{
    DecodedText decoded;
    if (!IsText(bytes))
        return decoded;
    wxString raw;
    for (const wxString& encoding : {wxString(kUtf8), localeEncoding, wxString(kLatin1)}) {
        if (!encoding.empty() && Decode(bytes, encoding, raw)) {
            decoded.encoding = encoding;
            break;
        }
    }
    // Any line end a file may hold: CR LF, LF, or CR alone.
    raw.Replace("\r\n", "\n");
    raw.Replace("\r", "\n");
    decoded.controlLine = FirstStrayControlLine(raw);
    decoded.text = JoinShaderLines(wxSplit(raw, '\n', '\0'));
    return decoded;
}

bool EncodeText(const wxString& text, const wxString& encoding, std::string& bytes)
{
    if (text.empty()) {
        bytes.clear();
        return true;
    }
    wxCharBuffer buffer;
    if (encoding == kUtf8)
        buffer = text.utf8_str();
    else if (encoding == kLatin1)
        buffer = text.mb_str(wxConvISO8859_1);
    else {
        wxCSConv conv(encoding);
        if (!conv.IsOk())
            return false;
        buffer = text.mb_str(conv);
    }
    if (buffer.length() == 0)
        return false;
    bytes.assign(buffer.data(), buffer.length());
    return true;
}

bool ReadFileBytes(const wxString& path, std::string& bytes)
{
    const int fd = ::open(path.fn_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::string read;
    char chunk[65536];
    ssize_t n = 0;
    // A folder opens but fails here (EISDIR), as does a file the disk cannot give back.
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            read.append(chunk, static_cast<size_t>(n));
    ::close(fd);
    if (n < 0)
        return false;
    bytes = std::move(read);
    return true;
}

bool ReadStageFile(const wxString& path, DecodedText& decoded)
{
    std::string bytes;
    if (!ReadFileBytes(path, bytes))
        return false;
    decoded = DecodeStageText(bytes, LocaleEncoding());
    return true;
}

bool TryReadShaderFile(const wxString& path, wxString& text)
{
    DecodedText decoded;
    if (!ReadStageFile(path, decoded) || decoded.encoding.empty())
        return false;
    text = decoded.text;
    return true;
}

wxString ReadShaderFile(const wxString& path)
{
    wxString text;
    if (!TryReadShaderFile(path, text))
        text = JoinShaderLines({});  // a missing stage file is not an error: the stage is blank
    return text;
}

bool StageIsAbsent(const wxString& text)
{
    // The white space of GLSL, no more: any other character is for the compiler to judge.
    return text.find_first_not_of(" \t\n\r\v\f") == wxString::npos;
}

wxCharBuffer ShaderSourceBytes(const wxString& text)
{
    wxCharBuffer bytes = text.mb_str(wxConvLibc);
    if (bytes.length() == 0 && !text.empty())
        bytes = text.utf8_str();
    return bytes;
}

namespace {

// The leading number of text; false when it does not start with one.
bool LeadingNumber(const wxString& text, double& value)
{
    const wxStringCharType* start = text.wx_str();
    wxStringCharType* end = nullptr;
    value = wxStrtod(start, &end);
    return end != start;
}

}  // namespace

float ParameterValue(const wxString& text)
{
    double value = 0;
    return LeadingNumber(text, value) ? static_cast<float>(value) : 0.0f;
}

bool ParameterIsNoNumber(const wxString& text)
{
    double value = 0;
    return !wxString(text).Trim(true).Trim(false).empty() && !LeadingNumber(text, value);
}
