#pragma once

#include <wx/string.h>

class wxWindow;

// Queues a wxEVT_MENU command with the given id (and text, when not empty) on the top-level
// window above window. It runs later, from the event loop, never inside this call, so a
// handler can post without re-entering the main window.
void PostCommand(wxWindow* window, int id, const wxString& text);
