#include "app/ui/FileDialogEX.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

FileDialogEX::FileDialogEX(wxWindow* parent) : m_parent(parent), m_style(wxFD_OPEN) {}

FileDialogEX::~FileDialogEX()
{
    delete m_dialog;
}

void FileDialogEX::SetMode(long style)
{
    if (m_dialog && style != m_style && !m_showing)
        DestroyDialog();
    m_style = style;
}

wxFileDialog* FileDialogEX::Dialog()
{
    // A name carries into saves only: one proposed by a save and left there by a cancel would
    // select that file in the next open, whatever the open's own filter says.
    if (!m_dialog)
        m_dialog =
            new wxFileDialog(m_parent, "FileDialogEX", m_directory, (m_style & wxFD_SAVE) ? m_fileName : wxString(),
                             m_wildcard, m_style, wxDefaultPosition, wxDefaultSize, "filedlg");
    return m_dialog;
}

// Keeps where the dialog was, for the next one.
void FileDialogEX::DestroyDialog()
{
    m_directory = m_dialog->GetDirectory();
    m_fileName = m_dialog->GetFilename();
    delete m_dialog;
    m_dialog = nullptr;
}

void FileDialogEX::SetStartLocation(const wxString& directory, const wxString& fileName)
{
    if (!directory.empty())
        m_directory = directory;
    if (!fileName.empty())
        m_fileName = fileName;
    if (m_dialog) {
        if (!directory.empty())
            m_dialog->SetDirectory(directory);
        if (!fileName.empty())
            m_dialog->SetFilename(fileName);
    }
}

int FileDialogEX::ShowModal()
{
    if (m_showing)
        return 0;
    m_showing = true;
    const int result = Dialog()->ShowModal();
    m_showing = false;
    m_path = result == wxID_OK ? ChosenPath(*m_dialog) : wxString();
    DestroyDialog();
    m_wildcard = "*";
    m_style = wxFD_OPEN;
    return result;
}

wxString ChosenPath(const wxFileDialog& dialog)
{
    const wxString path = dialog.GetPath();
    if (!path.empty() || dialog.GetFilename().empty())
        return path;
    return wxFileName(dialog.GetDirectory(), dialog.GetFilename()).GetFullPath();
}
