#pragma once
// The question a start asks about the texts a run that did not end cleanly left behind.
#include <vector>

#include <wx/string.h>

class Leftover;
class wxWindow;

enum class RecoveryAnswer { Restore, Discard, Later };

// Names the time the texts were written and, for each document the leftover holds, the
// document (its label: a stage's, a pass's) and the file it belongs to. Documents without a
// label are restored but not named. Later: the box was closed without an answer.
RecoveryAnswer AskToRestore(wxWindow* parent, const Leftover& leftover, const std::vector<wxString>& labels);
