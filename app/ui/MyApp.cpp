#include "app/ui/MyApp.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <wx/filefn.h>
#include <wx/filename.h>

#include "app/core/CommandLine.h"

wxIMPLEMENT_APP_NO_MAIN(MyApp);

namespace {

std::vector<wxString> g_files;
wxString g_launchFolder;  // set when the program moved into its installed data folder

std::string ExecutableFolder(const char* argv0)
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    const std::string executable = length > 0 ? std::string(path, size_t(length)) : std::string(argv0);
    const size_t slash = executable.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : executable.substr(0, slash);
}

}  // namespace

bool MyApp::OnInit()
{
    StartupOptions options;
    options.files = g_files;
    options.launchFolder = g_launchFolder;
    m_started = StartLumora(options);
    return true;
}

int main(int argc, char** argv)
{
    const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!line.error.empty()) {
        std::fprintf(stderr, "lumora: %s\n\n%s", line.error.c_str(), UsageText().c_str());
        return 2;
    }
    if (line.help || line.version) {
        std::fputs(line.help ? UsageText().c_str() : ("lumora " + std::string(kLumoraVersion) + "\n").c_str(), stdout);
        return 0;
    }
    // Files are named from where the user stands, before the program moves to its data.
    for (const std::string& file : line.files)
        g_files.push_back(wxFileName(wxString::FromUTF8(file)).GetAbsolutePath());
    // The data files are looked for in the working folder, as they always were; an installed
    // program started anywhere else works in its data folder instead.
    const std::string data = DataFolderFor(".", ExecutableFolder(argv[0]),
                                           [](const std::string& path) { return access(path.c_str(), R_OK) == 0; });
    if (!data.empty()) {
        g_launchFolder = wxGetCwd();
        if (chdir(data.c_str()) != 0)
            std::perror(("lumora: " + data).c_str());
    }
    return wxEntry(argc, argv);
}
