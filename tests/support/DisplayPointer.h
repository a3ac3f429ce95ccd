#pragma once
// The pointer moved on the X display itself, apart from the toolkit: for tests that need an
// event to be waiting on the display before the toolkit reads the one before it.

#include <wx/gdicmn.h>

// Moves the pointer to a screen position through a connection of its own and returns once the
// display has taken the move (its motion event is then on its way to every client); false
// when no display can be opened.
bool MovePointerOnDisplay(const wxPoint& screen);
