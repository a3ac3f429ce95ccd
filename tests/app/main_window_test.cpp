// The main window's layout and commands, driven through its real event table. Dialogs are
// answered with wxTEST_DIALOG; files live in a temporary folder.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include <dlfcn.h>

#include <gtest/gtest.h>
#include <wx/clrpicker.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/numdlg.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/toolbar.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/stockitem.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/ui/CommandIds.h"
#include "app/ui/FileDialogEX.h"
#include "app/ui/FrameMain_cls.h"
#include "app/ui/MyArtProvider.h"
#include "app/ui/PostCommand.h"
#include "editor/core/EditorText.h"
#include "editor/ui/LeftPanel_cls.h"
#include "editor/ui/ShaderTextCtrl_cls.h"
#include "model/ui/BitmapPanel_cls.h"
#include "model/ui/TexturePanel_cls.h"
#include "render/core/ShaderText.h"
#include "render/ui/MainGLCanvas_cls.h"
#include "support/AnswerFileDialog.h"
#include "support/GuiTestMain.h"
#include "support/LinkErrorBox.h"
#include "support/PixelFrame.h"
#include "support/RealDialog.h"
#include "support/StageFilesTest.h"

namespace {

const char* const kVertex = "void main() { gl_FrontColor = gl_Color; gl_Position = ftransform(); }\n";
const char* const kFragment = "void main() { gl_FragColor = vec4(1.0); }\n";

using MainWindow = StageFilesTest;

TEST_F(MainWindow, FreshStart)
{
    EXPECT_EQ(FirstPaintOutcome().title, "Lumora - GouraudBasic.vert - GouraudBasic.geom - GouraudBasic.frag");
    EXPECT_EQ(FirstPaintOutcome().caretStatus, "");
    // The design size; a window manager adds its title bar and borders around it, within the
    // screen (tests/app/window_on_desktop_test.cpp checks the layout on smaller screens).
    EXPECT_EQ(m_frame->GetSize().x, 1920);
    EXPECT_GE(m_frame->GetSize().y, 1030);
    EXPECT_TRUE(wxDisplay(wxDisplay::GetFromWindow(m_frame)).GetClientArea().Contains(m_frame->GetScreenRect()));
    EXPECT_EQ(m_frame->GetStatusBar()->GetFieldsCount(), 2);
    EXPECT_EQ(m_frame->lowerSplitter->GetSashPosition(), 1280);
    EXPECT_EQ(m_frame->viewSplitter->GetSashPosition(), 640);
    EXPECT_EQ(m_frame->outerSplitter->GetSashPosition(), 540);
    for (wxSplitterWindow* s : {m_frame->outerSplitter, m_frame->lowerSplitter, m_frame->viewSplitter})
        EXPECT_EQ(s->GetMinimumPaneSize(), 80);
    auto* home = wxDynamicCast(m_frame->ribbonBar->FindWindow(ID_TOOLBAR_HOME), wxRibbonToolBar);
    auto* texture = wxDynamicCast(m_frame->ribbonBar->FindWindow(ID_TOOLBAR_TEXTURE), wxRibbonToolBar);
    ASSERT_TRUE(home && texture);
    EXPECT_FALSE(home->GetToolState(ID_TOOL_SHADER));
    EXPECT_FALSE(home->GetToolState(ID_TOOL_LIVE_REBUILD));
    EXPECT_FALSE(m_frame->GetMenuBar()->IsChecked(ID_MENU_LIVE_REBUILD));
    EXPECT_FALSE(texture->GetToolState(ID_TOOL_TEXTURE));
    EXPECT_EQ(home->GetToolCount(), 9u);  // separators count as tools
    EXPECT_FALSE(m_frame->glView->UseShader());
    EXPECT_FALSE(m_frame->glView->TextureOn());
    const wxMenuBar* menus = m_frame->GetMenuBar();
    ASSERT_EQ(menus->GetMenuCount(), 4u);
    const char* const titles[] = {"File(&F)", "Edit(&E)", "View(&V)", "Help(&H)"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(menus->GetMenuLabel(i), titles[i]);
    const wxMenuItem* reset = menus->FindItem(ID_MENU_RESET_VIEW);
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->GetItemLabelText(), "Reset view");
    EXPECT_FALSE(reset->GetItemLabel().Contains("\t"))
        << "no accelerator: Home belongs to the editors unless the view has the focus";
    EXPECT_EQ(menus->FindItem(ID_MENU_SAVE_SCRIPT_AS)->GetItemLabelText(), "Save Script As");
    // Quit and About keep their stock ids, with the labels (and GTK's Ctrl+Q) the stock items
    // showed, now given by Lumora so that its own catalogue translates them.
    for (int id : {wxID_EXIT, wxID_ABOUT}) {
        const wxMenuItem* item = menus->FindItem(id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(item->GetItemLabel().BeforeFirst('\t'), wxGetStockLabel(id)) << id;
    }
    EXPECT_EQ(menus->FindItem(wxID_EXIT)->GetItemLabelText(), "Quit");
    EXPECT_EQ(menus->FindItem(wxID_ABOUT)->GetItemLabelText(), "About");
    const std::unique_ptr<wxAcceleratorEntry> quitKey(menus->FindItem(wxID_EXIT)->GetAccel());
    ASSERT_NE(quitKey, nullptr);
    EXPECT_EQ(quitKey->GetFlags(), wxACCEL_CTRL);
    EXPECT_EQ(quitKey->GetKeyCode(), 'Q');
}

TEST_F(MainWindow, OpenFromTheMenuLoadsAllThreeStagesByBaseName)
{
    WriteBytes(Path("x.vert"), kVertex);
    WriteBytes(Path("x.geom"), "");  // an empty geometry file: a blank stage, left out
    WriteBytes(Path("x.frag"), std::string(kFragment) + "\n\n  \n");
    m_frame->errorWindow->SetValue("before");
    wxString wildcard;
    // The user picks the geometry file; the menu command travels as a posted ribbon command.
    wxTEST_DIALOG(Menu(ID_MENU_OPEN_SCRIPT); PumpPending(), AnswerFileDialog(Path("x.geom"), &wildcard));
    PumpPending();
    EXPECT_EQ(wildcard,
              "Shader (*.vert, *.geom, *.frag)|*.vert;*.geom;*.frag|"
              "Project or gallery export (*.lumora, *.json)|*.lumora;*.json")
        << "the stages' entry first, then projects";
    EXPECT_EQ(m_frame->GetTitle(), "Lumora - x.vert - x.geom - x.frag");
    EXPECT_EQ(m_panel->GetShaderText(0) + "\n", kVertex);
    EXPECT_EQ(m_panel->GetShaderText(1), "");
    EXPECT_EQ(m_panel->GetShaderText(2) + "\n", kFragment) << "the trailing blank lines are gone";
    // The posted Rebuild took the editor texts and built them: the empty geometry stage is
    // left out, and the pair links.
    EXPECT_EQ(m_frame->stageSources[2] + "\n", kFragment);
    EXPECT_EQ(m_frame->glView->Shader().m_geometrySource, "");
    EXPECT_EQ(m_frame->errorWindow->GetValue(), "Error would be shown here.");
}

TEST_F(MainWindow, AnOpenThatFindsOnlySomeStageFilesSaysWhichAreMissing)
{
    // A script whose stages link, then one with only its vertex stage (the others are kept).
    WriteBytes(Path("z.vert"), kVertex);
    WriteBytes(Path("z.geom"), "");
    WriteBytes(Path("z.frag"), kFragment);
    wxTEST_DIALOG(Menu(ID_MENU_OPEN_SCRIPT); PumpPending(), AnswerFileDialog(Path("z.vert")));
    PumpPending();
    WriteBytes(Path("y.vert"), kVertex);
    wxTEST_DIALOG(Menu(ID_MENU_OPEN_SCRIPT); PumpPending(), AnswerFileDialog(Path("y.vert")));
    PumpPending();
    EXPECT_EQ(m_panel->GetShaderText(0) + "\n", kVertex);
    const wxString said = m_frame->errorWindow->GetValue();
    EXPECT_FALSE(said.Contains(Path("y.vert"))) << said;
    EXPECT_TRUE(said.Contains(Path("y.geom") + " was not found")) << said;
    EXPECT_TRUE(said.Contains(Path("y.frag") + " was not found")) << said;

    // The next open that finds all three takes the message away.
    wxTEST_DIALOG(Menu(ID_MENU_OPEN_SCRIPT); PumpPending(), AnswerFileDialog(Path("z.frag")));
    PumpPending();
    EXPECT_FALSE(m_frame->errorWindow->GetValue().Contains("not found")) << m_frame->errorWindow->GetValue();
}

TEST_F(MainWindow, OpenFromAnEditorsToolChangesOnlyThatStage)
{
    WriteBytes(Path("y.frag"), kFragment);
    WriteBytes(Path("y.vert"), "never read\n");
    const wxString unbuilt = m_frame->glView->Shader().m_vertexSource + "// an unbuilt change";
    m_panel->Editor(0)->SetText(unbuilt);
    wxString wildcard;
    wxRibbonToolBarEvent open(wxEVT_RIBBONTOOLBAR_CLICKED, ID_TOOL_OPEN_SCRIPT);
    wxTEST_DIALOG(m_panel->Editor(2)->GetEventHandler()->ProcessEvent(open),
                  AnswerFileDialog(Path("y.frag"), &wildcard));
    EXPECT_EQ(wildcard, "Fragment Shader (*.frag)|*.frag");
    EXPECT_EQ(m_frame->glView->Shader().m_fragmentSource, kFragment);
    EXPECT_EQ(m_panel->GetShaderText(2) + "\n", kFragment);
    EXPECT_EQ(m_panel->GetShaderText(0), unbuilt) << "the other editors keep what they hold";
    EXPECT_EQ(m_frame->GetTitle(), "Lumora - GouraudBasic.vert - GouraudBasic.geom - y.frag");
    PumpPending();
    // The Open's rebuild builds what the editors show.
    EXPECT_EQ(m_frame->glView->Shader().m_vertexSource, unbuilt);
}

TEST_F(MainWindow, LoadSaveLoadRoundTripsAndWritesLfWithAFinalCrLf)
{
    WriteBytes(Path("r.vert"), "line one\r\n\tline two\r\n\r\n\r\n");
    m_frame->LoadStageFile(Path("r.vert"));
    const wxString loaded = m_frame->glView->Shader().m_vertexSource;
    EXPECT_EQ(loaded, "line one\n\tline two\n");
    m_frame->SaveStageFile(Path("s.vert"));
    EXPECT_EQ(ReadBytes(Path("s.vert")), "line one\n\tline two\r\n");
    EXPECT_EQ(m_frame->stageFilePaths[0], Path("s.vert"));
    m_frame->LoadStageFile(Path("s.vert"));
    EXPECT_EQ(m_frame->glView->Shader().m_vertexSource, loaded);

    m_frame->LoadStageFile(Path("missing.vert"));
    EXPECT_EQ(m_frame->stageFilePaths[0], Path("s.vert")) << "an unreadable file changes nothing";
    m_frame->LoadStageFile(Path("r.VERT"));
    EXPECT_EQ(m_frame->stageFilePaths[0], Path("s.vert"));
}

TEST_F(MainWindow, SaveWritesNamedStagesAndAsksOnlyForTheMissingOne)
{
    m_panel->SetShaderTexts("v", "g", "f");
    m_frame->stageFilePaths[0] = Path("s.vert");
    m_frame->stageFilePaths[1] = "";
    m_frame->stageFilePaths[2] = Path("s.frag");
    wxString wildcard;
    long style = 0;
    Ribbon(ID_TOOL_SAVE_SCRIPT);
    EXPECT_EQ(ReadBytes(Path("s.vert")), "v\r\n");
    EXPECT_EQ(ReadBytes(Path("s.frag")), "f\r\n");
    // The Save As for the geometry stage was posted and runs after Save has returned.
    wxTEST_DIALOG(PumpPending(), AnswerFileDialog(Path("g.geom"), &wildcard, &style));
    EXPECT_EQ(wildcard, "Geometry Shader (*.geom)|*.geom");
    EXPECT_TRUE(style & wxFD_SAVE);
    EXPECT_EQ(ReadBytes(Path("g.geom")), "g\r\n");
    EXPECT_EQ(m_frame->stageSources[1], "g");
    EXPECT_EQ(m_frame->GetTitle(), "Lumora - s.vert - g.geom - s.frag");
    // The next use of the dialog starts from the open style again.
    EXPECT_EQ(m_frame->FileDialog()->Dialog()->GetWindowStyle() & wxFD_SAVE, 0);
    EXPECT_EQ(m_frame->FileDialog()->Dialog()->GetWildcard(), "*");
}

// The busy cursor stays long enough to be seen, but the window goes on handling events while
// it shows: a save returns at once.
TEST_F(MainWindow, SaveShowsTheBusyCursorWithoutHoldingUpTheWindow)
{
    m_panel->SetShaderTexts("v", "g", "f");
    for (int stage = 0; stage < 3; ++stage)
        m_frame->stageFilePaths[stage] = Path(wxString("b.") + m_frame->stageExtensions[stage]);
    Ribbon(ID_TOOL_SAVE_SCRIPT);
    EXPECT_EQ(ReadBytes(Path("b.frag")), "f\r\n");
    EXPECT_TRUE(wxIsBusy()) << "the save has returned with the busy cursor still shown";
    bool handledWhileBusy = false;
    m_frame->CallAfter([&] { handledWhileBusy = wxIsBusy(); });
    Ribbon(ID_TOOL_SAVE_SCRIPT);  // a second save keeps one busy cursor, not two
    EXPECT_TRUE(PumpUntil([] { return !wxIsBusy(); }, std::chrono::seconds(20)));
    EXPECT_TRUE(handledWhileBusy);
}

TEST_F(MainWindow, NewThenSaveAsksForAllThreeAndWritesThemSideBySide)
{
    Menu(ID_MENU_NEW_SCRIPT);
    EXPECT_NE(m_panel->GetShaderText(0), "") << "menu commands are queued, not run inside the call";
    PumpPending();
    EXPECT_EQ(m_panel->GetShaderText(0), "");
    m_panel->SetShaderTexts("vv", "gg", "ff");
    wxString wildcard;
    Ribbon(ID_TOOL_SAVE_SCRIPT);
    wxTEST_DIALOG(PumpPending(), AnswerFileDialog(Path("t.frag"), &wildcard));
    EXPECT_EQ(wildcard, "Shader (*.vert, *.geom, *.frag)|*.vert;*.geom;*.frag");
    EXPECT_EQ(ReadBytes(Path("t.vert")), "vv\r\n");
    EXPECT_EQ(ReadBytes(Path("t.geom")), "gg\r\n");
    EXPECT_EQ(ReadBytes(Path("t.frag")), "ff\r\n");
}

// What GTK's own chooser was made as: its action (0 open, 1 save) and whether it asks before
// it overwrites. A chooser restyled after it was made keeps what it was made with.
std::pair<int, bool> ChooserMode(wxFileDialog* dialog)
{
    using GetAction = int (*)(void*);
    using GetConfirm = int (*)(void*);
    static const auto action = reinterpret_cast<GetAction>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_action"));
    static const auto confirm =
        reinterpret_cast<GetConfirm>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_do_overwrite_confirmation"));
    if (!action || !confirm)
        return {-1, false};
    return {action(dialog->GetHandle()), confirm(dialog->GetHandle()) != 0};
}

// The real choosers, as GTK made them: Save As saves and asks before overwriting, Open opens,
// and none is left behind (with its timer) once it has been used.
TEST_F(MainWindow, SaveAsShowsASaveChooserAndOpenAnOpenOne)
{
    RealDialogsAllowed realDialogs;
    struct Case {
        int tool;
        const char* stage;
        int action;
        bool asksBeforeOverwriting;
    };
    for (const Case& c : {Case{ID_TOOL_SAVE_SCRIPT_AS, "frag", 1, true}, Case{ID_TOOL_OPEN_SCRIPT, "", 0, false},
                          Case{ID_TOOL_SAVE_SCRIPT_AS, "", 1, true}}) {
        std::pair<int, bool> mode{-2, false};
        WhenDialogShows<wxFileDialog> inspect([this] { return m_frame->FileDialog()->Dialog(); },
                                              [&](wxFileDialog* dialog) {
                                                  mode = ChooserMode(dialog);
                                                  dialog->EndModal(wxID_CANCEL);
                                              });
        Ribbon(c.tool, c.stage);
        EXPECT_TRUE(inspect.Acted());
        EXPECT_EQ(mode.first, c.action) << c.tool << " " << c.stage;
        EXPECT_EQ(mode.second, c.asksBeforeOverwriting) << c.tool << " " << c.stage;
        PumpPending();
        EXPECT_FALSE(m_frame->FileDialog()->HasDialog()) << "a used chooser is gone";
    }
}

TEST_F(MainWindow, SaveAsStartsAtTheStagesOwnFileOrInGL)
{
    // Where a Save As starts, and what it proposes (answered with Cancel).
    std::pair<wxString, wxString> start;
    m_frame->stageFilePaths[2] = Path("mine.frag");
    wxTEST_DIALOG(Ribbon(ID_TOOL_SAVE_SCRIPT_AS, "frag"), AnswerFileDialog("", nullptr, nullptr, nullptr, &start));
    EXPECT_EQ(wxFileName(start.first).GetFullPath(), wxFileName(m_folder.Path()).GetFullPath());
    EXPECT_EQ(start.second, "mine.frag");
    m_frame->stageFilePaths[1] = "";
    wxTEST_DIALOG(Ribbon(ID_TOOL_SAVE_SCRIPT_AS, "geom"), AnswerFileDialog("", nullptr, nullptr, nullptr, &start));
    EXPECT_TRUE(start.first.EndsWith("GL")) << start.first;
}

// A script saves up to three files from one name: the ones beside the chosen file that exist
// are named in one question before any is replaced (the chooser itself asked about the
// chosen one).
TEST_F(MainWindow, SaveAsAsksOnceBeforeReplacingTheScriptsOtherFiles)
{
    WriteBytes(Path("old.geom"), "old geometry\n");
    WriteBytes(Path("old.frag"), "old fragment\n");
    m_panel->SetShaderTexts("vv", "gg", "ff");
    wxString question;
    const auto answer = [&](int button) {
        return wxExpectModal<wxMessageDialog>(button).Describe("the replace question");
    };
    wxTEST_DIALOG(Ribbon(ID_TOOL_SAVE_SCRIPT_AS, ""), AnswerFileDialog(Path("old.vert")), answer(wxID_NO));
    EXPECT_FALSE(wxFileExists(Path("old.vert"))) << "No writes nothing";
    EXPECT_EQ(ReadBytes(Path("old.geom")), "old geometry\n");
    wxTEST_DIALOG(Ribbon(ID_TOOL_SAVE_SCRIPT_AS, ""), AnswerFileDialog(Path("old.vert")), answer(wxID_YES));
    EXPECT_EQ(ReadBytes(Path("old.vert")), "vv\r\n");
    EXPECT_EQ(ReadBytes(Path("old.geom")), "gg\r\n");
    EXPECT_EQ(ReadBytes(Path("old.frag")), "ff\r\n");
    // Nothing beside the chosen file exists: no question.
    wxTEST_DIALOG(Ribbon(ID_TOOL_SAVE_SCRIPT_AS, ""), AnswerFileDialog(Path("fresh.frag")));
    EXPECT_EQ(ReadBytes(Path("fresh.vert")), "vv\r\n");
}

TEST_F(MainWindow, SaveAsForOneStageWithAForeignExtensionWritesNothing)
{
    const wxString before = m_frame->stageFilePaths[0];
    wxTEST_DIALOG(Ribbon(ID_TOOL_SAVE_SCRIPT_AS, "vert"), AnswerFileDialog(Path("w.txt")));
    EXPECT_FALSE(wxFileExists(Path("w.txt")));
    EXPECT_EQ(m_frame->stageFilePaths[0], before);

    // Cancel leaves everything as it was.
    wxTEST_DIALOG(Ribbon(ID_TOOL_SAVE_SCRIPT_AS, ""), AnswerFileDialog(""));
    EXPECT_FALSE(wxFileExists(Path("c.vert")));
}

// Answers a failed save's message box, keeping what it said.
class ExpectSaveFailedBox : public wxExpectModalBase<wxMessageDialog, ExpectSaveFailedBox> {
public:
    explicit ExpectSaveFailedBox(wxString* message) : m_message(message) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetCaption(), "Save failed");
        *m_message = dialog->GetMessage();
        return wxID_OK;
    }

private:
    wxString* m_message;
};

// A save that fails says so, naming the file and the reason, and claims nothing: the title
// and the last saved text stay as they were.
TEST_F(MainWindow, AFailedSaveSaysWhyAndClaimsNothing)
{
    ASSERT_TRUE(wxFileName::Mkdir(Path("d.frag")));  // a folder where the file should go
    struct Case {
        wxString path;
        int error;
    };
    const Case cases[] = {
        {Path("d.frag"), EISDIR},
        {Path("no/such/folder.frag"), ENOENT},
        {"/proc/lumora-test.frag", 0},  // the kernel's own reason, whatever it is
    };
    const wxString title = m_frame->GetTitle(), sourceBefore = m_frame->stageSources[2];
    m_frame->stageSources[2] = "saved before";
    m_panel->Editor(2)->SetText("typed since");
    for (const Case& c : cases) {
        wxString message;
        bool saved = true;
        wxTEST_DIALOG(saved = m_frame->SaveStageFile(c.path), ExpectSaveFailedBox(&message));
        EXPECT_FALSE(saved) << c.path;
        EXPECT_TRUE(message.StartsWith(c.path + " could not be saved:\n")) << message;
        if (c.error) {
            EXPECT_TRUE(message.EndsWith(wxSysErrorMsgStr(c.error))) << message;
        }
        EXPECT_EQ(m_frame->GetTitle(), title);
        EXPECT_EQ(m_frame->stageSources[2], "saved before") << "the stage stays unsaved";
    }
    EXPECT_TRUE(wxDirExists(Path("d.frag")));
    EXPECT_EQ(m_frame->stageFilePaths[2], "/proc/lumora-test.frag") << "the new name is kept for the next try";
    m_frame->stageSources[2] = sourceBefore;
}

// A Latin-1 file opens with its text whole, the status bar says how it was read, and saved
// unchanged it keeps its bytes.
TEST_F(MainWindow, AnUnchangedLatin1FileSavesBackToTheSameBytes)
{
    const std::string bytes = "// caf\xe9 \xa9 2026\nvoid main() { gl_FragColor = vec4(1.0); }\r\n";
    WriteBytes(Path("l.frag"), bytes);
    ASSERT_TRUE(m_frame->LoadStageFile(Path("l.frag")));
    EXPECT_TRUE(m_panel->GetShaderText(2).StartsWith(wxString::FromUTF8("// café © 2026\n")))
        << m_panel->GetShaderText(2);
    // The other stages' files may be named there too: once, under load, a late file-watcher
    // event brought the default script's files back from disk, with their encodings, in the
    // middle of this test. What it checks is what is said of l.frag.
    EXPECT_TRUE(m_frame->GetStatusBar()->GetStatusText(0).EndsWith("l.frag: Latin-1"))
        << m_frame->GetStatusBar()->GetStatusText(0);
    ASSERT_TRUE(m_frame->SaveStageFile(Path("l.frag")));
    EXPECT_EQ(ReadBytes(Path("l.frag")), bytes);

    // Other line ends come back in the saving rule, the bytes otherwise the same.
    WriteBytes(Path("m.frag"), "// \xe0 la carte\r\n\r\nx\r\n\r\n");
    ASSERT_TRUE(m_frame->LoadStageFile(Path("m.frag")));
    ASSERT_TRUE(m_frame->SaveStageFile(Path("m.frag")));
    EXPECT_EQ(ReadBytes(Path("m.frag")), "// \xe0 la carte\n\nx\r\n");
}

// Binary files and files with NUL bytes are refused with a message and change nothing.
TEST_F(MainWindow, AFileThatIsNotTextIsRefused)
{
    const wxString editorBefore = m_panel->GetShaderText(2), pathBefore = m_frame->stageFilePaths[2];
    for (const std::string& bytes :
         {std::string("void main() {}\0\0\0", 17), std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)}) {
        WriteBytes(Path("b.frag"), bytes);
        EXPECT_FALSE(m_frame->LoadStageFile(Path("b.frag")));
        EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(0), "b.frag is not a text file; it was not opened.");
        EXPECT_EQ(m_panel->GetShaderText(2), editorBefore);
        EXPECT_EQ(m_frame->stageFilePaths[2], pathBefore);
    }
    ASSERT_TRUE(wxFileName::Mkdir(Path("f.frag")));
    EXPECT_FALSE(m_frame->LoadStageFile(Path("f.frag"))) << "a folder is not an empty file";
    EXPECT_EQ(m_panel->GetShaderText(2), editorBefore);
}

// A control character (as Ctrl+Alt+S once typed into an editor and Save wrote) is no sign of
// a binary file: the file opens, and the status bar says on which line the first one hides.
TEST_F(MainWindow, AFileWithControlCharactersOpensAndNamesTheLine)
{
    WriteBytes(Path("c.frag"), "void main()\r\n{\r\n    gl_FragColor = vec4(1.0);\x13\x01\r\n}\r\n");
    ASSERT_TRUE(m_frame->LoadStageFile(Path("c.frag")));
    EXPECT_EQ(m_frame->stageFilePaths[2], Path("c.frag"));
    EXPECT_EQ(m_frame->glView->Shader().Source(2), "void main()\n{\n    gl_FragColor = vec4(1.0);\x13\x01\n}\n");
    EXPECT_TRUE(m_panel->GetShaderText(2).StartsWith("void main()\n{\n    gl_FragColor = vec4(1.0);"))
        << m_panel->GetShaderText(2);
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(0), "c.frag holds a control character on line 3.");
}

TEST_F(MainWindow, TheFileDialogRefusesASecondShowWhileOpen)
{
    int nested = -1;
    class Nested : public wxExpectModalBase<wxFileDialog, Nested> {
    public:
        Nested(FileDialogEX* dialog, int* result) : m_dialog(dialog), m_result(result) {}

    protected:
        int OnInvoked(wxFileDialog*) const override
        {
            *m_result = m_dialog->ShowModal();
            return wxID_CANCEL;
        }

    private:
        FileDialogEX* m_dialog;
        int* m_result;
    };
    wxTEST_DIALOG(m_frame->FileDialog()->ShowModal(), Nested(m_frame->FileDialog(), &nested));
    EXPECT_EQ(nested, 0);
}

TEST_F(MainWindow, ErrorTextIsReplacedByEachReport)
{
    PostCommand(m_frame->glView, ID_ERROR_TEXT, "first");
    PostCommand(m_frame->glView, ID_ERROR_TEXT, "second");
    EXPECT_NE(m_frame->errorWindow->GetValue(), "second") << "queued, not shown inside the call";
    PumpPending();
    EXPECT_EQ(m_frame->errorWindow->GetValue(), "second");
}

TEST_F(MainWindow, ObjectAndCullingItemsSetTheView)
{
    Menu(ID_OBJECT_CUBE);
    EXPECT_EQ(m_frame->glView->ObjectKind(), 1);
    Menu(ID_OBJECT_PLANE);
    EXPECT_EQ(m_frame->glView->ObjectKind(), 2);
    Menu(ID_OBJECT_SPHERE);
    EXPECT_EQ(m_frame->glView->ObjectKind(), 0);
    for (int id : {ID_CULLING_BACK, ID_CULLING_FRONT, ID_CULLING_DISABLE}) {
        Menu(id);
        EXPECT_EQ(m_frame->glView->CullMode(), id - ID_CULLING_DISABLE);
    }
    wxRibbonToolBarEvent shader(wxEVT_RIBBONTOOLBAR_CLICKED, ID_TOOL_SHADER);
    shader.SetInt(1);
    m_frame->GetEventHandler()->ProcessEvent(shader);
    EXPECT_TRUE(m_frame->glView->UseShader());
    shader.SetInt(0);
    m_frame->GetEventHandler()->ProcessEvent(shader);
    EXPECT_FALSE(m_frame->glView->UseShader());
}

TEST_F(MainWindow, IdleShowsTheCaretLineAndKeepsItWithoutAFocusedEditor)
{
    m_panel->Editor(1)->SetText("a\nb\nc");
    wxRichTextCtrl* text = m_panel->Editor(1)->GetTextCtrl();
    text->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return text->HasFocus(); }));
    text->SetInsertionPoint(3);
    wxTheApp->ProcessIdle();
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(1), "line:2");
    m_panel->searchBox->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return m_panel->searchBox->HasFocus(); }));
    wxTheApp->ProcessIdle();
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(1), "line:2");
}

// The caret line follows the caret wherever a command moves it: a search (started from the
// search box, which keeps the focus), Goto line, and a jump from an error message.
TEST_F(MainWindow, TheCaretLineFollowsSearchGotoLineAndErrorJumps)
{
    RealDialogsAllowed realDialogs;
    m_panel->Editor(2)->SetText("a\nb\nc\nneedle\ne\nf\n");
    wxRichTextCtrl* text = m_panel->Editor(2)->GetTextCtrl();
    const auto statusLine = [&] { return m_frame->GetStatusBar()->GetStatusText(1); };
    const auto shows = [&](const char* expected) { return PumpUntil([&] { return statusLine() == expected; }); };
    text->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return text->HasFocus(); }));
    text->SetInsertionPoint(0);
    ASSERT_TRUE(shows("line:1")) << statusLine();

    m_panel->searchBox->SetValue("needle");
    m_panel->searchBox->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return m_panel->searchBox->HasFocus(); }));
    Menu(ID_MENU_SEARCH);
    long from = 0, to = 0;
    text->GetSelection(&from, &to);
    ASSERT_EQ(from, StartOfLine(text->GetValue(), 4)) << "the match is selected";
    EXPECT_TRUE(shows("line:4")) << "after a search: " << statusLine();

    text->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return text->HasFocus(); }));
    WhenDialogShows<wxNumberEntryDialog> answer([&](wxNumberEntryDialog*) {
        wxUIActionSimulator keys;
        keys.Char('a', wxMOD_CONTROL);
        keys.Text("2");
        keys.Char(WXK_RETURN);
    });
    Menu(ID_MENU_GOTO_LINE);
    ASSERT_TRUE(answer.Acted());
    ASSERT_TRUE(PumpUntil([&] { return text->GetInsertionPoint() == 2; }));
    EXPECT_TRUE(shows("line:2")) << "after Goto line: " << statusLine();

    PostCommand(m_frame->glView, ID_ERROR_TEXT, "Compile error in Fragment Shader\n0:6(1): error: x\n");
    PumpPending();
    ASSERT_TRUE(m_frame->JumpToErrorLine(1));
    ASSERT_EQ(text->GetInsertionPoint(), StartOfLine(text->GetValue(), 6));
    EXPECT_TRUE(shows("line:6")) << "after an error jump: " << statusLine();
}

// Every tool bar the user clicks: the three of the ribbon and each editor's own.
std::vector<wxRibbonToolBar*> AllToolBars(FrameMain_cls* frame)
{
    std::vector<wxRibbonToolBar*> bars;
    for (int id : {ID_TOOLBAR_HOME, ID_TOOLBAR_TEXTURE, ID_TOOLBAR_OBJECT})
        bars.push_back(wxDynamicCast(frame->ribbonBar->FindWindow(id), wxRibbonToolBar));
    for (int stage = 0; stage < 3; ++stage)
        bars.push_back(wxDynamicCast(frame->editorPanel->Editor(stage)->FindWindow(ID_TOOLBAR_HOME), wxRibbonToolBar));
    return bars;
}

// The tooltip GTK itself holds for a window, which is what it shows under the pointer.
wxString GtkTooltip(wxWindow* window)
{
#ifdef __WXGTK__
    using GetText = char* (*)(GtkWidget*);
    using Free = void (*)(void*);
    static const auto getText = reinterpret_cast<GetText>(dlsym(RTLD_DEFAULT, "gtk_widget_get_tooltip_text"));
    static const auto release = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "g_free"));
    if (!getText || !release)
        return "(GTK not found)";
    char* text = getText(window->GetConnectWidget());
    const wxString result = text ? wxString::FromUTF8(text) : wxString();
    release(text);
    return result;
#else
    return window->GetToolTipText();
#endif
}

void MoveMouse(wxWindow* window, const wxPoint& at)
{
    wxMouseEvent move(wxEVT_MOTION);
    move.SetPosition(at);
    move.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(move);
}

// The tools a user can point at, found where the pointer finds them. (Walking the bar by
// position does not work: the toolkit's GetToolByPos gives nothing past the first tool.)
std::vector<int> ToolsUnderThePointer(wxRibbonToolBar* bar)
{
    std::vector<int> ids;
    const wxSize size = bar->GetClientSize();
    for (int y = 0; y < size.y; y += 4) {
        for (int x = 0; x < size.x; x += 4) {
            if (const wxRibbonToolBarToolBase* tool = bar->GetToolByPos(x, y)) {
                const int id = bar->GetToolId(tool);
                if (std::find(ids.begin(), ids.end(), id) == ids.end())
                    ids.push_back(id);
            }
        }
    }
    return ids;
}

TEST_F(MainWindow, EveryToolShowsItsOwnHelpUnderThePointer)
{
    for (wxRibbonToolBar* bar : AllToolBars(m_frame)) {
        ASSERT_NE(bar, nullptr);
        const std::vector<int> ids = ToolsUnderThePointer(bar);
        // The pointer found every tool the bar holds.
        std::set<int> held;
        for (int id : AllCommandIds())
            if (bar->FindById(id))
                held.insert(id);
        EXPECT_EQ(std::set<int>(ids.begin(), ids.end()), held);
        EXPECT_GE(held.size(), 3u);
        std::set<wxString> helps;
        for (int id : ids) {
            const wxString help = bar->GetToolHelpString(id);
            EXPECT_NE(help, "") << "tool " << id;
            EXPECT_TRUE(helps.insert(help).second) << "two tools of one bar say \"" << help << "\"";
            // Off every tool first, so the tool bar sees the pointer arrive.
            MoveMouse(bar, wxPoint(-10, -10));
            const wxRect rect = bar->GetToolRect(id);
            MoveMouse(bar, rect.GetPosition() + rect.GetSize() / 2);
            EXPECT_EQ(bar->GetToolTipText(), help) << id;
            EXPECT_EQ(GtkTooltip(bar), help) << id;
        }
    }
}

// Records the picture each tool is painted with, by the tool's rectangle.
class RecordingArt : public wxRibbonDefaultArtProvider {
public:
    void DrawTool(wxDC& dc, wxWindow* window, const wxRect& rect, const wxBitmap& bitmap, wxRibbonButtonKind kind,
                  long state) override
    {
        m_drawn[rect] = bitmap;
        wxRibbonDefaultArtProvider::DrawTool(dc, window, rect, bitmap, kind, state);
    }
    std::map<wxRect, wxBitmap, bool (*)(const wxRect&, const wxRect&)> m_drawn{[](const wxRect& a, const wxRect& b) {
        return std::tie(a.x, a.y, a.width, a.height) < std::tie(b.x, b.y, b.width, b.height);
    }};
};

bool SamePicture(const wxBitmap& a, const wxBitmap& b)
{
    const wxImage x = a.ConvertToImage(), y = b.ConvertToImage();
    if (x.GetSize() != y.GetSize() || x.HasAlpha() != y.HasAlpha())
        return false;
    const size_t pixels = static_cast<size_t>(x.GetWidth()) * x.GetHeight();
    return memcmp(x.GetData(), y.GetData(), pixels * 3) == 0 &&
           (!x.HasAlpha() || memcmp(x.GetAlpha(), y.GetAlpha(), pixels) == 0);
}

TEST_F(MainWindow, ObjectAndCullingToolsShowTheChoiceMadeLast)
{
    auto* tools = wxDynamicCast(m_frame->ribbonBar->FindWindow(ID_TOOLBAR_OBJECT), wxRibbonToolBar);
    ASSERT_NE(tools, nullptr);
    RecordingArt art;
    tools->SetArtProvider(&art);
    struct Case {
        int item;
        const char* objectArt;   // what the object tool shows afterwards
        const char* cullingArt;  // and the culling tool
    };
    Menu(ID_OBJECT_SPHERE);
    Menu(ID_CULLING_DISABLE);
    // Each choice differs from the one before, so a tool that kept its picture is seen.
    const Case cases[] = {
        {ID_OBJECT_CUBE, "wxART_CULL_BACK", "wxART_CULLING"},   {ID_OBJECT_PLANE, "wxART_PLANE", "wxART_CULLING"},
        {ID_CULLING_BACK, "wxART_PLANE", "wxART_CULL_BACK"},    {ID_CULLING_FRONT, "wxART_PLANE", "wxART_CULL_FRONT"},
        {ID_OBJECT_SPHERE, "wxART_SPHERE", "wxART_CULL_FRONT"}, {ID_CULLING_DISABLE, "wxART_SPHERE", "wxART_CULLING"},
    };
    const wxRect objectRect = tools->GetToolRect(ID_TOOL_OBJECT);
    const wxRect cullingRect = tools->GetToolRect(ID_TOOL_CULLING);
    for (const Case& c : cases) {
        art.m_drawn.clear();
        Menu(c.item);
        // The choice itself must repaint the tools: nothing else here asks for it.
        const bool painted = PumpUntil([&] { return art.m_drawn.count(objectRect) && art.m_drawn.count(cullingRect); },
                                       std::chrono::seconds(5));
        ASSERT_TRUE(painted) << c.item;
        EXPECT_TRUE(SamePicture(art.m_drawn[objectRect], ToolIcon(c.objectArt))) << c.item << " " << c.objectArt;
        EXPECT_TRUE(SamePicture(art.m_drawn[cullingRect], ToolIcon(c.cullingArt))) << c.item << " " << c.cullingArt;
    }
    tools->SetArtProvider(m_frame->ribbonBar->GetArtProvider());
}

TEST_F(MainWindow, TypeRebuildAndSeeWhatTheShaderComputes)
{
    MainGLCanvas_cls* view = m_frame->glView;
    m_panel->SetShaderTexts(kVertex, "", "void main() { gl_FragColor = vec4(0.0, 0.5, 1.0, 1.0); }\n");
    Ribbon(ID_TOOL_REBUILD);
    PumpPending();
    EXPECT_EQ(m_frame->errorWindow->GetValue(), "Error would be shown here.");
    wxRibbonToolBarEvent shader(wxEVT_RIBBONTOOLBAR_CLICKED, ID_TOOL_SHADER);
    shader.SetInt(1);
    m_frame->GetEventHandler()->ProcessEvent(shader);
    const Rgb centre = PixelFrame(view).Centre();
    EXPECT_EQ(centre.r, 0);
    EXPECT_NEAR(centre.g, 128, 1);
    EXPECT_EQ(centre.b, 255);

    // A typing mistake: its log in the error window, the link box, and the fixed pipeline.
    m_panel->Editor(2)->SetText("void main() { gl_FragColor = vec4(0.0, 0.5, 1.0, 1.0) }\n");
    wxTEST_DIALOG(Ribbon(ID_TOOL_REBUILD), ExpectLinkErrorBox("Compile error in Fragment Shader\n"));
    PumpPending();
    EXPECT_TRUE(m_frame->errorWindow->GetValue().StartsWith("Compile error in Fragment Shader\n"));
    EXPECT_NE(PixelFrame(view).Centre().b, 255);
}

TEST_F(MainWindow, ObjectMenuChangesWhatIsDrawn)
{
    MainGLCanvas_cls* view = m_frame->glView;
    struct Case {
        int id;
        bool cornerCovered, beyondEdgeCovered;
    };
    // Probes: a point near the corner of the unit square, and one just beyond its edge.
    for (const Case& c :
         {Case{ID_OBJECT_SPHERE, false, false}, Case{ID_OBJECT_CUBE, true, true}, Case{ID_OBJECT_PLANE, true, false}}) {
        Menu(c.id);
        const PixelFrame frame(view);
        EXPECT_EQ(frame.AtScene(0.85, 0.85) != kBackground, c.cornerCovered) << c.id;
        EXPECT_EQ(frame.AtScene(1.1, 0) != kBackground, c.beyondEdgeCovered) << c.id;
    }
    Menu(ID_OBJECT_SPHERE);
}

// Answers the go-to-line box, remembering the line it offered.
class ExpectLineBox : public wxExpectModalBase<wxNumberEntryDialog, ExpectLineBox> {
public:
    ExpectLineBox(int answer, long* offered) : m_answer(answer), m_offered(offered) {}

protected:
    int OnInvoked(wxNumberEntryDialog* dialog) const override
    {
        *m_offered = dialog->GetValue();
        return m_answer;
    }

private:
    int m_answer;
    long* m_offered;
};

TEST_F(MainWindow, GotoLineOffersTheCaretLineAndCancelLeavesTheCaret)
{
    m_panel->Editor(2)->SetText("one\ntwo\nthree");
    wxRichTextCtrl* text = m_panel->Editor(2)->GetTextCtrl();
    text->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return text->HasFocus(); }));
    text->SetInsertionPoint(9);  // line 3
    long offered = 0;
    wxTEST_DIALOG(Menu(ID_MENU_GOTO_LINE), ExpectLineBox(wxID_OK, &offered));
    PumpPending();
    EXPECT_EQ(offered, 3);
    EXPECT_EQ(text->GetInsertionPoint(), 8) << "OK moves to the start of the offered line";
    text->SetInsertionPoint(5);
    wxTEST_DIALOG(Menu(ID_MENU_GOTO_LINE), ExpectLineBox(wxID_CANCEL, &offered));
    PumpPending();
    EXPECT_EQ(text->GetInsertionPoint(), 5) << "Cancel moves nothing";
}

// The line typed into the real dialog, from the focused editor or else the one used last;
// afterwards typing goes in at the start of that line.
TEST_F(MainWindow, GotoLineThroughTheRealDialogPutsTheUserAtTheLine)
{
    RealDialogsAllowed realDialogs;
    m_panel->Editor(1)->SetText("one\ntwo\nthree\nfour");
    wxRichTextCtrl* text = m_panel->Editor(1)->GetTextCtrl();
    struct Case {
        wxWindow* focusedBefore;
        const char* line;
        const char* expected;
    };
    const Case cases[] = {
        {text, "3", "one\ntwo\nXthree\nfour"},
        {m_panel->searchBox, "2", "one\nXtwo\nXthree\nfour"},  // the editor used last
    };
    for (const Case& c : cases) {
        c.focusedBefore->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return c.focusedBefore->HasFocus(); }));
        WhenDialogShows<wxNumberEntryDialog> answer([&](wxNumberEntryDialog*) {
            wxUIActionSimulator keys;
            keys.Char('a', wxMOD_CONTROL);
            keys.Text(c.line);
            keys.Char(WXK_RETURN);
        });
        Menu(ID_MENU_GOTO_LINE);
        EXPECT_TRUE(answer.Acted());
        ASSERT_TRUE(PumpUntil([&] { return text->HasFocus(); })) << "the focus is back in the editor";
        wxUIActionSimulator().Char('X', wxMOD_SHIFT);
        EXPECT_TRUE(PumpUntil([&] { return m_panel->Editor(1)->GetText() == c.expected; }))
            << m_panel->Editor(1)->GetText();
    }
}

// What the About box showed while it was open.
struct AboutSeen {
    bool shown = false;
    wxSize html, page;
    bool scrollBars = true;
    wxString text;  // the page as the HTML window renders it, without markup
};

class ExpectAbout : public wxExpectModalBase<wxDialog, ExpectAbout> {
public:
    explicit ExpectAbout(AboutSeen* seen) : m_seen(seen) {}

protected:
    int OnInvoked(wxDialog* dialog) const override
    {
        m_seen->shown = true;
        auto* html = wxDynamicCast(dialog->FindWindow("htmlWindow"), wxHtmlWindow);
        if (html) {
            m_seen->html = html->GetSize();
            if (const wxHtmlContainerCell* page = html->GetInternalRepresentation())
                m_seen->page = wxSize(page->GetWidth(), page->GetHeight());
            m_seen->scrollBars =
                html->HasScrollbar(wxVERTICAL) && html->GetScrollRange(wxVERTICAL) > html->GetScrollThumb(wxVERTICAL);
            m_seen->text = html->ToText();
        }
        return wxID_OK;
    }

private:
    AboutSeen* m_seen;
};

TEST_F(MainWindow, AboutRendersThePageWithoutScrollBars)
{
    AboutSeen seen;
    wxTEST_DIALOG(Menu(wxID_ABOUT), ExpectAbout(&seen));
    EXPECT_GT(seen.page.y, 200) << "the page was loaded";
    EXPECT_EQ(seen.html, seen.page);
    EXPECT_FALSE(seen.scrollBars);
    // Rendered, not shown as source: the text starts with the program's name and holds no tag.
    EXPECT_TRUE(seen.text.Strip(wxString::both).StartsWith("Lumora")) << seen.text;
    EXPECT_EQ(seen.text.Find('<'), wxNOT_FOUND) << seen.text;
    EXPECT_NE(seen.text.Find("Rebuild"), wxNOT_FOUND);
}

TEST_F(MainWindow, AboutWithoutItsPageShowsAnEmptyBox)
{
    AboutSeen seen;
    {
        const WorkingFolder inside(m_folder.Path());  // no Resource/about.htm here
        wxTEST_DIALOG(Menu(wxID_ABOUT), ExpectAbout(&seen));
    }
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, "");
    EXPECT_EQ(seen.html, seen.page) << "sized to the empty page";
    EXPECT_FALSE(seen.scrollBars);
}

TEST_F(MainWindow, ThumbnailsFillTheirPanelsAndClear)
{
    TexturePanel_cls* panel = m_frame->texturePanel;
    BitmapPanel_cls* slot0 = panel->Thumbnail(0);
    const wxSize size = slot0->GetClientSize();
    ASSERT_GT(size.x, 0);
    wxImage image(200, 100);
    image.SetRGB(wxRect(0, 0, 200, 100), 10, 200, 30);
    panel->SetThumbnail(0, image);
    ASSERT_TRUE(slot0->m_bitmaps[0].IsOk());
    EXPECT_EQ(slot0->m_bitmaps[0].GetSize(), size);
    const wxImage shown = slot0->m_bitmaps[0].ConvertToImage();
    EXPECT_EQ(shown.GetGreen(size.x / 2, size.y / 2), 200);

    panel->SetThumbnail(1, wxImage());  // invalid: ignored
    EXPECT_FALSE(panel->Thumbnail(1)->m_bitmaps[0].IsOk());
    panel->ClearThumbnails();
    EXPECT_FALSE(slot0->m_bitmaps[0].IsOk());
}

TEST_F(MainWindow, ThumbnailClicksAndKeysReachTheTexturePanel)
{
    TexturePanel_cls* panel = m_frame->texturePanel;
    BitmapPanel_cls* slot1 = panel->Thumbnail(1);
    int clicks = 0, keys = 0, keyId = 0;
    auto onClick = [&](wxMouseEvent& event) { clicks += event.GetId() == slot1->GetId(); };
    auto onKey = [&](wxKeyEvent& event) {
        ++keys;
        keyId = event.GetId();
    };
    panel->Bind(wxEVT_LEFT_UP, onClick);
    panel->Bind(wxEVT_KEY_DOWN, onKey);
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent event(type);
        event.SetEventObject(slot1);
        slot1->GetEventHandler()->ProcessEvent(event);
    }
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.SetId(slot1->GetId());
    key.SetEventObject(slot1);
    slot1->GetEventHandler()->ProcessEvent(key);
    panel->Unbind(wxEVT_LEFT_UP, onClick);
    panel->Unbind(wxEVT_KEY_DOWN, onKey);

    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(slot1->m_currentIndex, 0) << "one bitmap: the click changes nothing";
    EXPECT_FALSE(slot1->m_pressed);
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(keyId, panel->GetId()) << "forwarded under the parent's id";
}

}  // namespace
