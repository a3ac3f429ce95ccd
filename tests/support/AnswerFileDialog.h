#pragma once
// Answers the shared file dialog under wxTEST_DIALOG with a path (an empty one cancels), and
// keeps what the command set it up with.

#include <utility>

#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/testing.h>

#include "app/ui/FileDialogEX.h"

// Answers a chooser shown under wxTEST_DIALOG with path, or cancels it for an empty one.
inline int AnswerWithPath(wxFileDialog* dialog, const wxString& path)
{
    if (path.empty())
        return wxID_CANCEL;
    // GTK's file chooser takes a new path asynchronously: let it settle before answering.
    dialog->SetPath(path);
    for (int i = 0; i < 400 && ChosenPath(*dialog) != path; ++i)
        wxEventLoopBase::GetActive()->DispatchTimeout(5);
    return wxID_OK;
}

class AnswerFileDialog : public wxExpectModalBase<wxFileDialog, AnswerFileDialog> {
public:
    // start, when given, receives the folder and the file name the dialog was opened with.
    explicit AnswerFileDialog(const wxString& path, wxString* wildcard = nullptr, long* style = nullptr,
                              wxString* message = nullptr, std::pair<wxString, wxString>* start = nullptr)
        : m_path(path), m_wildcard(wildcard), m_style(style), m_message(message), m_start(start)
    {
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        if (m_wildcard)
            *m_wildcard = dialog->GetWildcard();
        if (m_style)
            *m_style = dialog->GetWindowStyle();
        if (m_message)
            *m_message = dialog->GetMessage();
        if (m_start)
            *m_start = {dialog->GetDirectory(), dialog->GetFilename()};
        return AnswerWithPath(dialog, m_path);
    }

private:
    wxString m_path;
    wxString* m_wildcard;
    long* m_style;
    wxString* m_message;
    std::pair<wxString, wxString>* m_start;
};
