#pragma once
// Unsaved editor texts kept on disk while Lumora runs, so that a crash, a kill or a shader
// that hangs the driver costs at most the last couple of seconds of typing.
//
// Each running Lumora keeps its texts in a folder of its own under the recovery root, and
// holds a lock on that folder for as long as it lives. The lock goes with the process, even
// when it is killed, so a folder whose lock is free was left by a run that did not end
// cleanly: a leftover, to be offered at the next start.

#include <ctime>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>

// $XDG_STATE_HOME/lumora/recovery, or ~/.local/state/lumora/recovery where XDG_STATE_HOME is
// unset, empty or not an absolute path (as the XDG rules say). Empty when neither is usable.
wxString RecoveryRoot(const wxString& stateHome, const wxString& home);
// The same from the environment.
wxString RecoveryRoot();

// One stage's unsaved text and the stage file it belongs to (empty for none yet), with the
// encoding that file is saved in.
struct RecoveredStage {
    wxString text;
    wxString path;
    wxString encoding;
};

// How a stage's recovery file holds a RecoveredStage, and back. Parsing refuses anything
// that is not such a file.
std::string RecoveryFileBytes(const RecoveredStage& stage);
bool ParseRecoveryFile(const std::string& bytes, RecoveredStage& stage);

// The folder of this process: made on creation, locked while the object lives. Files are
// named after the stages ("vert", "geom", "frag").
class RecoveryFolder {
public:
    // A new, locked folder under root (made with its parents, private to the user); null
    // when it cannot be made.
    static std::unique_ptr<RecoveryFolder> Create(const wxString& root);
    // Releases the lock and keeps the files: a run that did not end by the user's choice
    // leaves them for the next start.
    ~RecoveryFolder();
    RecoveryFolder(const RecoveryFolder&) = delete;
    RecoveryFolder& operator=(const RecoveryFolder&) = delete;

    // Replaces the stage's file as saves do, the old one whole until the new one is complete,
    // but without waiting for the disk (see Flushed::ToSystem). False when it could not be
    // written.
    bool Write(const wxString& stageName, const RecoveredStage& stage);
    // The same with the file's bytes made already (RecoveryFileBytes).
    bool WriteBytes(const wxString& stageName, const std::string& fileBytes);
    void Remove(const wxString& stageName);
    // Deletes the folder and everything in it: the run ends as the user chose.
    void RemoveAll();
    const wxString& Path() const { return m_path; }

private:
    RecoveryFolder(const wxString& path, int lockFd) : m_path(path), m_lockFd(lockFd) {}

    wxString m_path;
    int m_lockFd;
};

// A folder left by a run that did not end cleanly, locked by this process while the object
// lives, so that two starting runs never both take it.
class Leftover {
public:
    Leftover(Leftover&& other) noexcept;
    Leftover& operator=(Leftover&& other) noexcept;
    Leftover(const Leftover&) = delete;
    Leftover& operator=(const Leftover&) = delete;
    ~Leftover();

    // A document (numbered as the names it was claimed with) has a text only when the
    // folder held a readable file for it.
    bool Has(size_t document) const { return document < m_present.size() && m_present[document]; }
    const RecoveredStage& Stage(size_t document) const { return m_stages[document]; }
    bool Empty() const;
    // When the newest of its texts was written.
    std::time_t WrittenAt() const { return m_writtenAt; }
    const wxString& Path() const { return m_path; }
    // Deletes the folder and its files.
    void Discard();

private:
    friend std::vector<Leftover> ClaimLeftovers(const wxString&, const std::vector<wxString>&);
    Leftover(const wxString& path, int lockFd) : m_path(path), m_lockFd(lockFd) {}

    wxString m_path;
    int m_lockFd = -1;
    std::vector<RecoveredStage> m_stages;
    std::vector<bool> m_present;
    std::time_t m_writtenAt = 0;
};

// The leftover folders under root, newest first, each locked by the returned object.
// Folders of running processes are passed over; so are folders still being made.
// names: the file name of each document, as the run that left them kept them.
std::vector<Leftover> ClaimLeftovers(const wxString& root, const std::vector<wxString>& names);
inline std::vector<Leftover> ClaimLeftovers(const wxString& root, const wxString (&stageNames)[3])
{
    return ClaimLeftovers(root, std::vector<wxString>(std::begin(stageNames), std::end(stageNames)));
}
