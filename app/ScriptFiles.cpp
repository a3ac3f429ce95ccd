/*
 * Helpers for stage files. They map an extension to a stage index, build the dialog filter and the
 * window title, and turn editor text into file bytes. ReplaceFileAtomically writes those bytes
 * into a temporary file through WriteAll, sets its mode and renames it over the target.
 */
#include "app/ScriptFiles.h"

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>

#include "render/ShaderText.h"

int StageOfPath(const wxString& path, const wxString (&extensions)[3])
{
    const wxString extension = wxFileName(path).GetExt();
    // GetExt gives the extension without its dot. With extensions {"vert", "geom", "frag"}, the
    // path "a.vert" yields "vert" and stage 0.
    for (int stage = 0; stage < 3; ++stage) {
        if (extension == extensions[stage])
            return stage;
    }
    return -1;
}

ScriptFilter FilterFor(const wxString& eventString, const wxString (&extensions)[3])
{
    static const char* const kStageNames[3] = {"Vertex Shader", "Geometry Shader", "Fragment Shader"};
    ScriptFilter filter{"Shader (*.vert, *.geom, *.frag)|*.vert;*.geom;*.frag", -1};
    for (int stage = 0; stage < 3; ++stage) {
        if (eventString == extensions[stage]) {
            filter.wildcard = wxString(kStageNames[stage]) + " (*." + extensions[stage] + ")|*." + extensions[stage];
            filter.stage = stage;
        }
    }
    return filter;
}

std::string StageFileBytes(const wxString& text)
{
    wxString content = text;
    content.Trim(true);
    // Trimming comes first, so a text ending in "x\n\n  " is cut back to "x" and then gets exactly
    // one CR LF.
    content.Replace("\r\n", "\n");
    content += "\r\n";
    const wxCharBuffer bytes = ShaderSourceBytes(content);
    return std::string(bytes.data(), bytes.length());
}

wxString TitleFor(const wxString (&paths)[3])
{
    // Only the vertex and fragment paths decide here; a geometry path alone still gives the plain
    // versioned title.
    if (paths[0].empty() && paths[2].empty())
        return "Lumora ver 1.02";
    wxString title = "Lumora";
    for (const wxString& path : paths)
        title += " - " + (path.empty() ? wxString() : wxFileName(path).GetFullName());
    return title;
}

namespace {

bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool ReplaceFileAtomically(const wxString& path, const std::string& bytes)
{
    const wxFileName name(path);
    const wxString folder = name.GetPath().empty() ? wxString(".") : name.GetPath();
    // Beside the target, so the rename stays within one file system and is atomic.
    std::string temp = (folder + "/." + name.GetFullName() + ".XXXXXX").fn_str().data();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Keep the old file's permissions where there is one; a new file gets the usual ones.
    struct stat old {};
    const std::string target = path.fn_str().data();
    // The umask can only be read by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~mask);
    // ok stays on the right, so fchmod and close still run after an earlier failure and the
    // descriptor is closed in every case.
    ok = ::fchmod(fd, mode) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dir = ::open(folder.fn_str().data(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}
