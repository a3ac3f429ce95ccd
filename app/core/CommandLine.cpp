/*
 * Parses the arguments, supplies the usage text, classifies files by extension and picks the data
 * folder, all without a window. ParseCommandLine sorts every word into flags, files or an error in
 * one pass. CommandLineFileKindOf goes by LowerExtensionOf and falls back on ModelKindOfFile for
 * models. DataFolderFor checks every kDataFiles entry, first in the working folder, then in the
 * installed share folder.
 */
#include "app/core/CommandLine.h"

#include <algorithm>
#include <cctype>

#include "model/core/ModelFile.h"

namespace {

std::string LowerExtensionOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder name. So "dir.d/file" has no extension,
    // while "a/b.VERT" gives "vert".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string extension = path.substr(dot + 1);
    // Each char goes through unsigned char, so tolower never receives a negative value from a byte
    // above 127.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

// Files the data folder must hold: the default shaders and the pictures of the tools.
const char* const kDataFiles[] = {"GL/GouraudBasic.vert", "Resource/White.png"};

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    CommandLine line;
    bool options = true;
    for (const std::string& arg : args) {
        // Once "--" is seen, options stays false, so a later "--help" or "-x" is taken as a file.
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "--help" || arg == "-h")) {
            line.help = true;
        } else if (options && arg == "--version") {
            line.version = true;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            if (line.error.empty())
                line.error = "unknown option " + arg;
        } else {
            line.files.push_back(arg);
        }
    }
    return line;
}

std::string UsageText()
{
    return "Usage: lumora [OPTION...] [FILE...]\n"
           "A workbench for GLSL shaders: three stage editors and a view that draws through them.\n"
           "\n"
           "Each FILE is opened after start-up, by its extension:\n"
           "  .vert .geom .frag    the shader script of that base name, as File > Open does\n"
           "  .obj .pov .inc .ply .stl .gltf .glb\n"
           "                       a model, as Object > open does\n"
           "  .png .jpg .jpeg .bmp .tif .tiff\n"
           "                       an image, into texture slot 0\n"
           "  .lumora .json        a script of several passes, or a shader exported\n"
           "                       from the gallery\n"
           "A file that cannot be opened is reported in the error window.\n"
           "\n"
           "Options:\n"
           "  -h, --help           print this help and exit\n"
           "      --version        print the version and exit\n"
           "      --               every word after it is a file\n";
}

CommandLineFileKind CommandLineFileKindOf(const std::string& path)
{
    const std::string extension = LowerExtensionOf(path);
    if (extension == "vert" || extension == "geom" || extension == "frag")
        return CommandLineFileKind::Stage;
    if (extension == "lumora" || extension == "json")
        return CommandLineFileKind::Project;
    for (const char* image : {"png", "jpg", "jpeg", "bmp", "tif", "tiff"})
        if (extension == image)
            return CommandLineFileKind::Image;
    // The model checks come last, so a stage, project or image extension never reaches
    // ModelKindOfFile. An "inc" file is a model without asking it.
    if (extension == "inc" || ModelKindOfFile(path) != ModelKind::None)
        return CommandLineFileKind::Model;
    return CommandLineFileKind::Unknown;
}

std::string DataFolderFor(const std::string& workingFolder, const std::string& exeFolder,
                          const std::function<bool(const std::string&)>& exists)
{
    const auto holdsData = [&exists](const std::string& folder) {
        return std::all_of(std::begin(kDataFiles), std::end(kDataFiles),
                           [&](const char* file) { return exists(folder + "/" + file); });
    };
    // An empty result means stay in the working folder. It is also what comes back when neither
    // folder holds every file in kDataFiles.
    if (holdsData(workingFolder))
        return {};
    const std::string installed = exeFolder + "/../share/lumora";
    return holdsData(installed) ? installed : std::string();
}
