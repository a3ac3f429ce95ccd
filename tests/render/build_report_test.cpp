#include "render/core/BuildReport.h"

#include <gtest/gtest.h>

namespace {

TEST(BuildReport, SaysWhatFailedInStageOrderThenTheLink)
{
    struct Case {
        std::vector<wxString> compileErrors;
        bool linked;
        const char* linkLog;
        const char* text;
        std::vector<wxString> warnings = {};
    };
    const Case cases[] = {
        {{}, true, "", "Error would be shown here."},
        {{}, false, "error: no main\n", "Linking error in Link\nerror: no main\n"},
        {{CompileErrorMessage("Vertex Shader", "0:3(1): error: x\n"),
          CompileErrorMessage("Fragment Shader", "0:7(2): error: y\n")},
         false,
         "error: unresolved\n",
         "Compile error in Vertex Shader\n0:3(1): error: x\n"
         "Compile error in Fragment Shader\n0:7(2): error: y\n"
         "Linking error in Link\nerror: unresolved\n"},
        // A log without a final line end still leaves the next message on a line of its own.
        {{CompileErrorMessage("Vertex Shader", "no line end")},
         false,
         "",
         "Compile error in Vertex Shader\nno line end\nLinking error in Link\n"},
        // A stage the driver cannot build is left out; the rest may still link.
        {{CompileErrorMessage("Geometry Shader", "left out\n")},
         true,
         "",
         "Compile error in Geometry Shader\nleft out\n"},
        // Remarks on a program that linked follow what the build says, a line each.
        {{}, true, "", "Error would be shown here.\nWarning: a\nWarning: b", {"Warning: a", "Warning: b"}},
        {{CompileErrorMessage("Geometry Shader", "left out")},
         true,
         "",
         "Compile error in Geometry Shader\nleft out\nWarning: a",
         {"Warning: a"}},
    };
    for (const Case& c : cases) {
        BuildReport report;
        report.compileErrors = c.compileErrors;
        report.linked = c.linked;
        report.linkLog = c.linkLog;
        report.warnings = c.warnings;
        EXPECT_EQ(report.Text(), c.text);
    }
}

// The link box keeps its first line and names the first stage that failed below it: that
// stage's fault is what the link failed on.
TEST(BuildReport, TheLinkBoxNamesTheFirstFailingStage)
{
    struct Case {
        std::vector<wxString> compileErrors;
        const char* linkLog;
        const char* box;
    };
    const Case cases[] = {
        {{}, "error: no main\n", "Linking error in Link\n"},
        {{CompileErrorMessage("Fragment Shader", "0:7(2): error: y\n")},
         "error: unresolved\n",
         "Linking error in Link\nCompile error in Fragment Shader\n0:7(2): error: y\n"},
        {{CompileErrorMessage("Vertex Shader", "0:3(1): error: x\n"),
          CompileErrorMessage("Fragment Shader", "0:7(2): error: y\n")},
         "",
         "Linking error in Link\nCompile error in Vertex Shader\n0:3(1): error: x\n"},
        {{CompileErrorMessage("Geometry Shader", "no line end")},
         "",
         "Linking error in Link\nCompile error in Geometry Shader\nno line end"},
    };
    for (const Case& c : cases) {
        BuildReport report;
        report.compileErrors = c.compileErrors;
        report.linkLog = c.linkLog;
        EXPECT_EQ(report.LinkBoxText(), c.box);
    }
}

TEST(BuildReport, TheFileMessageFollowsTheBuildAfterABlankLine)
{
    EXPECT_EQ(ErrorWindowText("Error would be shown here.", ""), "Error would be shown here.");
    EXPECT_EQ(ErrorWindowText("Error would be shown here.", "Saved a.frag"),
              "Error would be shown here.\n\nSaved a.frag");
    EXPECT_EQ(ErrorWindowText("Linking error in Link\nlog\n\n", "Could not open b.obj"),
              "Linking error in Link\nlog\n\nCould not open b.obj");
}

}  // namespace
