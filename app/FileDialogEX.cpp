#include "app/FileDialogEX.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

FileDialogEX::FileDialogEX(wxWindow* parent)
    : m_dialog(new wxFileDialog(parent, "FileDialogEX", wxEmptyString, wxEmptyString, "*.*", wxFD_OPEN,
                                wxDefaultPosition, wxDefaultSize, "filedlg"))
{
}

FileDialogEX::~FileDialogEX()
{
    m_dialog->Destroy();
}

void FileDialogEX::SetStartLocation(const wxString& directory, const wxString& fileName)
{
    if (!directory.empty())
        m_dialog->SetDirectory(directory);
    if (!fileName.empty())
        m_dialog->SetFilename(fileName);
}

int FileDialogEX::ShowModal()
{
    if (m_showing)
        return 0;
    m_showing = true;
    const int result = m_dialog->ShowModal();
    m_showing = false;
    m_dialog->SetWildcard("*");
    m_dialog->SetWindowStyle(wxFD_OPEN);
    return result;
}

wxString ChosenPath(const wxFileDialog& dialog)
{
    const wxString path = dialog.GetPath();
    if (!path.empty() || dialog.GetFilename().empty())
        return path;
    return wxFileName(dialog.GetDirectory(), dialog.GetFilename()).GetFullPath();
}

wxString FileDialogEX::GetPath() const
{
    return ChosenPath(*m_dialog);
}
