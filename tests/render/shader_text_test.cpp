#include "render/ShaderText.h"

#include <clocale>
#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

namespace {

std::string WriteTemp(const std::string& name, const std::string& bytes)
{
    const std::string path = testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(ShaderFile, JoinsLinesTrimsTheEndAndEndsInOneLineFeed)
{
    struct Case {
        const char* bytes;
        const char* text;
    };
    const Case cases[] = {
        {"void main() {}\n", "void main() {}\n"},
        {"a\r\nb\r\n\r\n\r\n", "a\nb\n"},           // any line ends; trailing blank lines go
        {"  a  \n\tb \t \n", "  a  \n\tb\n"},        // only the end is trimmed
        {"no final line end", "no final line end\n"},
        {"", "\n"},                                   // empty file: blank, so left out
        {"\n\n   \n", "\n"},
    };
    for (const Case& c : cases) {
        const std::string path = WriteTemp("shader_text_test.vert", c.bytes);
        EXPECT_EQ(ReadShaderFile(path), c.text) << "file bytes: \"" << c.bytes << "\"";
        std::remove(path.c_str());
    }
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
        {"\xc2\xa0", false},              // a no-break space: not GLSL's white space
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
        {"0", 0.0f}, {"0.25", 0.25f}, {"-3.5", -3.5f}, {"  2", 2.0f}, {"1e2", 100.0f},
        {"1.5abc", 1.5f}, {"abc", 0.0f}, {"", 0.0f}, {".", 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ParameterValue(c.text), c.value) << "text \"" << c.text << "\"";
}

}  // namespace
