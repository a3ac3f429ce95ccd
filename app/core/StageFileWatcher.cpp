/*
 * Watches the folders of the documents' files and turns bursts of file system events into single
 * reports. Each event marks the documents whose files it names as pending and restarts a short
 * one-shot timer. When the timer fires, the pending indexes go to the callback and are cleared.
 * Update must be called again whenever the paths change, and it only acts while an event loop is
 * active.
 */
#include "app/core/StageFileWatcher.h"

#include <algorithm>

#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/fswatcher.h>

namespace {

// A program writing a file sends several change events; they are taken together.
constexpr int kSettleMs = 150;

wxFileName AbsoluteFile(const wxString& path)
{
    wxFileName file(path);
    file.MakeAbsolute();
    return file;
}

}  // namespace

wxArrayString FoldersToWatch(const std::vector<wxString>& paths)
{
    wxArrayString folders;
    for (const wxString& path : paths) {
        if (path.empty())
            continue;
        const wxString folder = AbsoluteFile(path).GetPath();
        // A file whose folder does not exist yet gets no watch until Update is called again after
        // the folder appears.
        if (folders.Index(folder) == wxNOT_FOUND && wxDirExists(folder))
            folders.push_back(folder);
    }
    return folders;
}

std::vector<size_t> FilesNamedBy(const std::vector<wxString>& paths, const wxString& eventPath, const wxString& newPath,
                                 bool rename)
{
    std::vector<size_t> named;
    for (size_t index = 0; index < paths.size(); ++index) {
        if (paths[index].empty())
            continue;
        const wxFileName file = AbsoluteFile(paths[index]);
        // The whole event path is compared, so an event on any other file in a watched folder
        // names no document.
        if (file == eventPath || (rename && file == newPath))
            named.push_back(index);
    }
    return named;
}

StageFileWatcher::StageFileWatcher(std::function<std::vector<wxString>()> paths, std::function<bool()> mayReport,
                                   std::function<void(const std::vector<size_t>&)> changed)
    : m_paths(std::move(paths)), m_mayReport(std::move(mayReport)), m_changed(std::move(changed)), m_settle(this)
{
    Bind(wxEVT_FSWATCHER, &StageFileWatcher::OnChange, this);
    Bind(wxEVT_TIMER, &StageFileWatcher::OnSettled, this);
}

StageFileWatcher::~StageFileWatcher() = default;

void StageFileWatcher::Update()
{
    if (!wxEventLoopBase::GetActive())
        return;
    const wxArrayString folders = FoldersToWatch(m_paths());
    // An unchanged folder list leaves the watches as they are, so calling Update often costs only
    // this comparison.
    if (folders == m_folders)
        return;
    if (!m_watcher) {
        m_watcher = std::make_unique<wxFileSystemWatcher>();
        m_watcher->SetOwner(this);
    }
    m_watcher->RemoveAll();
    for (const wxString& folder : folders)
        m_watcher->Add(wxFileName::DirName(folder), wxFSW_EVENT_CREATE | wxFSW_EVENT_MODIFY | wxFSW_EVENT_RENAME);
    m_folders = folders;
}

void StageFileWatcher::OnChange(wxFileSystemWatcherEvent& event)
{
    if (event.IsError())
        return;
    const std::vector<wxString> paths = m_paths();
    // Grown to the current number of paths but never shrunk.
    m_pending.resize(std::max(m_pending.size(), paths.size()));
    for (size_t index : FilesNamedBy(paths, event.GetPath().GetFullPath(), event.GetNewPath().GetFullPath(),
                                     event.GetChangeType() == wxFSW_EVENT_RENAME))
        m_pending[index] = true;
    // Any other event restarts the wait too: the files named before are still being written.
    if (std::find(m_pending.begin(), m_pending.end(), true) != m_pending.end())
        m_settle.StartOnce(kSettleMs);
}

void StageFileWatcher::OnSettled(wxTimerEvent&)
{
    // While reports must wait, the timer is just restarted, so pending flags keep gathering and
    // are reported together once mayReport allows it.
    if (!m_mayReport()) {
        m_settle.StartOnce(kSettleMs);
        return;
    }
    std::vector<size_t> changed;
    for (size_t index = 0; index < m_pending.size(); ++index) {
        if (m_pending[index])
            changed.push_back(index);
    }
    m_pending.assign(m_pending.size(), false);
    if (!changed.empty())
        m_changed(changed);
}
