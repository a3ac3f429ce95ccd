#include "app/FileDialogEX.h"

#include <wx/filedlg.h>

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

wxString FileDialogEX::GetPath() const
{
    return m_dialog->GetPath();
}
