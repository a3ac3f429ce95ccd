/*
 * Checks how two environment variables choose a first-frame action, and how the report line joins
 * whole seconds and nanoseconds into one decimal number.
 */
#include "render/core/FirstFrameReport.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// Each case sets or clears both variables before the call; "0", "yes" and the empty string stay
// off, and the exit variable alone still gives ReportAndExit.
TEST(FirstFrameReport, OnlyTheValueOneSwitchesItOn)
{
    struct Case {
        const char* report;  // null: unset
        const char* exit;
        FirstFrameAction action;
    };
    const Case cases[] = {
        {nullptr, nullptr, FirstFrameAction::None},
        {"1", nullptr, FirstFrameAction::Report},
        {nullptr, "1", FirstFrameAction::ReportAndExit},
        {"1", "1", FirstFrameAction::ReportAndExit},
        {"0", "0", FirstFrameAction::None},
        {"yes", "", FirstFrameAction::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.report ? c.report : "unset") << " " << (c.exit ? c.exit : "unset"));
        if (c.report)
            setenv("LUMORA_REPORT_FIRST_FRAME", c.report, 1);
        else
            unsetenv("LUMORA_REPORT_FIRST_FRAME");
        if (c.exit)
            setenv("LUMORA_EXIT_AFTER_FIRST_FRAME", c.exit, 1);
        else
            unsetenv("LUMORA_EXIT_AFTER_FIRST_FRAME");
        EXPECT_EQ(FirstFrameActionFromEnvironment(), c.action);
    }
    // Clearing both afterwards keeps the last case's values from reaching later tests in the same
    // process.
    unsetenv("LUMORA_REPORT_FIRST_FRAME");
    unsetenv("LUMORA_EXIT_AFTER_FIRST_FRAME");
}

TEST(FirstFrameReport, LineGivesSecondsWithNineDecimals)
{
    // The nanoseconds are padded to nine digits, so 5 becomes 0.000000005.
    EXPECT_EQ(FirstFrameLine(11766, 156153902), "first-frame 11766.156153902");
    EXPECT_EQ(FirstFrameLine(0, 5), "first-frame 0.000000005");
}

}  // namespace
