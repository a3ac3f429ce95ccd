#pragma once
// The question a start asks about the texts a run that did not end cleanly left behind.
#include <wx/string.h>

class Leftover;
class wxWindow;

enum class RecoveryAnswer { Restore, Discard, Later };

// Names the time the texts were written and, for each stage the leftover holds, the stage
// (its label) and the file it belongs to. Later: the box was closed without an answer.
RecoveryAnswer AskToRestore(wxWindow* parent, const Leftover& leftover, const wxString (&stageLabels)[3]);
