#pragma once
// Answers a message box under wxTEST_DIALOG and keeps what it said and offered.

#include <wx/msgdlg.h>
#include <wx/testing.h>

struct MessageBoxSeen {
    wxString title;
    wxString message;
    wxString extended;
    wxString yes, no, cancel;  // the button labels
};

class AnswerMessageBox : public wxExpectModalBase<wxMessageDialog, AnswerMessageBox> {
public:
    explicit AnswerMessageBox(int answer, MessageBoxSeen* seen = nullptr) : m_answer(answer), m_seen(seen) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        if (m_seen)
            *m_seen = {dialog->GetTitle(),    dialog->GetMessage(), dialog->GetExtendedMessage(),
                       dialog->GetYesLabel(), dialog->GetNoLabel(), dialog->GetCancelLabel()};
        return m_answer;
    }

private:
    int m_answer;
    MessageBoxSeen* m_seen;
};
