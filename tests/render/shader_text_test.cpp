#include "render/core/ShaderText.h"

#include <clocale>

#include <gtest/gtest.h>
#include <wx/strconv.h>

#include "support/TempFolder.h"

namespace {

TEST(ShaderFile, JoinsLinesTrimsTheEndAndEndsInOneLineFeed)
{
    struct Case {
        const char* bytes;
        const char* text;
    };
    const Case cases[] = {
        {"void main() {}\n", "void main() {}\n"},
        {"a\r\nb\r\n\r\n\r\n", "a\nb\n"},      // any line ends; trailing blank lines go
        {"  a  \n\tb \t \n", "  a  \n\tb\n"},  // only the end is trimmed
        {"no final line end", "no final line end\n"},
        {"", "\n"},  // empty file: blank, so left out
        {"\n\n   \n", "\n"},
    };
    const TempFolder folder("shader-files");
    for (const Case& c : cases) {
        const std::string path = folder.Write("shader_text_test.vert", c.bytes);
        EXPECT_EQ(ReadShaderFile(path), c.text) << "file bytes: \"" << c.bytes << "\"";
    }
}

// Each file's bytes are read as UTF-8, else in the locale's encoding, else as Latin-1, so
// no text is lost; what is not text is refused rather than shown as something else.
TEST(ShaderFile, DecodesUtf8ThenTheLocaleEncodingThenLatin1AndRefusesWhatIsNotText)
{
    struct Case {
        std::string bytes;
        const char* localeEncoding;
        const char* encoding;  // "" for refused
        const char* textUtf8;
    };
    const Case cases[] = {
        {"// caf\xc3\xa9\r\nvoid main() {}\r\n", "UTF-8", "UTF-8", "// caf\xc3\xa9\nvoid main() {}\n"},
        {"// caf\xe9\nx\n", "UTF-8", "Latin-1", "// caf\xc3\xa9\nx\n"},
        {"// caf\xe9\nx\n", "EUC-JP", "Latin-1", "// caf\xc3\xa9\nx\n"},  // not valid EUC-JP either
        {"// \xc6\xfc\xcb\xdc\n", "EUC-JP", "EUC-JP", "// \xe6\x97\xa5\xe6\x9c\xac\n"},
        {"// \xc6\xfc\xcb\xdc\n", "UTF-8", "Latin-1", "// \xc3\x86\xc3\xbc\xc3\x8b\xc3\x9c\n"},
        {"a\rb\r", "UTF-8", "UTF-8", "a\nb\n"},  // old Mac line ends
        {"\x1b[0m\t\f\v\n", "UTF-8", "UTF-8", "\x1b[0m\n"},
        {"", "UTF-8", "UTF-8", "\n"},
        {std::string("void\0main", 9), "UTF-8", "", ""},
        {std::string("\0", 1), "UTF-8", "", ""},
        // Binary files as they begin: each holds a NUL within its first bytes.
        {std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         "UTF-8", "", ""},
        {std::string("PK\x03\x04\x14\0\0\0", 8), "EUC-JP", "", ""},
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "UTF-8", "", ""},
    };
    for (const Case& c : cases) {
        const DecodedText decoded = DecodeStageText(c.bytes, c.localeEncoding);
        EXPECT_EQ(decoded.encoding, c.encoding) << "bytes: \"" << c.bytes << "\"";
        if (*c.encoding) {
            EXPECT_EQ(decoded.text, wxString::FromUTF8(c.textUtf8)) << "bytes: \"" << c.bytes << "\"";
        }
    }
}

// A control character that a key put into a saved file (Ctrl+Alt+S gave U+0013) does not
// make the file binary: it opens as text, with the line of the first one named, and only a
// NUL refuses the file. Tab and the line ends are not named.
TEST(ShaderFile, ControlCharactersOtherThanNulAreTextAndTheFirstOnesLineIsNamed)
{
    struct Case {
        std::string bytes;
        const char* encoding;  // "" for refused
        int controlLine;
        const char* textUtf8;
    };
    const Case cases[] = {
        {"void main()\n{\x13}\n", "UTF-8", 2, "void main()\n{\x13}\n"},
        {"\x01\x02\x03\n", "UTF-8", 1, "\x01\x02\x03\n"},
        {"a\r\nb\rc\x7f\n", "UTF-8", 3, "a\nb\nc\x7f\n"},  // lines end at CR LF, LF and CR alike
        {"\ta\tb\r\n\n", "UTF-8", 0, "\ta\tb\n"},
        {"x\n\x1b[0m\n", "UTF-8", 2, "x\n\x1b[0m\n"},
        {"x\ny\n\x0c\n", "UTF-8", 3, "x\ny\n"},  // a trailing page end is trimmed, still named
        {"// caf\xe9\n\x85\n", "Latin-1", 2, "// caf\xc3\xa9\n\xc2\x85\n"},  // C1, read as Latin-1
        {std::string("x\x13\0", 3), "", 0, ""},
    };
    for (const Case& c : cases) {
        const DecodedText decoded = DecodeStageText(c.bytes, "UTF-8");
        EXPECT_EQ(decoded.encoding, c.encoding) << "bytes: \"" << c.bytes << "\"";
        EXPECT_EQ(decoded.controlLine, c.controlLine) << "bytes: \"" << c.bytes << "\"";
        if (*c.encoding) {
            EXPECT_EQ(decoded.text, wxString::FromUTF8(c.textUtf8)) << "bytes: \"" << c.bytes << "\"";
        }
    }
}

TEST(ShaderFile, EveryTextByteRoundTripsThroughLatin1)
{
    std::string bytes;
    for (int b = 0x20; b < 0x100; ++b)
        if (b != 0x7f)
            bytes += static_cast<char>(b);
    const DecodedText decoded = DecodeStageText(bytes, "UTF-8");
    ASSERT_EQ(decoded.encoding, kLatin1);
    std::string back;
    ASSERT_TRUE(EncodeText(decoded.text.BeforeLast('\n'), decoded.encoding, back));
    EXPECT_EQ(back, bytes);
}

// The locale step only counts for a locale whose encoding is not UTF-8; ASCII (the C
// locale) reads nothing that UTF-8 does not.
TEST(ShaderFile, LocaleEncodingFollowsTheProcessLocale)
{
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(LocaleEncoding(), kUtf8);
    if (std::setlocale(LC_ALL, "C.UTF-8")) {
        EXPECT_EQ(LocaleEncoding(), kUtf8);
    }
    const char* const eightBit[] = {"ja_JP.eucJP", "ja_JP.EUC-JP", "de_DE.ISO-8859-1", "en_US.ISO-8859-1", "en_US"};
    const char* found = nullptr;
    for (const char* name : eightBit)
        if (!found && std::setlocale(LC_ALL, name))
            found = name;
    const wxString encoding = found ? LocaleEncoding() : wxString();
    std::setlocale(LC_ALL, saved.c_str());
    if (!found)
        GTEST_SKIP() << "no locale with an 8-bit or EUC encoding is installed (locale -a)";
    EXPECT_NE(encoding, kUtf8) << found;
    EXPECT_TRUE(wxCSConv(encoding).IsOk()) << encoding;
}

TEST(ShaderFile, MissingFileGivesOneLineFeed)
{
    EXPECT_EQ(ReadShaderFile("no/such/file.frag"), "\n");
}

TEST(ShaderFile, BlankTextLeavesItsStageOut)
{
    struct Case {
        const char* text;
        bool absent;
    };
    const Case cases[] = {
        {"", true},
        {"\n", true},  // what a blank stage file reads as
        {" \t\r\n\v\f\n", true},
        {"\n;\n", false},
        {"// only a comment\n", false},  // the compiler's to judge
        {"\xc2\xa0", false},             // a no-break space: not GLSL's white space
    };
    for (const Case& c : cases)
        EXPECT_EQ(StageIsAbsent(wxString::FromUTF8(c.text)), c.absent) << "text: \"" << c.text << "\"";
}

TEST(ShaderSourceBytes, KeepsTextFarLongerThanAnyFixedBuffer)
{
    wxString text = "// " + wxString('x', 40000) + "\nvoid main() {}\n";
    const wxCharBuffer bytes = ShaderSourceBytes(text);
    ASSERT_EQ(bytes.length(), text.length());
    EXPECT_STREQ(bytes.data() + bytes.length() - 15, "void main() {}\n");
}

TEST(ShaderSourceBytes, TextTheLocaleCannotExpressIsSentAsUtf8)
{
    // The C locale has no form for these characters; the source must not vanish.
    std::setlocale(LC_ALL, "C");
    const wxString text = wxString::FromUTF8("// café ☕\nvoid main() {}\n");
    const wxCharBuffer bytes = ShaderSourceBytes(text);
    EXPECT_EQ(std::string(bytes.data(), bytes.length()), "// café ☕\nvoid main() {}\n");
}

TEST(ParameterValue, LeadingNumberOrZero)
{
    std::setlocale(LC_ALL, "C");
    struct Case {
        const char* text;
        float value;
    };
    const Case cases[] = {
        {"0", 0.0f},      {"0.25", 0.25f}, {"-3.5", -3.5f}, {"  2", 2.0f}, {"1e2", 100.0f},
        {"1.5abc", 1.5f}, {"abc", 0.0f},   {"", 0.0f},      {".", 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ParameterValue(c.text), c.value) << "text \"" << c.text << "\"";
}

// A text that means 0 only for being no number is told apart from a 0 and from an empty field.
TEST(ParameterValue, TextThatIsNoNumberIsToldApart)
{
    std::setlocale(LC_ALL, "C");
    struct Case {
        const char* text;
        bool noNumber;
    };
    const Case cases[] = {
        {"0", false},   {"-3.5", false}, {"  2", false}, {"1.5abc", false}, {"", false},
        {"   ", false}, {"abc", true},   {".", true},    {"x1", true},      {" - ", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParameterIsNoNumber(c.text), c.noNumber) << "text \"" << c.text << "\"";
}

}  // namespace
