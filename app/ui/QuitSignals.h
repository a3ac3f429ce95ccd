#pragma once
// How Lumora ends when the system, not the user, asks it to, and what it must not start
// while a dialog waits for the user.

// Whether a modal dialog is open anywhere in the program. Timers and file events never start
// a build under one: its own modal loop would run the build, and a build may open a box of
// its own. Counting starts at the first call.
bool AnyModalOpen();

// SIGTERM and SIGINT (logout, kill, Ctrl+C in the terminal, a headless run that has its
// screenshot) close the top window with a close that cannot be refused, which keeps unsaved
// texts for recovery. The handlers run from the event loop, not in the signal; register
// once the loop runs, since the wake-up reaches only a running one.
void CloseTopWindowOnQuitSignals();
