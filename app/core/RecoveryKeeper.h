#pragma once
// Keeps the documents' unsaved texts in this run's recovery folder (see Recovery.h): written
// a moment after the typing stops and before every build, removed once a document is saved
// or its edits are discarded. The folder is made at the first text that needs it, so a run
// that never holds unsaved text leaves nothing on disk.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>

#include "app/core/Recovery.h"

class wxTimer;

// One document as the keeper sees it: whether its editor holds unsaved edits, and if so what
// a restore would need.
struct UnsavedDocument {
    bool modified = false;
    RecoveredStage stage;
};

class RecoveryKeeper {
public:
    // names: the file name of each document in the folder. due runs when a scheduled keep is
    // due (it should call Keep with the documents as they are then).
    RecoveryKeeper(const wxString& root, std::vector<wxString> names, std::function<void()> due);
    ~RecoveryKeeper();

    // Keep runs a moment from now, unless it runs before that; each call moves the moment.
    // Needs a running event loop.
    void Schedule();
    // Writes the modified documents whose texts changed since they were last kept and removes
    // the files of those no longer modified. False only at the first write that fails: the
    // user is told once, since repeating it at every pause in the typing would help nobody;
    // nothing more is written in this run after that.
    bool Keep(const std::vector<UnsavedDocument>& documents);
    // The run ends as the user chose: the folder goes. Nothing is kept afterwards.
    void RemoveAll();
    // The run ends without the user's choice: the files stay for the next start, and the
    // folder's lock goes.
    void Release();

    // This run's folder, or empty while it needs none.
    wxString Path() const;
    const wxString& Root() const { return m_root; }

private:
    wxString m_root;
    std::vector<wxString> m_names;
    std::function<void()> m_due;
    std::unique_ptr<RecoveryFolder> m_folder;
    bool m_failed = false;
    std::vector<std::string> m_written;  // what each document's file holds; empty for none
    std::unique_ptr<wxTimer> m_timer;    // made at the first Schedule: keeping needs no event loop
};
