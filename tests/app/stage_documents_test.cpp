// The documents' file rules, without a window: when a save must ask, what a change on disk
// means for an editor, and how a save of several documents goes.

#include "app/core/StageDocuments.h"

#include <string>

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include "render/core/ShaderText.h"
#include "support/TempFolder.h"

namespace {

DecodedText Text(const wxString& text, const wxString& encoding = "UTF-8")
{
    DecodedText decoded;
    decoded.text = text;
    decoded.encoding = encoding;
    return decoded;
}

TEST(StageDocuments, ASaveAsksOnlyOverTheFileLumoraHoldsWhenItChanged)
{
    const TempFolder folder("documents");
    const wxString file = folder.Path(wxString("a.frag"));
    const wxString other = folder.Path(wxString("b.frag"));
    struct Case {
        const char* what;
        wxString known;  // the file Lumora last read or wrote; empty for none
        wxString saved;  // where the save goes
        bool readable;
        DecodedText onDisk;
        bool asks;
    };
    const Case cases[] = {
        {"unchanged", file, file, true, Text("old"), false},
        {"changed by another program", file, file, true, Text("theirs"), true},
        {"now read in another encoding, same text", file, file, true, Text("old", "ISO-8859-1"), false},
        {"no longer text", file, file, true, Text("", ""), true},
        {"deleted, or unreadable", file, file, false, Text(""), false},
        {"another file: the chooser asked", file, other, true, Text("theirs"), false},
        {"no file known yet", "", file, true, Text("theirs"), false},
    };
    for (const Case& c : cases) {
        StageDocuments documents(3);
        documents.Synced(2, c.known, "old", "UTF-8");
        EXPECT_EQ(documents.MustAskBeforeReplacing(2, c.saved, c.readable ? &c.onDisk : nullptr), c.asks) << c.what;
    }
}

TEST(StageDocuments, TheSameFileNamedAnotherWayIsTheSameFile)
{
    const TempFolder folder("documents");
    folder.Write("a.vert", "old");
    const WorkingFolder inside(folder.Path());
    StageDocuments documents(1);
    documents.Synced(0, "a.vert", "old", "UTF-8");
    const DecodedText theirs = Text("theirs");
    EXPECT_TRUE(documents.MustAskBeforeReplacing(0, folder.Path(wxString("a.vert")), &theirs));
    EXPECT_TRUE(documents.MustAskBeforeReplacing(0, "./a.vert", &theirs));
}

// The watcher's copy and the text a save compares with are kept apart: a change the user was
// told of must still be asked about when they save over it.
TEST(StageDocuments, AChangeReportedOverEditsIsToldOnceAndStillAskedAboutAtSave)
{
    StageDocuments documents(3);
    const wxString path = "/tmp/lumora-none/a.geom";
    documents.Synced(1, path, "mine", "UTF-8");

    EXPECT_EQ(documents.Changed(1, Text("mine"), true), FileNews::None);  // our own save, a touch
    EXPECT_EQ(documents.Changed(1, Text("theirs"), true), FileNews::KeepEdits);
    EXPECT_EQ(documents.Changed(1, Text("theirs"), true), FileNews::None);  // told once
    const DecodedText onDisk = Text("theirs");
    EXPECT_TRUE(documents.MustAskBeforeReplacing(1, path, &onDisk));
    EXPECT_EQ(documents.File(1).diskText, "mine");

    // Without edits a change is shown; what a file that is no text holds is never taken.
    EXPECT_EQ(documents.Changed(1, Text("third"), false), FileNews::Reload);
    EXPECT_EQ(documents.Changed(1, Text("\x01\x02", ""), false), FileNews::None);
    // The other documents know nothing of it.
    EXPECT_EQ(documents.Changed(0, Text(""), false), FileNews::None);
    EXPECT_EQ(documents.Changed(2, Text("theirs"), false), FileNews::Reload);
}

TEST(StageDocuments, ASyncedFileIsWhatTheNextSaveAndTheWatcherCompareWith)
{
    StageDocuments documents(2);
    documents.Synced(0, "/tmp/lumora-none/a.vert", "first", "ISO-8859-1");
    EXPECT_EQ(documents.Changed(0, Text("second"), true), FileNews::KeepEdits);
    documents.Synced(0, "/tmp/lumora-none/a.vert", "mine", "UTF-8");
    EXPECT_EQ(documents.File(0).encoding, "UTF-8");
    EXPECT_EQ(documents.Changed(0, Text("mine"), false), FileNews::None);
    const DecodedText onDisk = Text("mine");
    EXPECT_FALSE(documents.MustAskBeforeReplacing(0, "/tmp/lumora-none/a.vert", &onDisk));

    // A new script or a recovered text changes the encoding a save uses, not what is known of the file.
    documents.SetEncoding(0, "");
    EXPECT_EQ(documents.File(0).encoding, "");
    EXPECT_EQ(documents.File(0).diskText, "mine");
}

TEST(SavePlan, OneChooserForAScriptWithoutFilesElseEachToItsFileOrAChooser)
{
    const auto writable = [](const wxString& path) { return !path.StartsWith("/usr/"); };
    struct Case {
        const char* what;
        std::vector<bool> chosen;
        std::vector<wxString> paths;
        bool wholeScript;
        std::vector<std::pair<size_t, bool>> steps;  // document, through a chooser
    };
    const Case cases[] = {
        {"no file yet", {true, true, true}, {"", "", ""}, true, {}},
        {"no file yet, one chosen", {false, true, false}, {"", "", ""}, true, {}},
        {"all to their files",
         {true, true, true},
         {"a.vert", "a.geom", "a.frag"},
         false,
         {{0, false}, {1, false}, {2, false}}},
        {"one without a file, one installed",
         {true, true, true},
         {"a.vert", "", "/usr/share/lumora/GL/a.frag"},
         false,
         {{0, false}, {1, true}, {2, true}}},
        {"only the chosen", {false, true, false}, {"a.vert", "a.geom", "a.frag"}, false, {{1, false}}},
        {"none chosen", {false, false, false}, {"a.vert", "", ""}, false, {}},
        {"more documents than three",
         {true, false, true, true},
         {"a.vert", "a.geom", "", "pass1.frag"},
         false,
         {{0, false}, {2, true}, {3, false}}},
    };
    for (const Case& c : cases) {
        const SavePlan plan = PlanSave(c.chosen, c.paths, writable);
        EXPECT_EQ(plan.wholeScript, c.wholeScript) << c.what;
        std::vector<std::pair<size_t, bool>> steps;
        for (const SaveStep& step : plan.steps)
            steps.emplace_back(step.document, step.choose);
        EXPECT_EQ(steps, c.steps) << c.what;
    }
}

}  // namespace
