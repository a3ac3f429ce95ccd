/*
 * Queues a menu command on the window's top-level parent; nothing is posted when no parent is
 * found.
 */
#include "app/ui/PostCommand.h"

#include <wx/event.h>
#include <wx/toplevel.h>
#include <wx/window.h>

void PostCommand(wxWindow* window, int id, const wxString& text)
{
    wxCommandEvent event(wxEVT_MENU, id);
    if (!text.empty())
        event.SetString(text);
    if (wxWindow* top = wxGetTopLevelParent(window))
        top->GetEventHandler()->AddPendingEvent(event);
}
