/*
 * Plain helpers for stage files: they match extensions to stages, build dialog filters, titles and
 * status text, and turn an editor text into file bytes. ReplaceFileAtomically follows symbolic
 * links to the real target, writes a temporary file beside it, copies the old file's mode and
 * owner onto it, and renames it into place. When no temporary file can be made it falls back to
 * WriteInPlace.
 */
#include "app/core/ScriptFiles.h"

#include <cerrno>
#include <climits>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/log.h>

#include "render/core/ShaderText.h"

int StageOfPath(const wxString& path, const wxString (&extensions)[3])
{
    const wxString extension = wxFileName(path).GetExt();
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

StageBytes StageFileBytes(const wxString& text, const wxString& encoding)
{
    wxString content = text;
    // Trimming first drops trailing spaces and newlines, so the appended CR LF is the only line
    // end at the very end: "a\r\nb\n\n" becomes "a\nb\r\n".
    content.Trim(true);
    content.Replace("\r\n", "\n");
    content += "\r\n";
    StageBytes out{std::string(), encoding};
    // When the text cannot be encoded in the file's encoding, it is encoded again in UTF-8, and
    // out.encoding reports UTF-8 so the caller can record that.
    if (!EncodeText(content, encoding, out.bytes)) {
        out.encoding = kUtf8;
        EncodeText(content, kUtf8, out.bytes);
    }
    return out;
}

wxString TitleFor(const wxString (&paths)[3])
{
    if (paths[0].empty() && paths[2].empty())
        return "Lumora ver 1.02";
    wxString title = "Lumora";
    for (const wxString& path : paths)
        title += " - " + (path.empty() ? wxString() : wxFileName(path).GetFullName());
    return title;
}

wxString EncodingStatus(const wxString (&paths)[3], const wxString (&encodings)[3])
{
    wxString status;
    for (int stage = 0; stage < 3; ++stage) {
        if (paths[stage].empty() || encodings[stage].empty())
            continue;
        if (!status.empty())
            status += "   ";
        status += wxFileName(paths[stage]).GetFullName() + ": " + encodings[stage];
    }
    return status;
}

namespace {

// Loops until every byte is out, because write and pwrite may take fewer bytes than asked; an
// interrupted call is retried. With at >= 0 it writes at that offset through pwrite, so the file
// position does not matter. A zero-byte write is turned into EIO, so errno explains every false
// result.
bool WriteAll(int fd, const std::string& bytes, off_t at = -1)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = at < 0
                              ? ::write(fd, bytes.data() + done, bytes.size() - done)
                              : ::pwrite(fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

FileWrite Failed(int error)
{
    FileWrite result;
    result.reason = wxSysErrorMsgStr(error);
    return result;
}

// The file a path names once every symbolic link on the way is followed, even to a target
// that does not exist yet (a save creates it there).
std::string FollowLinks(std::string path)
{
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        // st_size is the length of the link text; a reported size of 0 falls back to PATH_MAX, and
        // the extra byte leaves room beyond the expected length.
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0)
            return path;
        target.resize(static_cast<size_t>(n));
        // A relative target is taken from the link's folder: a link /a/b/link holding ../c leads
        // to /a/b/../c.
        if (target.front() != '/') {
            const size_t slash = path.rfind('/');
            target = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
        }
        path = target;
    }
    return path;  // a loop: the save fails on it with ELOOP
}

// The fallback where no temporary file can be made: overwrite from the start and cut the
// rest, so a shorter file needs no new disk space.
FileWrite WriteInPlace(const std::string& target, const std::string& bytes, int folderError, bool flush)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return Failed(errno == ENOENT ? folderError : errno);
    int error = 0;
    if (!WriteAll(fd, bytes, 0) || ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 ||
        (flush && ::fsync(fd) != 0))
        error = errno;
    // A close error is kept only when nothing failed before, so the first error is the one
    // reported.
    if (::close(fd) != 0 && !error)
        error = errno;
    if (error)
        return Failed(error);
    FileWrite result;
    result.written = result.inPlace = true;
    return result;
}

}  // namespace

FileWrite ReplaceFileAtomically(const wxString& path, const std::string& bytes, Flushed flushed)
{
    const std::string target = FollowLinks(std::string(path.fn_str().data()));
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    // Beside the target, so the rename stays within one file system and is atomic.
    std::string temp = folder + "/." + base + ".XXXXXX";
    const bool flush = flushed == Flushed::ToDisk;
    // mkstemp replaces the XXXXXX with a unique suffix and creates the file, so afterwards temp
    // holds the real name for the rename or unlink.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return WriteInPlace(target, bytes, errno, flush);
    int error = 0;
    if (!WriteAll(fd, bytes) || (flush && ::fsync(fd) != 0))
        error = errno;
    // Keep the old file's owner and permissions where there is one; a new file gets the
    // usual ones. Only root may give a file away, so a failed chown is no failure.
    struct stat old {};
    // The umask can only be read by setting it, so it is set to 0 and put back at once. It gives
    // the mode a new file would get: 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode_t mode = 0666 & ~mask;
    if (::stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            (void)!::fchown(fd, old.st_uid, old.st_gid);
    }
    if (!error && ::fchmod(fd, mode) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    // After any earlier error the rename is skipped and the temporary file is unlinked, so the
    // target keeps its old content.
    if (!error && ::rename(temp.c_str(), target.c_str()) != 0)
        error = errno;
    if (error) {
        ::unlink(temp.c_str());
        return Failed(error);
    }
    // Make the rename itself durable.
    const int dir = flush ? ::open(folder.c_str(), O_RDONLY | O_DIRECTORY) : -1;
    // A failed fsync of the folder does not make the save fail; with Flushed::ToSystem the folder
    // is never opened.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    FileWrite result;
    result.written = true;
    return result;
}

bool CanWriteFile(const std::string& path)
{
    // access checks the real user and group IDs, while the save itself runs with the effective
    // ones.
    if (access(path.c_str(), F_OK) == 0)
        return access(path.c_str(), W_OK) == 0;
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    return access(folder.c_str(), W_OK) == 0;
}
