// The edit loop in the real main window: from an error line to its place in the editor, live
// rebuilds while typing, and stage files that another program changes.

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/ribbon/toolbar.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/statusbr.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/core/UserFolders.h"
#include "app/ui/CommandIds.h"
#include "app/ui/FileDialogEX.h"
#include "app/ui/FrameMain_cls.h"
#include "editor/core/EditorText.h"
#include "editor/ui/LeftPanel_cls.h"
#include "editor/ui/ShaderTextCtrl_cls.h"
#include "render/core/ShaderText.h"
#include "render/ui/MainGLCanvas_cls.h"
#include "support/AnswerFileDialog.h"
#include "support/AnswerMessageBox.h"
#include "support/GuiTestMain.h"
#include "support/LinkErrorBox.h"
#include "support/PixelFrame.h"
#include "support/StageFilesTest.h"

namespace {

using namespace std::chrono_literals;

const char* const kVertex = "void main() { gl_FrontColor = gl_Color; gl_Position = ftransform(); }\n";
const char* const kRed = "void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n";
const char* const kBlue = "void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }\n";
// An error on line 3, and nothing else wrong.
const char* const kErrorOnLine3 = "void main()\n{\n    gl_FragColor = vec4(1.0) + ;\n}\n";

class EditLoop : public StageFilesTest {
protected:
    void SetUp() override
    {
        StageFilesTest::SetUp();
        m_view = m_frame->glView;
    }

    void SetShader(bool on) { Ribbon(ID_TOOL_SHADER, wxEmptyString, on); }
    Rgb Centre() { return PixelFrame(m_view).Centre(); }
    wxString Status() const { return m_frame->GetStatusBar()->GetStatusText(0); }
    // The error window's line that holds text, or -1.
    int ErrorWindowLineWith(const wxString& text) const
    {
        for (int line = 0; line < m_frame->errorWindow->GetNumberOfLines(); ++line) {
            if (m_frame->errorWindow->GetLineText(line).Contains(text))
                return line;
        }
        return -1;
    }
    // The script q.* of a vertex stage, no geometry stage and the given fragment stage,
    // opened into the editors.
    void OpenScript(const char* fragment)
    {
        const char* const texts[3] = {kVertex, "", fragment};
        const char* const names[3] = {"q.vert", "q.geom", "q.frag"};
        for (int stage = 0; stage < 3; ++stage) {
            std::ofstream(Path(names[stage]).fn_str(), std::ios::binary) << texts[stage];
            ASSERT_TRUE(m_frame->LoadStageFile(Path(names[stage])));
        }
    }

    MainGLCanvas_cls* m_view = nullptr;
};

TEST_F(EditLoop, AClickOrEnterOnAnErrorLineTakesItsEditorThere)
{
    m_panel->SetShaderTexts(kVertex, "", kErrorOnLine3);
    wxTEST_DIALOG(Ribbon(ID_TOOL_REBUILD), ExpectLinkErrorBox("Compile error in Fragment Shader\n"));
    PumpPending();
    const int line = ErrorWindowLineWith("0:3(");
    ASSERT_GE(line, 0) << m_frame->errorWindow->GetValue();
    EXPECT_EQ(m_panel->Editor(2)->MarkedLines(), std::vector<int>{3}) << "the failed line is marked";
    EXPECT_TRUE(m_panel->Editor(0)->MarkedLines().empty());
    wxRichTextCtrl* fragment = m_panel->Editor(2)->GetTextCtrl();
    const long lineStart = StartOfLine(fragment->GetValue(), 3);

    // A click with the real pointer, inside the message's line.
    wxTextCtrl* errors = m_frame->errorWindow;
    const wxString said = errors->GetValue();
    const wxPoint at = errors->PositionToCoords(errors->XYToPosition(4, line));
    ASSERT_NE(at, wxDefaultPosition);
    wxUIActionSimulator mouse;
    mouse.MouseMove(errors->ClientToScreen(at + wxPoint(2, 4)));
    mouse.MouseClick();
    EXPECT_TRUE(PumpUntil([&] { return fragment->HasFocus(); }));
    EXPECT_EQ(m_panel->Editor(2)->GetCurrentLine(), 3);
    EXPECT_EQ(fragment->GetInsertionPoint(), lineStart);
    EXPECT_FALSE(fragment->HasSelection());
    EXPECT_EQ(errors->GetValue(), said) << "the error window's text stays as it was";

    // Enter on the line, with the caret of the error window there.
    m_panel->Editor(2)->GotoLine(1);
    errors->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return errors->HasFocus(); }));
    errors->SetInsertionPoint(errors->XYToPosition(0, line));
    wxUIActionSimulator keys;
    keys.Char(WXK_RETURN);
    EXPECT_TRUE(PumpUntil([&] { return fragment->HasFocus(); }));
    EXPECT_EQ(fragment->GetInsertionPoint(), lineStart);

    // A line that names no place (the section's heading) goes nowhere.
    EXPECT_FALSE(m_frame->JumpToErrorLine(ErrorWindowLineWith("Compile error in Fragment Shader")));
}

TEST_F(EditLoop, LiveRebuildShowsWhatIsTypedAndKeepsTheLastGoodPicture)
{
    m_panel->SetShaderTexts(kVertex, "", kBlue);
    Ribbon(ID_TOOL_REBUILD);
    PumpPending();
    SetShader(true);
    ASSERT_EQ(Centre(), (Rgb{0, 0, 255}));

    wxCommandEvent live(wxEVT_MENU, ID_MENU_LIVE_REBUILD);
    live.SetInt(1);
    m_frame->GetEventHandler()->ProcessEvent(live);
    EXPECT_TRUE(m_frame->LiveRebuild());
    bool stored = false;
    EXPECT_TRUE(wxFileConfig(wxEmptyString, wxEmptyString, SettingsFile()).Read("LiveRebuild", &stored) && stored)
        << "kept for the next run in " << SettingsFile();

    // The red shader, its last character typed for real; no Rebuild.
    m_panel->Editor(2)->SetText(wxString(kRed).BeforeLast('}'));
    ASSERT_TRUE(TypeInto(m_frame, 2, "}"));
    EXPECT_TRUE(PumpUntil([&] { return Centre() == Rgb{255, 0, 0}; }, 5s)) << Centre();
    EXPECT_EQ(m_frame->errorWindow->GetValue(), "Error would be shown here.");

    // A mistake: its messages, no box (an unexpected one fails the test), the red stays.
    ASSERT_TRUE(TypeInto(m_frame, 2, " oops"));
    EXPECT_TRUE(PumpUntil([&] { return m_frame->errorWindow->GetValue().StartsWith("Compile error in Fragment"); }, 5s))
        << m_frame->errorWindow->GetValue();
    EXPECT_EQ(Centre(), (Rgb{255, 0, 0}));
    EXPECT_EQ(m_panel->Editor(2)->MarkedLines(), std::vector<int>{1}) << "a live build marks like a manual one";

    // Off, typing builds nothing.
    m_frame->SetLiveRebuild(false);
    ASSERT_TRUE(TypeInto(m_frame, 2, " more"));
    const wxString said = m_frame->errorWindow->GetValue();
    m_panel->Editor(2)->SetText(kBlue);
    ASSERT_TRUE(TypeInto(m_frame, 2, " "));
    PumpUntil([] { return false; }, 1s);
    EXPECT_EQ(Centre(), (Rgb{255, 0, 0}));
    EXPECT_EQ(m_frame->errorWindow->GetValue(), said);
}

TEST_F(EditLoop, StageFilesChangedByAnotherProgramAreReloadedUnlessEdited)
{
    OpenScript(kBlue);
    m_frame->SetLiveRebuild(true);
    Ribbon(ID_TOOL_REBUILD);
    SetShader(true);
    ASSERT_TRUE(PumpUntil([&] { return Centre() == Rgb{0, 0, 255}; }));

    // Another editor saves the way careful editors do: a new file renamed over the old one.
    const std::string frag(Path("q.frag").fn_str());
    ASSERT_EQ(std::system(("printf 'void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }\\n' > '" + frag +
                           ".new' && mv '" + frag + ".new' '" + frag + "'")
                              .c_str()),
              0);
    EXPECT_TRUE(PumpUntil([&] { return m_panel->GetShaderText(2) + "\n" == kRed; }, 5s)) << m_panel->GetShaderText(2);
    EXPECT_FALSE(m_panel->Editor(2)->IsModified());
    EXPECT_TRUE(PumpUntil([&] { return Centre() == Rgb{255, 0, 0}; }, 5s)) << "rebuilt, since live rebuild is on";

    // Over unsaved edits nothing is overwritten; the status bar tells.
    ASSERT_TRUE(TypeInto(m_frame, 2, "// mine"));
    ASSERT_EQ(std::system(("printf 'void main() {}\\n' > '" + frag + "'").c_str()), 0);
    EXPECT_TRUE(PumpUntil([&] { return Status().Contains("q.frag changed on disk"); }, 5s)) << Status();
    EXPECT_TRUE(m_panel->GetShaderText(2).EndsWith("// mine"));

    // Lumora's own save is no change from outside, nor is a file deleted.
    m_frame->SetStatusText(wxEmptyString, 0);
    bool saved = false;
    wxTEST_DIALOG(saved = m_frame->SaveStageFile(Path("q.frag")), AnswerMessageBox(wxID_YES));
    ASSERT_TRUE(saved) << "overwritten, as the user chose";
    ASSERT_TRUE(TypeInto(m_frame, 2, "!"));
    ASSERT_TRUE(wxRemoveFile(Path("q.vert")));
    PumpUntil([] { return false; }, 1s);
    EXPECT_FALSE(Status().Contains("changed on disk")) << Status();
    EXPECT_TRUE(m_panel->GetShaderText(2).EndsWith("// mine!"));
    EXPECT_EQ(m_panel->GetShaderText(0) + "\n", kVertex);
}

// A save never replaces, unasked, a change another program made to the file since Lumora
// read or wrote it: not when the status bar already said so, not through Save As onto the
// same file, not inside the question before edits are discarded. A file that is gone is
// simply written again.
TEST_F(EditLoop, SavingOverAFileChangedOnDiskAsksFirst)
{
    const std::string theirs = "void main() { gl_FragColor = vec4(0.5); }\n";
    enum class How { Save, SaveAs, SaveBeforeNew };
    const struct {
        const char* name;
        bool edited;   // the editor holds unsaved edits
        bool noticed;  // the file watcher saw the change before the save
        bool deleted;  // the other program deleted the file instead
        How how;
        int answer;  // wxID_YES Overwrite, wxID_NO Reload (unedited) or Cancel (edited), wxID_CANCEL
        bool asked;
        bool written;  // the file holds the editor's text afterwards
    } cases[] = {
        {"edited, seen by the watcher, overwrite", true, true, false, How::Save, wxID_YES, true, true},
        {"edited, seen by the watcher, cancel", true, true, false, How::Save, wxID_NO, true, false},
        {"edited, not seen yet, cancel", true, false, false, How::Save, wxID_NO, true, false},
        {"unedited, not seen yet, reload", false, false, false, How::Save, wxID_NO, true, false},
        {"unedited, not seen yet, cancel", false, false, false, How::Save, wxID_CANCEL, true, false},
        {"edited, Save As onto the same file, cancel", true, true, false, How::SaveAs, wxID_NO, true, false},
        {"edited, Save As onto the same file, overwrite", true, true, false, How::SaveAs, wxID_YES, true, true},
        {"edited, saved before New, cancel", true, true, false, How::SaveBeforeNew, wxID_NO, true, false},
        {"edited, deleted on disk", true, true, true, How::Save, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenScript(kBlue);
        if (c.edited) {
            ASSERT_TRUE(TypeInto(m_frame, 2, "// mine"));
        }
        const wxString mine = m_panel->GetShaderText(2);
        if (c.deleted) {
            ASSERT_TRUE(wxRemoveFile(Path("q.frag")));
        } else {
            WriteBytes(Path("q.frag"), theirs);
        }
        if (c.noticed && c.edited && !c.deleted) {
            ASSERT_TRUE(PumpUntil([&] { return Status().Contains("q.frag changed on disk"); }, 5s)) << Status();
        }

        MessageBoxSeen seen;
        bool outcome = false;
        const auto save = [&] {
            switch (c.how) {
            case How::Save: outcome = m_frame->SaveStageFile(Path("q.frag")); break;
            case How::SaveAs: Ribbon(ID_TOOL_SAVE_SCRIPT_AS, "frag"); break;
            case How::SaveBeforeNew: outcome = m_frame->AskToSaveEdits(1 << 2, "Save them?"); break;
            }
        };
        if (!c.asked) {
            save();
        } else if (c.how == How::SaveAs) {
            wxTEST_DIALOG(save(), AnswerFileDialog(Path("q.frag")), AnswerMessageBox(c.answer, &seen));
        } else if (c.how == How::SaveBeforeNew) {
            wxTEST_DIALOG(save(), AnswerMessageBox(wxID_YES), AnswerMessageBox(c.answer, &seen));
        } else {
            wxTEST_DIALOG(save(), AnswerMessageBox(c.answer, &seen));
        }
        if (c.asked) {
            EXPECT_TRUE(seen.message.Contains("q.frag")) << seen.message;
            // The labels without their mnemonic marks (GTK shows "&Save" as "_Save").
            const auto plain = [](wxString label) {
                label.Replace("&", "");
                label.Replace("_", "");
                return label;
            };
            EXPECT_EQ(plain(seen.yes), "Overwrite");
            // Reload only where it loses nothing of the user's.
            EXPECT_EQ(plain(seen.no), c.edited ? "Cancel" : "Reload");
        }
        const std::string onDisk = ReadBytes(Path("q.frag"));
        if (c.written) {
            EXPECT_NE(onDisk, theirs);
            EXPECT_NE(onDisk.find("// mine"), std::string::npos) << onDisk;
            EXPECT_FALSE(m_panel->Editor(2)->IsModified());
        } else {
            EXPECT_EQ(onDisk, theirs) << "the other program's change is kept";
            const bool reloaded = !c.edited && c.answer == wxID_NO;
            EXPECT_EQ(m_panel->GetShaderText(2) + "\n", reloaded ? wxString(theirs) : mine + "\n");
            EXPECT_EQ(m_panel->Editor(2)->IsModified(), c.edited) << "edits stay unsaved, not lost";
        }
        if (c.how == How::SaveBeforeNew) {
            EXPECT_EQ(outcome, c.written) << "edits are discarded only once they are saved";
        }
        m_panel->Editor(2)->SetModified(false);
        PumpPending();
    }
}

}  // namespace
