#pragma once
// What Lumora knows of each document's file besides its name and the editor's text: the
// encoding it is written back in, the text Lumora last read or wrote there, and what the file
// watcher last found in it. From these come the decisions that keep a user's work: whether a
// save must ask before it replaces a file another program changed, what such a change means
// for an editor, and how a save of several documents goes. No window is needed: the editors'
// texts and modified flags come in as arguments.
//
// Any number of documents: the three stages today, each a document of its own.

#include <cstddef>
#include <functional>
#include <vector>

#include <wx/string.h>

struct DecodedText;

struct DocumentFile {
    // The encoding the file was read in and is written back in; empty for the locale's rule.
    wxString encoding;
    // The file whose text Lumora last read or wrote, and that text.
    wxString diskPath;
    wxString diskText;
    // What the file watcher last found in the file. Kept apart from diskText: a change the
    // user was told of (and kept their edits over) must still be asked about at the next save.
    wxString seenText;
};

// What a change another program made to a document's file means for its editor.
enum class FileNews {
    None,       // nothing new: Lumora's own save, a touch, a change already reported
    Reload,     // the editor holds no edits: it shows the file's text
    KeepEdits,  // the editor holds edits: they stay, and the user is told once
};

// How a save of some documents goes. With no document named by a file yet, one chooser names
// the whole script; otherwise each document goes to its own file, or through a chooser of its
// own where it has no file or its file cannot be written (an installed default).
struct SaveStep {
    size_t document = 0;
    bool choose = false;  // through a chooser, not to the file it has
};
struct SavePlan {
    bool wholeScript = false;
    std::vector<SaveStep> steps;  // in the documents' order
};

SavePlan PlanSave(const std::vector<bool>& chosen, const std::vector<wxString>& paths,
                  const std::function<bool(const wxString&)>& writable);

class StageDocuments {
public:
    explicit StageDocuments(size_t count) : m_files(count) {}

    size_t Count() const { return m_files.size(); }
    const DocumentFile& File(size_t document) const { return m_files[document]; }

    // The file at path holds text, in encoding, as Lumora has just read or written it.
    void Synced(size_t document, const wxString& path, const wxString& text, const wxString& encoding);
    // The encoding a later save uses, where the text came from elsewhere (a new script, a
    // recovered text): the file's last known text stays what a save compares with.
    void SetEncoding(size_t document, const wxString& encoding) { m_files[document].encoding = encoding; }

    // Whether a save of the document over path must ask first: path is the file whose text
    // Lumora holds, and onDisk (its content now; null where it is missing or unreadable) is
    // no longer that text. Any other file was asked about by the chooser, and a file that is
    // gone is simply written again.
    bool MustAskBeforeReplacing(size_t document, const wxString& path, const DecodedText* onDisk) const;

    // The file watcher found found in the document's file; edited says the editor holds
    // unsaved edits. A change reported as KeepEdits is not reported again.
    FileNews Changed(size_t document, const DecodedText& found, bool edited);

private:
    std::vector<DocumentFile> m_files;
};
