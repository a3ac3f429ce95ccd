#pragma once
// The window program's command line, and where it finds its data, as plain functions: no
// window, no display, so --help and --version answer without either.

#include <functional>
#include <string>
#include <vector>

// Shown in the title and by --version: the version in the top-level CMakeLists.txt's
// project(), which the package and the manual pages take too.
inline constexpr const char* kLumoraVersion = LUMORA_VERSION;

struct CommandLine {
    bool help = false;
    bool version = false;
    std::vector<std::string> files;  // in the order given
    std::string error;               // a word the program does not take; empty when all was understood
};

// args without the program's name. "--" ends the options: every word after it is a file.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
// What --help prints.
std::string UsageText();

// What a file given on the command line is opened as, by its extension (a file without a
// model's extension whose text declares a mesh2 is a model too).
enum class CommandLineFileKind { Stage, Model, Image, Project, Unknown };
CommandLineFileKind CommandLineFileKindOf(const std::string& path);

// The folder the program should work in to find its data (GL/, Resource/): none (stay) when
// the working folder has them, as in the source folder; else the installed data beside the
// executable, exeFolder/../share/lumora, when that has them; else none. exists says whether a
// path (a file) exists.
std::string DataFolderFor(const std::string& workingFolder, const std::string& exeFolder,
                          const std::function<bool(const std::string&)>& exists);
