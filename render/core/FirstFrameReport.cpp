/*
 * Reads two environment switches and, on the first frame shown, prints a CLOCK_MONOTONIC timestamp
 * line, optionally ending the process at once.
 */
#include "render/core/FirstFrameReport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

bool Switched(const char* name)
{
    const char* value = std::getenv(name);
    // Only the exact value "1" switches a variable on; "true" or "01" do not.
    return value && std::strcmp(value, "1") == 0;
}

}  // namespace

FirstFrameAction FirstFrameActionFromEnvironment()
{
    // The exit switch wins when both are set.
    if (Switched("LUMORA_EXIT_AFTER_FIRST_FRAME"))
        return FirstFrameAction::ReportAndExit;
    if (Switched("LUMORA_REPORT_FIRST_FRAME"))
        return FirstFrameAction::Report;
    return FirstFrameAction::None;
}

std::string FirstFrameLine(long long seconds, long nanoseconds)
{
    char line[64];
    // Nanoseconds are zero-padded to nine digits: 12 s and 5000 ns print "first-frame
    // 12.000005000".
    std::snprintf(line, sizeof line, "first-frame %lld.%09ld", seconds, nanoseconds);
    return line;
}

void NoteFrameShown()
{
    static bool s_noted = false;
    if (s_noted)
        return;
    s_noted = true;
    const FirstFrameAction action = FirstFrameActionFromEnvironment();
    if (action == FirstFrameAction::None)
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%s\n", FirstFrameLine(now.tv_sec, now.tv_nsec).c_str());
    // std::_Exit does not flush stdio buffers, so the line is flushed here first.
    std::fflush(stdout);
    // The driver has what it came for; tearing the windows down would only add to its wait.
    if (action == FirstFrameAction::ReportAndExit)
        std::_Exit(0);
}
