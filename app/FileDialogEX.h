#pragma once
// The main window's one reusable file dialog. It refuses to open while it is already open
// (posted commands can run inside its modal loop), and after every use it returns to the
// open style with a plain wildcard, so no command inherits another's save style. The toolkit's
// dialog is made at its first use: GTK's chooser costs a tenth of the start-up and keeps a
// timer waking the idle program.

#include <wx/string.h>

class wxFileDialog;
class wxWindow;

// The path a file dialog answered with. GTK's chooser reports no path for a save dialog it
// never realized, while its directory and file name are already known: use those then.
wxString ChosenPath(const wxFileDialog& dialog);

class FileDialogEX {
public:
    explicit FileDialogEX(wxWindow* parent);
    ~FileDialogEX();

    // Applies each non-empty value; an empty one keeps what the dialog had.
    void SetStartLocation(const wxString& directory, const wxString& fileName);
    // 0 without showing anything while the dialog is already showing; otherwise the dialog's
    // result (wxID_OK when a file was chosen).
    int ShowModal();
    wxString GetPath();
    wxFileDialog* Dialog();

private:
    wxWindow* m_parent;
    wxFileDialog* m_dialog = nullptr;
    bool m_showing = false;
};
