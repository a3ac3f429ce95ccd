#pragma once
// The main window's one file dialog. It refuses to open while it is already open (posted
// commands can run inside its modal loop). The toolkit's dialog is made for each use, in the
// mode the command asks for (GTK fixes a chooser's open or save mode when it is made, so a
// restyled open chooser would save without a name field and without asking before it
// overwrites), and destroyed after it: GTK's chooser keeps a timer waking the idle program
// for as long as it exists, and making it costs a tenth of the start-up. The folder of the
// last use carries over to the next, and its file name to the next save, never to an open.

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

    // The mode of the next show: wxFD_OPEN (the default again after every show) or wxFD_SAVE
    // with its flags. Call before Dialog() for that show.
    void SetMode(long style);
    // Applies each non-empty value; an empty one keeps what the dialog had.
    void SetStartLocation(const wxString& directory, const wxString& fileName);
    // 0 without showing anything while the dialog is already showing; otherwise the dialog's
    // result (wxID_OK when a file was chosen).
    int ShowModal();
    // The path chosen at the last show.
    wxString GetPath() const { return m_path; }
    // The dialog of the next show, made on demand: commands set its message and wildcard.
    wxFileDialog* Dialog();
    bool HasDialog() const { return m_dialog != nullptr; }

private:
    void DestroyDialog();

    wxWindow* m_parent;
    wxFileDialog* m_dialog = nullptr;
    long m_style;
    wxString m_directory;
    wxString m_fileName;
    wxString m_wildcard = "*.*";
    wxString m_path;
    bool m_showing = false;
};
