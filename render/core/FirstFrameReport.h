#pragma once
// Lets a timing driver outside the process see when the first frame reached the screen,
// without slowing the program: the environment switches it on, and every call after the
// first costs one test of a flag.
//
//   LUMORA_REPORT_FIRST_FRAME=1       the first call prints "first-frame <seconds>" on the
//                                     standard output, the seconds being CLOCK_MONOTONIC
//   LUMORA_EXIT_AFTER_FIRST_FRAME=1   the same, then the process ends at once with status 0,
//                                     skipping its clean-up
//
// Any other value, or no variable, does nothing.

#include <string>

enum class FirstFrameAction { None, Report, ReportAndExit };

// What the environment asks for.
FirstFrameAction FirstFrameActionFromEnvironment();

// The line printed for a frame shown at the given CLOCK_MONOTONIC time, without the line end.
std::string FirstFrameLine(long long seconds, long nanoseconds);

// Call right after a frame has been swapped to the screen.
void NoteFrameShown();
