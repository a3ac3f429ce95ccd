/*
 * Wraps one wxFileDialog that is made at the first call to Dialog and reused after that. Every
 * other method reaches it through Dialog, so callers never check whether it exists yet. The
 * destructor destroys the dialog only when it was made.
 */
#include "app/FileDialogEX.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

FileDialogEX::FileDialogEX(wxWindow* parent) : m_parent(parent) {}

FileDialogEX::~FileDialogEX()
{
    if (m_dialog)
        m_dialog->Destroy();
}

wxFileDialog* FileDialogEX::Dialog()
{
    if (!m_dialog)
        m_dialog = new wxFileDialog(m_parent, "FileDialogEX", wxEmptyString, wxEmptyString, "*.*", wxFD_OPEN,
                                    wxDefaultPosition, wxDefaultSize, "filedlg");
    return m_dialog;
}

void FileDialogEX::SetStartLocation(const wxString& directory, const wxString& fileName)
{
    if (!directory.empty())
        Dialog()->SetDirectory(directory);
    if (!fileName.empty())
        Dialog()->SetFilename(fileName);
}

int FileDialogEX::ShowModal()
{
    if (m_showing)
        return 0;
    m_showing = true;
    const int result = Dialog()->ShowModal();
    m_showing = false;
    m_dialog->SetWildcard("*");
    m_dialog->SetWindowStyle(wxFD_OPEN);
    return result;
}

wxString ChosenPath(const wxFileDialog& dialog)
{
    const wxString path = dialog.GetPath();
    // A non-empty path is used as it is. With no file name either, there is nothing to rebuild
    // from, so the empty path is returned.
    if (!path.empty() || dialog.GetFilename().empty())
        return path;
    return wxFileName(dialog.GetDirectory(), dialog.GetFilename()).GetFullPath();
}

wxString FileDialogEX::GetPath()
{
    return ChosenPath(*Dialog());
}
