#pragma once
// The box a failed link of a build the user asked for opens, answered under wxTEST_DIALOG:
// captioned "!!", it says the link failed and offers only OK. wxTEST_DIALOG fails the test
// when no box opens.

#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

class ExpectLinkErrorBox : public wxExpectModalBase<wxMessageDialog, ExpectLinkErrorBox> {
public:
    // firstFailingStage: the header of the message of the first stage that failed to compile
    // ("Compile error in Vertex Shader\n"), which the box then shows with its log below its
    // first line, and no other stage's; empty when every stage compiled, and the box says
    // nothing but its first line.
    explicit ExpectLinkErrorBox(const wxString& firstFailingStage = wxString()) : m_firstFailingStage(firstFailingStage)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetCaption(), "!!");
        const wxString message = dialog->GetMessage();
        const wxString first = "Linking error in Link\n";
        if (m_firstFailingStage.empty()) {
            EXPECT_EQ(message, first);
        } else {
            EXPECT_TRUE(message.StartsWith(first + m_firstFailingStage)) << message;
            EXPECT_GT(message.length(), first.length() + m_firstFailingStage.length())
                << "the log follows: " << message;
            EXPECT_EQ(wxString(message).Replace("Compile error in ", ""), 1u) << "one stage's message: " << message;
        }
        EXPECT_EQ(dialog->GetMessageDialogStyle() & (wxYES_NO | wxCANCEL), 0) << "only OK";
        return wxID_OK;
    }

private:
    wxString m_firstFailingStage;
};
