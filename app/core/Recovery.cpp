/*
 * Keeps each run's unsaved stage texts in a locked folder under the recovery root, and claims the
 * folders of runs that ended without cleaning up. Create makes a hidden temporary folder, takes an
 * flock on its lock file, then renames it to a run- name and keeps the descriptor open.
 * ClaimLeftovers locks each run- folder it can, parses every stage file with ParseRecoveryFile and
 * sorts the results newest first. A file holds a header line, an encoding line, a path counted in
 * bytes, then UTF-8 text to its end.
 */
#include "app/core/Recovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "app/core/ScriptFiles.h"
#include "app/core/UserFolders.h"
#include "render/core/ShaderText.h"

namespace {

// Writing and parsing both start from this exact line, so any file without it is refused.
constexpr const char* kHeader = "Lumora recovery 1\n";
constexpr const char* kLockName = "lock";
constexpr const char* kRunPrefix = "run-";
// A folder is made under this prefix and renamed to a run name only once it is locked, so
// no other start can take it for a leftover in between.
constexpr const char* kMakingPrefix = ".making-";

std::string Native(const wxString& path)
{
    return std::string(path.fn_str().data());
}

wxString FromNative(const std::string& path)
{
    return wxString(path.c_str(), *wxConvFileName);
}

std::string StageFile(const wxString& folder, const wxString& stageName)
{
    return Native(folder) + "/" + Native(stageName);
}

bool MakeFolders(const std::string& path)
{
    // The search starts at index 1 to skip a leading slash, so "/a/b" makes "/a" and then "/a/b".
    // EEXIST is accepted so existing parents pass, and the last pass, with npos, takes the whole
    // path.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

// Opens and locks the folder's lock file without waiting; -1 when another process holds it
// (or the folder has none).
int LockFolder(const std::string& folder, bool create)
{
    const std::string lockPath = folder + "/" + kLockName;
    // O_CREAT is set only when creating, so claiming a folder without a lock file fails instead of
    // making one. O_CLOEXEC keeps the descriptor out of programs this process executes.
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void RemoveFolder(const std::string& folder)
{
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            // Only the folder's direct entries are unlinked, so rmdir below fails and leaves the
            // folder if it holds a subfolder.
            if (name != "." && name != "..")
                ::unlink((folder + "/" + name).c_str());
        }
        ::closedir(dir);
    }
    ::rmdir(folder.c_str());
}

bool ReadLine(const std::string& bytes, size_t& at, std::string& line)
{
    const size_t end = bytes.find('\n', at);
    if (end == std::string::npos)
        return false;
    line = bytes.substr(at, end - at);
    at = end + 1;
    return true;
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

wxString RecoveryRoot(const wxString& stateHome, const wxString& home)
{
    const wxString state = XdgFolder(stateHome, home, ".local/state");
    return state.empty() ? wxString() : state + "/lumora/recovery";
}

wxString RecoveryRoot()
{
    const wxString state = XdgFolder("XDG_STATE_HOME", ".local/state");
    return state.empty() ? wxString() : state + "/lumora/recovery";
}

std::string RecoveryFileBytes(const RecoveredStage& stage)
{
    // utf8_str buffers carry byte lengths, so the path length written below counts bytes, not
    // characters.
    const wxScopedCharBuffer path = stage.path.utf8_str();
    const wxScopedCharBuffer text = stage.text.utf8_str();
    std::string bytes = kHeader;
    bytes += "encoding " + std::string(stage.encoding.utf8_str()) + "\n";
    // The path by its length, so that no character a file name may hold can end it.
    bytes += "path " + std::to_string(path.length()) + "\n";
    bytes.append(path.data(), path.length());
    bytes += "\n";
    bytes.append(text.data(), text.length());
    return bytes;
}

bool ParseRecoveryFile(const std::string& bytes, RecoveredStage& stage)
{
    if (!StartsWith(bytes, kHeader))
        return false;
    size_t at = std::char_traits<char>::length(kHeader);
    std::string line;
    if (!ReadLine(bytes, at, line) || !StartsWith(line, "encoding "))
        return false;
    const std::string encoding = line.substr(9);
    // The length must be 1 to 9 digits with nothing else. That way stoul only ever gets a
    // non-empty digit string that fits in an unsigned long.
    if (!ReadLine(bytes, at, line) || !StartsWith(line, "path ") || line.size() == 5 || line.size() > 14 ||
        line.find_first_not_of("0123456789", 5) != std::string::npos)
        return false;
    const size_t pathLength = std::stoul(line.substr(5));
    // Suppose the bytes after the path line are "abc\nhello" and the length is 3: the path is
    // "abc" and the text is "hello". A length that reaches the end of the bytes is refused, since
    // no newline could follow it.
    if (pathLength >= bytes.size() - at || bytes[at + pathLength] != '\n')
        return false;
    const std::string path = bytes.substr(at, pathLength);
    const std::string text = bytes.substr(at + pathLength + 1);
    // Written as UTF-8 by this program; anything else is not one of its files.
    const wxString decoded = wxString::FromUTF8(text.data(), text.size());
    // FromUTF8 returns an empty string for invalid UTF-8. An empty result from non-empty bytes
    // therefore marks text that was not UTF-8.
    if (decoded.empty() && !text.empty())
        return false;
    stage.text = decoded;
    stage.path = wxString::FromUTF8(path.data(), path.size());
    stage.encoding = wxString::FromUTF8(encoding.data(), encoding.size());
    return true;
}

std::unique_ptr<RecoveryFolder> RecoveryFolder::Create(const wxString& root)
{
    const std::string base = Native(root);
    if (base.empty() || !MakeFolders(base))
        return nullptr;
    std::string making = base + "/" + kMakingPrefix + "XXXXXX";
    if (!::mkdtemp(making.data()))
        return nullptr;
    const int fd = LockFolder(making, true);
    if (fd < 0) {
        RemoveFolder(making);
        return nullptr;
    }
    // The run name reuses the six characters mkdtemp put in place of XXXXXX, so ".making-abc123"
    // becomes "run-abc123".
    const std::string running = base + "/" + kRunPrefix + making.substr(making.size() - 6);
    // flock belongs to the open file, so the lock taken above holds across this rename.
    if (::rename(making.c_str(), running.c_str()) != 0) {
        ::close(fd);
        RemoveFolder(making);
        return nullptr;
    }
    return std::unique_ptr<RecoveryFolder>(new RecoveryFolder(FromNative(running), fd));
}

RecoveryFolder::~RecoveryFolder()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

bool RecoveryFolder::Write(const wxString& stageName, const RecoveredStage& stage)
{
    return WriteBytes(stageName, RecoveryFileBytes(stage));
}

bool RecoveryFolder::WriteBytes(const wxString& stageName, const std::string& fileBytes)
{
    // Written before every build and after every pause in the typing: a copy the system holds
    // outlives a crash, a kill or a hung driver, which is what it is for, without a wait for
    // the disk each time.
    return bool(ReplaceFileAtomically(FromNative(StageFile(m_path, stageName)), fileBytes, Flushed::ToSystem));
}

void RecoveryFolder::Remove(const wxString& stageName)
{
    ::unlink(StageFile(m_path, stageName).c_str());
}

void RecoveryFolder::RemoveAll()
{
    // The lock file is deleted too, while m_lockFd stays open until the object is destroyed.
    RemoveFolder(Native(m_path));
}

// The new object starts with m_lockFd at -1 from its member initializer, so the assignment below
// closes nothing.
Leftover::Leftover(Leftover&& other) noexcept
{
    *this = std::move(other);
}

Leftover& Leftover::operator=(Leftover&& other) noexcept
{
    // Any lock this object already holds is closed before it takes the other's. The source is left
    // with no descriptor and no present stages, so its destructor closes nothing and it reports
    // Empty.
    if (this != &other) {
        if (m_lockFd >= 0)
            ::close(m_lockFd);
        m_path = std::move(other.m_path);
        m_lockFd = std::exchange(other.m_lockFd, -1);
        m_stages = std::move(other.m_stages);
        m_present = std::move(other.m_present);
        other.m_present.clear();
        m_writtenAt = other.m_writtenAt;
    }
    return *this;
}

Leftover::~Leftover()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

void Leftover::Discard()
{
    RemoveFolder(Native(m_path));
    // The flags keep their count but all turn false, so Empty becomes true and Has refuses every
    // index, while m_stages still holds the texts.
    m_present.assign(m_present.size(), false);
}

bool Leftover::Empty() const
{
    return std::none_of(m_present.begin(), m_present.end(), [](bool present) { return present; });
}

std::vector<Leftover> ClaimLeftovers(const wxString& root, const std::vector<wxString>& stageNames)
{
    std::vector<Leftover> found;
    const std::string base = Native(root);
    DIR* dir = base.empty() ? nullptr : ::opendir(base.c_str());
    // A missing or empty root yields no leftovers rather than an error.
    if (!dir)
        return found;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!StartsWith(name, kRunPrefix))
            continue;
        const std::string folder = base + "/" + name;
        const int fd = LockFolder(folder, false);
        if (fd < 0)
            continue;  // a running Lumora's, or not one of ours
        Leftover leftover(FromNative(folder), fd);
        leftover.m_stages.resize(stageNames.size());
        leftover.m_present.assign(stageNames.size(), false);
        for (size_t stage = 0; stage < stageNames.size(); ++stage) {
            const std::string file = StageFile(leftover.m_path, stageNames[stage]);
            std::string bytes;
            struct stat info {};
            // stat runs first to get the modification time. A missing or unreadable file leaves
            // that stage absent.
            if (::stat(file.c_str(), &info) != 0 || !ReadFileBytes(FromNative(file), bytes))
                continue;
            // A file that fails to parse counts as absent and leaves m_writtenAt alone. A folder
            // with no valid file is still returned, with WrittenAt 0.
            leftover.m_present[stage] = ParseRecoveryFile(bytes, leftover.m_stages[stage]);
            if (leftover.m_present[stage])
                leftover.m_writtenAt = std::max(leftover.m_writtenAt, info.st_mtime);
        }
        found.push_back(std::move(leftover));
    }
    ::closedir(dir);
    std::stable_sort(found.begin(), found.end(),
                     [](const Leftover& a, const Leftover& b) { return a.WrittenAt() > b.WrittenAt(); });
    return found;
}
