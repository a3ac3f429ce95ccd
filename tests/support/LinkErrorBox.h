#pragma once
// The box a failed link of a build the user asked for opens, answered under wxTEST_DIALOG:
// captioned "!!", it says the link failed and offers only OK. wxTEST_DIALOG fails the test
// when no box opens.

#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

class ExpectLinkErrorBox : public wxExpectModalBase<wxMessageDialog, ExpectLinkErrorBox> {
protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetCaption(), "!!");
        EXPECT_EQ(dialog->GetMessage(), "Linking error in Link\n");
        EXPECT_EQ(dialog->GetMessageDialogStyle() & (wxYES_NO | wxCANCEL), 0) << "only OK";
        return wxID_OK;
    }
};
