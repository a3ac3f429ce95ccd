#pragma once
// Watches the documents' files for changes other programs make, and reports the documents
// whose files changed once the change has settled (a program writing a file sends several
// events). The folders are watched, not the files: a program that saves by renaming a new
// file over the old one replaces the very file a watch would be attached to.

#include <functional>
#include <memory>
#include <vector>

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/timer.h>

class wxFileSystemWatcherBase;
class wxFileSystemWatcherEvent;

// The folders holding the named files (absolute, each once, in the files' order), of those
// folders that exist; empty paths name no file.
wxArrayString FoldersToWatch(const std::vector<wxString>& paths);
// The indexes of the paths a watcher's event names: its path, or for a rename the new name.
std::vector<size_t> FilesNamedBy(const std::vector<wxString>& paths, const wxString& eventPath, const wxString& newPath,
                                 bool rename);

class StageFileWatcher : public wxEvtHandler {
public:
    // paths: the documents' files as they are now (asked at every event). mayReport: false
    // while a report would come at a bad moment (a dialog is open, a build runs); the report
    // then waits. changed: the report, with the indexes of the documents whose files changed.
    StageFileWatcher(std::function<std::vector<wxString>()> paths, std::function<bool()> mayReport,
                     std::function<void(const std::vector<size_t>&)> changed);
    ~StageFileWatcher() override;

    // Watches the folders of the files paths names now. Needs a running event loop: before
    // one runs it does nothing, and should be called again once it does.
    void Update();
    const wxArrayString& WatchedFolders() const { return m_folders; }

private:
    void OnChange(wxFileSystemWatcherEvent& event);
    void OnSettled(wxTimerEvent& event);

    std::function<std::vector<wxString>()> m_paths;
    std::function<bool()> m_mayReport;
    std::function<void(const std::vector<size_t>&)> m_changed;
    std::unique_ptr<wxFileSystemWatcherBase> m_watcher;
    wxArrayString m_folders;
    std::vector<bool> m_pending;
    wxTimer m_settle;
};
