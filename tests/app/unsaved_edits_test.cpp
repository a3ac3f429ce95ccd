// Unsaved edits: the editors' modified flags, the question before anything discards them, and
// the recovery files that outlive a crash, a kill or a signal. Runs that must end (closed,
// killed, signalled) run in child processes with the real main window; the next start's
// offer runs in this one.

#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/ribbon/toolbar.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/uiaction.h>

#include "app/core/Recovery.h"
#include "app/ui/CommandIds.h"
#include "app/ui/FileDialogEX.h"
#include "app/ui/FrameMain_cls.h"
#include "app/ui/QuitSignals.h"
#include "editor/ui/LeftPanel_cls.h"
#include "editor/ui/ShaderTextCtrl_cls.h"
#include "render/core/ShaderText.h"
#include "render/ui/MainGLCanvas_cls.h"
#include "support/AnswerFileDialog.h"
#include "support/AnswerMessageBox.h"
#include "support/GuiChild.h"
#include "support/GuiTestMain.h"
#include "support/RealDialog.h"
#include "support/StageFilesTest.h"

namespace {

using namespace std::chrono_literals;

const wxString kStageNames[3] = {"vert", "geom", "frag"};
const char* const kScript[3] = {"void main() { gl_Position = ftransform(); }\n", "",
                                "void main() { gl_FragColor = vec4(1.0); }\n"};

// Writes the script q.vert, q.geom, q.frag into folder and gives the base path.
wxString WriteScript(const wxString& folder)
{
    for (int stage = 0; stage < 3; ++stage)
        WriteBytes(folder + "/q." + kStageNames[stage], kScript[stage]);
    return folder + "/q";
}

// A button label without its mnemonic marks (GTK shows "&Save" as "_Save").
wxString Plain(wxString label)
{
    label.Replace("&", "");
    label.Replace("_", "");
    return label;
}

int RunUntilTheWindowIsGone(std::chrono::milliseconds timeout)
{
    return PumpUntil([] { return !wxTopLevelWindows.Find(TestFrame()); }, timeout) ? 0 : 3;
}

bool LoadScript(const wxString& base)
{
    for (const wxString& name : kStageNames) {
        if (!TestFrame()->LoadStageFile(base + "." + name))
            return false;
    }
    return true;
}

// The child's script lives in LUMORA_TEST_DIR, its recovery folder under XDG_STATE_HOME.
wxString ChildFolder()
{
    return wxString::FromUTF8(getenv("LUMORA_TEST_DIR"));
}

// Types into the vertex editor, waits for its recovery file, then quits through the menu and
// answers the question with LUMORA_ANSWER (a wxID_ number).
GUI_CHILD_SCENARIO(TypeThenQuit)
{
    FrameMain_cls* frame = TestFrame();
    if (!LoadScript(ChildFolder() + "/q") || !TypeInto(frame, 0, "// typed in the child"))
        return 2;
    if (!PumpUntil([&] { return wxFileExists(frame->RecoveryPath() + "/vert"); }, 20s))
        return 4;
    TellParent("recovery " + std::string(frame->RecoveryPath().utf8_str()));
    wxCommandEvent quit(wxEVT_MENU, wxID_EXIT);
    wxTEST_DIALOG(frame->GetEventHandler()->ProcessEvent(quit), AnswerMessageBox(atoi(getenv("LUMORA_ANSWER"))));
    return RunUntilTheWindowIsGone(20s);
}

// Types into the fragment editor, says so once the recovery file holds the text (the
// typing has stopped for a while), then waits to be killed.
GUI_CHILD_SCENARIO(TypeThenWaitForTheKill)
{
    FrameMain_cls* frame = TestFrame();
    if (!LoadScript(ChildFolder() + "/q") || !TypeInto(frame, 2, "// typed before the kill"))
        return 2;
    const auto written = [&] {
        RecoveredStage stage;
        return ParseRecoveryFile(ReadBytes(frame->RecoveryPath() + "/frag"), stage) &&
               stage.text.Contains("typed before the kill");
    };
    if (!PumpUntil(written, 20s))
        return 4;
    TellParent("ready");
    PumpUntil([] { return false; }, 60s);
    return 3;
}

// Types into the geometry editor and says so at once, before the pause that writes the
// recovery file; a quit signal must write it.
GUI_CHILD_SCENARIO(TypeThenWaitForASignal)
{
    FrameMain_cls* frame = TestFrame();
    CloseTopWindowOnQuitSignals();
    if (!LoadScript(ChildFolder() + "/q") || !TypeInto(frame, 1, "// typed before the signal"))
        return 2;
    if (!frame->RecoveryPath().empty())
        return 4;  // too late to show that the signal writes it
    TellParent("typed");
    return RunUntilTheWindowIsGone(30s);
}

// Opens a dialog and leaves it open, saying "asking" from inside its loop, for the parent's
// quit signal: LUMORA_DIALOG names it: the offer of a leftover text ("offer"), the question
// before a quit over typed text ("question"), or a file chooser ("chooser").
GUI_CHILD_SCENARIO(AskThenWaitForASignal)
{
    FrameMain_cls* frame = TestFrame();
    CloseTopWindowOnQuitSignals();
    RealDialogsAllowed realDialogs;
    const std::string dialog = getenv("LUMORA_DIALOG");
    if (dialog == "question" && (!LoadScript(ChildFolder() + "/q") || !TypeInto(frame, 0, "// typed, then asked")))
        return 2;
    frame->CallAfter([] { TellParent("asking"); });
    if (dialog == "offer") {
        frame->OfferRecovery(RecoveryRoot());
    } else if (dialog == "question") {
        wxCommandEvent quit(wxEVT_MENU, wxID_EXIT);
        frame->GetEventHandler()->ProcessEvent(quit);
    } else {
        wxRibbonToolBarEvent open(wxEVT_RIBBONTOOLBAR_CLICKED, ID_TOOL_OPEN_SCRIPT);
        frame->GetEventHandler()->ProcessEvent(open);
    }
    TellParent("the dialog ended without the signal");
    return 5;
}

class UnsavedEdits : public StageFilesTest {
protected:
    void Command(int id, const wxString& text = wxEmptyString)
    {
        Menu(id, text);
        PumpPending();  // menu commands post their ribbon commands
    }
    wxString Label(int stage) const
    {
        return static_cast<wxStaticText*>(m_panel->Editor(stage)->FindWindow("stageLabel"))->GetLabel();
    }
    wxString RecoveryRoot() const { return Path("state/lumora/recovery"); }
    std::vector<std::pair<std::string, std::string>> ChildEnvironment() const
    {
        return {{"LUMORA_TEST_DIR", m_folder.Path()}, {"XDG_STATE_HOME", std::string(Path("state").utf8_str())}};
    }
    bool RecoveryRootIsEmpty() const
    {
        wxDir root(RecoveryRoot());
        wxString name;
        return !root.IsOpened() || !root.GetFirst(&name, wxEmptyString, wxDIR_DIRS | wxDIR_FILES | wxDIR_HIDDEN);
    }
};

TEST_F(UnsavedEdits, EditsMarkTheirOwnEditorUntilSavedOrOpened)
{
    const wxString title = m_frame->GetTitle();
    EXPECT_EQ(m_frame->ModifiedStages(), 0);
    ASSERT_TRUE(TypeInto(m_frame, 2, "x"));
    EXPECT_EQ(m_frame->ModifiedStages(), 1 << 2);
    EXPECT_EQ(Label(2), "Fragment (modified)");
    EXPECT_EQ(Label(0), "Vertex");
    EXPECT_EQ(m_frame->GetTitle(), title);

    ASSERT_TRUE(m_frame->SaveStageFile(Path("s.frag")));
    EXPECT_EQ(m_frame->ModifiedStages(), 0);
    EXPECT_EQ(Label(2), "Fragment");

    // Every kind of change the user makes counts, undoing one too.
    struct Case {
        const char* what;
        std::function<void(wxUIActionSimulator&)> keys;
    };
    const Case cases[] = {
        {"backspace", [](wxUIActionSimulator& keys) { keys.Char(WXK_BACK); }},
        {"enter", [](wxUIActionSimulator& keys) { keys.Char(WXK_RETURN); }},
        {"undo", [](wxUIActionSimulator& keys) { keys.Char('z', wxMOD_CONTROL); }},
    };
    for (const Case& c : cases) {
        const wxString before = m_panel->GetShaderText(2);
        m_panel->Editor(2)->SetModified(false);
        wxUIActionSimulator keys;
        c.keys(keys);
        EXPECT_TRUE(PumpUntil([&] { return m_panel->GetShaderText(2) != before; })) << c.what;
        EXPECT_EQ(m_frame->ModifiedStages(), 1 << 2) << c.what;
    }

    ASSERT_TRUE(m_frame->LoadStageFile(Path("s.frag")));
    EXPECT_EQ(m_frame->ModifiedStages(), 0) << "opening a file replaces the edits";
}

TEST_F(UnsavedEdits, NothingModifiedNothingAsked)
{
    // A surprise question would fail the test (no wxTEST_DIALOG expects one). The vertex
    // stage is the default one, so the program the Open rebuilds still links.
    const std::string vertex = ReadBytes("GL/GouraudBasic.vert");
    WriteBytes(Path("o.vert"), vertex);
    ASSERT_TRUE(TypeInto(m_frame, 2, "// kept"));
    wxRibbonToolBarEvent open(wxEVT_RIBBONTOOLBAR_CLICKED, ID_TOOL_OPEN_SCRIPT);
    wxTEST_DIALOG(m_panel->Editor(0)->GetEventHandler()->ProcessEvent(open), AnswerFileDialog(Path("o.vert")));
    PumpPending();
    EXPECT_EQ(m_frame->stageFilePaths[0], Path("o.vert"));
    EXPECT_TRUE(m_panel->GetShaderText(2).EndsWith("// kept")) << "an open of another stage leaves this one";

    m_panel->Editor(2)->SetModified(false);
    Command(ID_MENU_NEW_SCRIPT);
    EXPECT_EQ(m_panel->GetShaderText(2), "");
    EXPECT_EQ(m_frame->GetTitle(), "Lumora ver 1.02");
}

TEST_F(UnsavedEdits, CancelKeepsTheWindowTheTextAndTheFiles)
{
    WriteBytes(Path("o.frag"), kScript[2]);
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"closing the window", [&] { m_frame->Close(false); }},
        {"Quit", [&] { Command(wxID_EXIT); }},
        {"New", [&] { Command(ID_MENU_NEW_SCRIPT); }},
        {"the editor's New",
         [&] {
             wxRibbonToolBarEvent clear(wxEVT_RIBBONTOOLBAR_CLICKED, ID_TOOL_NEW_SCRIPT);
             m_panel->Editor(2)->GetEventHandler()->ProcessEvent(clear);
         }},
    };
    ASSERT_TRUE(TypeInto(m_frame, 2, "// unsaved"));
    const wxString text = m_panel->GetShaderText(2), title = m_frame->GetTitle();
    for (const Case& c : cases) {
        MessageBoxSeen seen;
        wxTEST_DIALOG(c.act(), AnswerMessageBox(wxID_CANCEL, &seen));
        PumpPending();
        EXPECT_TRUE(wxTopLevelWindows.Find(m_frame) && !m_frame->IsBeingDeleted()) << c.what;
        EXPECT_EQ(m_panel->GetShaderText(2), text) << c.what;
        EXPECT_EQ(m_frame->ModifiedStages(), 1 << 2) << c.what;
        EXPECT_EQ(m_frame->GetTitle(), title) << c.what;
        EXPECT_TRUE(seen.message.Contains("Fragment")) << c.what << ": " << seen.message;
        EXPECT_FALSE(seen.message.Contains("Vertex")) << c.what << ": only the modified stages are named";
        EXPECT_EQ(Plain(seen.yes), "Save");
        EXPECT_EQ(Plain(seen.no), "Don't Save");
        EXPECT_EQ(Plain(seen.cancel), "Cancel");
    }
    // An Open asks once the files are chosen, and only about the stages they replace.
    wxTEST_DIALOG(Command(ID_MENU_OPEN_SCRIPT), AnswerFileDialog(Path("o.frag")), AnswerMessageBox(wxID_CANCEL));
    EXPECT_EQ(m_panel->GetShaderText(2), text);
    EXPECT_EQ(m_frame->stageFilePaths[2], m_savedPaths[2]);
}

TEST_F(UnsavedEdits, DontSaveGoesOnWithoutWriting)
{
    WriteBytes(Path("o.frag"), kScript[2]);
    ASSERT_TRUE(TypeInto(m_frame, 2, "// thrown away"));
    wxTEST_DIALOG(Command(ID_MENU_OPEN_SCRIPT), AnswerFileDialog(Path("o.frag")), AnswerMessageBox(wxID_NO));
    EXPECT_EQ(m_panel->GetShaderText(2) + "\n", kScript[2]);
    EXPECT_EQ(m_frame->ModifiedStages(), 0);

    ASSERT_TRUE(TypeInto(m_frame, 0, "// thrown away too"));
    const std::string onDisk = ReadBytes(m_frame->stageFilePaths[0]);
    wxTEST_DIALOG(Command(ID_MENU_NEW_SCRIPT), AnswerMessageBox(wxID_NO));
    EXPECT_EQ(m_panel->GetShaderText(0), "");
    EXPECT_EQ(ReadBytes(m_savedPaths[0]), onDisk);
}

TEST_F(UnsavedEdits, SaveWritesFirstAndAFailedOrCancelledSaveStopsTheAction)
{
    WriteScript(m_folder.Path());
    ASSERT_TRUE(LoadScript(Path("q")));
    ASSERT_TRUE(TypeInto(m_frame, 2, "// saved on the way"));
    wxTEST_DIALOG(Command(ID_MENU_NEW_SCRIPT), AnswerMessageBox(wxID_YES));
    EXPECT_NE(ReadBytes(Path("q.frag")).find("// saved on the way"), std::string::npos);
    EXPECT_EQ(ReadBytes(Path("q.vert")), kScript[0]) << "only modified stages are saved";
    EXPECT_EQ(m_panel->GetShaderText(2), "") << "then New went on";

    // Nothing has a file after New: Save asks for the script's name, as the Save command does.
    ASSERT_TRUE(TypeInto(m_frame, 0, "// new script"));
    wxTEST_DIALOG(Command(ID_MENU_NEW_SCRIPT), AnswerMessageBox(wxID_YES), AnswerFileDialog(Path("n.vert")));
    EXPECT_NE(ReadBytes(Path("n.vert")).find("// new script"), std::string::npos);
    EXPECT_TRUE(wxFileExists(Path("n.frag")));
    EXPECT_EQ(m_panel->GetShaderText(0), "");

    // The chooser cancelled, or the save failing, keeps everything.
    ASSERT_TRUE(TypeInto(m_frame, 0, "// still here"));
    wxTEST_DIALOG(Command(ID_MENU_NEW_SCRIPT), AnswerMessageBox(wxID_YES), AnswerFileDialog(wxEmptyString));
    EXPECT_EQ(m_panel->GetShaderText(0), "// still here");
    // A file that looks writable (a folder in a writable folder) but takes no save. One that
    // cannot be written at all goes to the chooser instead (tests/app/outside_test.cpp).
    const wxString folder = Path("folder.vert");
    ASSERT_TRUE(wxMkdir(folder));
    m_frame->stageFilePaths[0] = folder;
    wxTEST_DIALOG(Command(ID_MENU_NEW_SCRIPT), AnswerMessageBox(wxID_YES), AnswerMessageBox(wxID_OK));
    EXPECT_EQ(m_panel->GetShaderText(0), "// still here");
    EXPECT_EQ(m_frame->ModifiedStages(), 1 << 0);
    EXPECT_EQ(m_frame->stageFilePaths[0], folder);
}

TEST_F(UnsavedEdits, QuitAsksAndAnExitTheUserChoseLeavesNoRecoveryFiles)
{
    for (int answer : {wxID_YES, wxID_NO}) {
        WriteScript(m_folder.Path());
        auto environment = ChildEnvironment();
        environment.push_back({"LUMORA_ANSWER", std::to_string(answer)});
        GuiChild child("TypeThenQuit", environment);
        ASSERT_EQ(child.Wait(90s), 0) << child.Said();
        EXPECT_NE(child.Said().find("recovery " + std::string(RecoveryRoot().utf8_str())), std::string::npos)
            << "a recovery file was written before the question: " << child.Said();
        const std::string saved = ReadBytes(Path("q.vert"));
        EXPECT_EQ(saved.find("// typed in the child") != std::string::npos, answer == wxID_YES) << saved;
        EXPECT_TRUE(RecoveryRootIsEmpty()) << answer;
    }
}

TEST_F(UnsavedEdits, AKilledRunsTextIsOfferedAtTheNextStartAndRestoredIntoItsEditor)
{
    WriteScript(m_folder.Path());
    {
        GuiChild child("TypeThenWaitForTheKill", ChildEnvironment());
        ASSERT_TRUE(child.WaitForLine("ready", 90s)) << child.Said();
        child.Signal(SIGKILL);
        child.Wait(10s);
    }
    const wxString vertexBefore = m_panel->GetShaderText(0);
    MessageBoxSeen seen;
    wxTEST_DIALOG(m_frame->OfferRecovery(RecoveryRoot()), AnswerMessageBox(wxID_YES, &seen));
    EXPECT_TRUE(seen.message.Contains("Fragment: q.frag")) << seen.message;
    EXPECT_EQ(Plain(seen.yes), "Restore");
    EXPECT_EQ(Plain(seen.no), "Discard");
    // The editor shows a file's text without its final line end; the typing went after that.
    EXPECT_EQ(m_panel->GetShaderText(2), wxString(kScript[2]).BeforeLast('\n') + "// typed before the kill");
    EXPECT_EQ(m_frame->ModifiedStages(), 1 << 2);
    EXPECT_EQ(m_frame->stageFilePaths[2], Path("q.frag"));
    EXPECT_TRUE(m_frame->GetTitle().EndsWith(" - q.frag")) << m_frame->GetTitle();
    EXPECT_EQ(m_panel->GetShaderText(0), vertexBefore) << "only the stages that had unsaved text";
    // Offered once: the restored text now lives in this run's folder, the old one is gone.
    m_frame->OfferRecovery(RecoveryRoot());
    EXPECT_TRUE(RecoveryRootIsEmpty());
}

TEST_F(UnsavedEdits, ASignalledRunKeepsWhatWasPendingAndDiscardDeletesIt)
{
    WriteScript(m_folder.Path());
    GuiChild child("TypeThenWaitForASignal", ChildEnvironment());
    ASSERT_TRUE(child.WaitForLine("typed", 90s)) << child.Said();
    child.Signal(SIGTERM);
    ASSERT_EQ(child.Wait(30s), 0) << child.Said();
    {
        std::vector<Leftover> leftovers = ClaimLeftovers(RecoveryRoot(), kStageNames);
        ASSERT_EQ(leftovers.size(), 1u);
        ASSERT_TRUE(leftovers[0].Has(1));
        EXPECT_TRUE(leftovers[0].Stage(1).text.EndsWith("// typed before the signal"));
    }
    const wxString geometryBefore = m_panel->GetShaderText(1);
    wxTEST_DIALOG(m_frame->OfferRecovery(RecoveryRoot()), AnswerMessageBox(wxID_NO));
    EXPECT_EQ(m_panel->GetShaderText(1), geometryBefore);
    EXPECT_EQ(m_frame->ModifiedStages(), 0);
    EXPECT_TRUE(RecoveryRootIsEmpty());
}

// A logout or a kill does not wait for someone to answer a dialog: the quit signal ends
// Lumora at once, keeping what recovery keeps, and an offered leftover stays for the next start.
TEST_F(UnsavedEdits, AQuitSignalEndsLumoraWhateverDialogIsOpen)
{
    for (const char* dialog : {"offer", "question", "chooser"}) {
        SCOPED_TRACE(dialog);
        WriteScript(m_folder.Path());
        if (std::string(dialog) == "offer") {
            std::unique_ptr<RecoveryFolder> left = RecoveryFolder::Create(RecoveryRoot());
            ASSERT_TRUE(left && left->Write("frag", {"// left from last time\n", Path("q.frag"), "UTF-8"}));
        }
        auto environment = ChildEnvironment();
        environment.push_back({"LUMORA_DIALOG", dialog});
        GuiChild child("AskThenWaitForASignal", environment);
        ASSERT_TRUE(child.WaitForLine("asking", 90s)) << child.Said();
        std::this_thread::sleep_for(500ms);  // the dialog is up and waiting
        const auto signalled = std::chrono::steady_clock::now();
        child.Signal(SIGTERM);
        const int status = child.Wait(60s);
        const auto took = std::chrono::steady_clock::now() - signalled;
        EXPECT_EQ(status, 0) << child.Said();
        // A Lumora that waited for the dialog's answer would never end; the limit catches
        // that and nothing slower.
        EXPECT_LT(took, 30s) << "ended " << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                             << " ms after the signal";

        std::vector<Leftover> leftovers = ClaimLeftovers(RecoveryRoot(), kStageNames);
        if (std::string(dialog) == "offer") {
            ASSERT_EQ(leftovers.size(), 1u) << "the offered text stays for the next start";
            EXPECT_EQ(leftovers[0].Stage(2).text, "// left from last time\n");
        } else if (std::string(dialog) == "question") {
            ASSERT_EQ(leftovers.size(), 1u) << "the typed text is kept";
            ASSERT_TRUE(leftovers[0].Has(0));
            EXPECT_TRUE(leftovers[0].Stage(0).text.EndsWith("// typed, then asked"));
        } else {
            EXPECT_TRUE(leftovers.empty() || leftovers[0].Empty()) << "nothing was unsaved";
        }
        for (Leftover& leftover : leftovers)
            leftover.Discard();
    }
}

}  // namespace
