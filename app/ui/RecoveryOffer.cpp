/*
 * Builds the recovery question from the leftover's write time and one line per labelled document,
 * then turns the dialog's result into a RecoveryAnswer.
 */
#include "app/ui/RecoveryOffer.h"

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "app/core/Recovery.h"

RecoveryAnswer AskToRestore(wxWindow* parent, const Leftover& leftover, const std::vector<wxString>& labels)
{
    wxString stages;
    // labels is indexed by document, so documents beyond its end are never looked at.
    for (size_t document = 0; document < labels.size(); ++document) {
        if (!leftover.Has(document) || labels[document].empty())
            continue;
        const wxString& path = leftover.Stage(document).path;
        stages += "\n" + labels[document] + ": " + (path.empty() ? _("(no file yet)") : wxFileName(path).GetFullName());
    }
    wxMessageDialog dialog(
        parent,
        wxString::Format(_("Lumora did not end cleanly on %s. Its unsaved shader text can be restored:%s"),
                         wxDateTime(leftover.WrittenAt()).Format("%c"), stages),
        _("Unsaved text from last time"), wxYES_NO | wxICON_QUESTION);
    dialog.SetExtendedMessage(_("Discard deletes it for good."));
    dialog.SetYesNoLabels(_("&Restore"), _("&Discard"));
    // Any result other than Yes or No, such as closing the box, counts as Later.
    switch (dialog.ShowModal()) {
    case wxID_YES: return RecoveryAnswer::Restore;
    case wxID_NO: return RecoveryAnswer::Discard;
    default: return RecoveryAnswer::Later;
    }
}
