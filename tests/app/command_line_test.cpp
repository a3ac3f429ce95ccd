// The window program's command line, what each named file opens as, where the program finds
// its data, and whether a save can be written.

#include "app/core/CommandLine.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/ScriptFiles.h"
#include "support/TempFolder.h"

namespace {

// Each case lists the arguments and what ParseCommandLine should make of them; the first argument
// labels a failure. "--" ends the options, so "--help" after it is a file, and a lone "-" is a
// file too. Unknown options do not stop the parse: "a.frag" is still kept, and the error names
// only the first, "--bogus", not "--worse".
TEST(CommandLineArguments, OptionsAndFiles)
{
    const struct {
        std::vector<std::string> args;
        bool help, version;
        std::vector<std::string> files;
        std::string error;
    } cases[] = {
        {{}, false, false, {}, ""},
        {{"a.frag", "model.obj"}, false, false, {"a.frag", "model.obj"}, ""},
        {{"--help"}, true, false, {}, ""},
        {{"-h", "a.frag"}, true, false, {"a.frag"}, ""},
        {{"--version"}, false, true, {}, ""},
        {{"--", "--help", "-x.obj"}, false, false, {"--help", "-x.obj"}, ""},
        {{"-"}, false, false, {"-"}, ""},
        {{"--bogus", "a.frag", "--worse"}, false, false, {"a.frag"}, "unknown option --bogus"},
    };
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(c.args);
        const std::string where = c.args.empty() ? "(nothing)" : c.args[0];
        EXPECT_EQ(line.help, c.help) << where;
        EXPECT_EQ(line.version, c.version) << where;
        EXPECT_EQ(line.files, c.files) << where;
        EXPECT_EQ(line.error, c.error) << where;
    }
    // Only the usage line's opening words are checked, so the rest of the usage text may change
    // freely.
    EXPECT_NE(UsageText().find("Usage: lumora"), std::string::npos);
}

TEST(CommandLineArguments, EachFileOpensByItsKind)
{
    const TempFolder folder("kinds");
    // This file is written for real because its kind comes from its text: the mesh2 declaration
    // makes a .txt a model, while notes.txt, never written, stays unknown.
    const std::string declared = folder.Write("wave.txt", "#declare W = mesh2 { vertex_vectors { 1, <0,0,0> } }\n");
    const struct {
        std::string path;
        CommandLineFileKind kind;
    } cases[] = {
        {"shader.vert", CommandLineFileKind::Stage},   {"/a/b/Shader.GEOM", CommandLineFileKind::Stage},
        {"x.frag", CommandLineFileKind::Stage},        {"wave.lumora", CommandLineFileKind::Project},
        {"export.JSON", CommandLineFileKind::Project}, {"bunny.obj", CommandLineFileKind::Model},
        {"scene.pov", CommandLineFileKind::Model},     {"part.inc", CommandLineFileKind::Model},
        {"scan.ply", CommandLineFileKind::Model},      {"print.stl", CommandLineFileKind::Model},
        {declared, CommandLineFileKind::Model},  // a mesh2 by its text
        {"photo.JPG", CommandLineFileKind::Image},     {"a.png", CommandLineFileKind::Image},
        {"b.tiff", CommandLineFileKind::Image},        {"notes.txt", CommandLineFileKind::Unknown},
        {"frag", CommandLineFileKind::Unknown},        {"dir.frag/file", CommandLineFileKind::Unknown},
    };
    // Extensions match in any case ("Shader.GEOM", "photo.JPG"). A bare "frag" has no extension,
    // and in "dir.frag/file" the extension belongs to the folder, so both are unknown.
    for (const auto& c : cases)
        EXPECT_EQ(CommandLineFileKindOf(c.path), c.kind) << c.path;
}

TEST(CommandLineArguments, DataFromTheWorkingFolderElseBesideTheProgram)
{
    // Builds the existence check given to DataFolderFor. It answers true only for the listed
    // paths, so no real files are needed.
    const auto existing = [](std::set<std::string> files) {
        return [files](const std::string& path) { return files.count(path) > 0; };
    };
    const std::set<std::string> installed = {"/usr/bin/../share/lumora/GL/GouraudBasic.vert",
                                             "/usr/bin/../share/lumora/Resource/White.png"};
    std::set<std::string> both = installed;
    both.insert({"./GL/GouraudBasic.vert", "./Resource/White.png"});
    const struct {
        const char* name;
        std::set<std::string> files;
        std::string folder;
    } cases[] = {
        {"the source folder", both, ""},
        {"installed, started elsewhere", installed, "/usr/bin/../share/lumora"},
        {"neither: stays, as before", {}, ""},
        {"a working folder with half the data", {"./GL/GouraudBasic.vert"}, ""},
        {"an installation with half the data", {"/usr/bin/../share/lumora/GL/GouraudBasic.vert"}, ""},
    };
    // The working folder is "." and the program's folder is "/usr/bin". The installed data folder
    // is chosen only when both marker files exist there and not both in the working folder. An
    // empty answer keeps the working folder, even when neither place holds the data.
    for (const auto& c : cases)
        EXPECT_EQ(DataFolderFor(".", "/usr/bin", existing(c.files)), c.folder) << c.name;
}

TEST(CommandLineArguments, WhetherASaveCanBeWritten)
{
    const TempFolder folder("writable");
    const std::string file = folder.Write("a.frag", "void main() {}\n");
    EXPECT_TRUE(CanWriteFile(file));
    // A file that does not exist yet counts as writable when its folder exists; a missing folder
    // makes the answer false.
    EXPECT_TRUE(CanWriteFile(folder.Path("new.frag")));
    EXPECT_FALSE(CanWriteFile(folder.Path("missing/new.frag")));
    // A read-only setting of the kernel, and its folder, refuse even the superuser, who may
    // write anywhere else (the tests may run as root).
    EXPECT_FALSE(CanWriteFile("/proc/sys/kernel/ostype"));
    EXPECT_FALSE(CanWriteFile("/proc/sys/kernel/lumora.frag"));
}

}  // namespace
