// The main window's layout and commands, driven through its real event table. Dialogs are
// answered with wxTEST_DIALOG; files live in a temporary folder.

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <wx/clrpicker.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/numdlg.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/toolbar.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include "app/CommandIds.h"
#include "app/FileDialogEX.h"
#include "app/FrameMain_cls.h"
#include "app/PostCommand.h"
#include "editor/LeftPanel_cls.h"
#include "editor/ShaderTextCtrl_cls.h"
#include "model/BitmapPanel_cls.h"
#include "model/TexturePanel_cls.h"
#include "render/MainGLCanvas_cls.h"
#include "render/ShaderText.h"
#include "support/AnswerFileDialog.h"
#include "support/GuiTestMain.h"
#include "support/PixelFrame.h"

namespace {

const char* const kVertex = "void main() { gl_FrontColor = gl_Color; gl_Position = ftransform(); }\n";
const char* const kFragment = "void main() { gl_FragColor = vec4(1.0); }\n";

std::string ReadBytes(const wxString& path)
{
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteBytes(const wxString& path, const std::string& bytes)
{
    std::ofstream(path.fn_str(), std::ios::binary) << bytes;
}

class MainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        m_frame = TestFrame();
        m_panel = m_frame->editorPanel;
        m_dir = wxFileName::CreateTempFileName("lumora-scripts");
        wxRemoveFile(m_dir);
        ASSERT_TRUE(wxFileName::Mkdir(m_dir));
        for (int i = 0; i < 3; ++i)
            m_savedPaths[i] = m_frame->stageFilePaths[i];
    }
    void TearDown() override
    {
        // GTK's chooser watches the folder it last showed and opens an error box of its own
        // when that folder vanishes: move it away before removing the temporary folder.
        m_frame->FileDialog()->SetStartLocation(wxGetCwd(), wxEmptyString);
        PumpPending();
        wxFileName::Rmdir(m_dir, wxPATH_RMDIR_RECURSIVE);
        // Back to the start-up state for the tests that follow.
        for (int i = 0; i < 3; ++i) {
            m_frame->stageFilePaths[i] = m_savedPaths[i];
            m_frame->glView->Shader().SetSource(i, ReadShaderFile(m_savedPaths[i]));
        }
        m_frame->CopyProgramSourcesToEditors();
        m_frame->UpdateTitle();
    }

    wxString Path(const wxString& name) const { return m_dir + "/" + name; }
    void Ribbon(int id, const wxString& text = wxEmptyString)
    {
        wxRibbonToolBarEvent event(wxEVT_RIBBONTOOLBAR_CLICKED, id);
        event.SetString(text);
        m_frame->GetEventHandler()->ProcessEvent(event);
    }
    void Menu(int id, const wxString& text = wxEmptyString)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetString(text);
        m_frame->GetEventHandler()->ProcessEvent(event);
    }

    FrameMain_cls* m_frame = nullptr;
    LeftPanel_cls* m_panel = nullptr;
    wxString m_dir;
    wxString m_savedPaths[3];
};

TEST_F(MainWindow, FreshStart)
{
    EXPECT_EQ(FirstPaintOutcome().title, "Lumora - GouraudBasic.vert - GouraudBasic.geom - GouraudBasic.frag");
    EXPECT_EQ(FirstPaintOutcome().caretStatus, "");
    EXPECT_EQ(m_frame->GetSize(), wxSize(1920, 1030));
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
    EXPECT_FALSE(texture->GetToolState(ID_TOOL_TEXTURE));
    EXPECT_EQ(home->GetToolCount(), 8u);  // separators count as tools
    EXPECT_FALSE(m_frame->glView->UseShader());
    EXPECT_FALSE(m_frame->glView->TextureOn());
    const wxMenuBar* menus = m_frame->GetMenuBar();
    ASSERT_EQ(menus->GetMenuCount(), 3u);
    EXPECT_EQ(menus->GetMenuLabel(0), "File(&F)");
    EXPECT_EQ(menus->FindItem(ID_MENU_SAVE_SCRIPT_AS)->GetItemLabelText(), "Save Script As");
    EXPECT_NE(menus->FindItem(wxID_EXIT), nullptr);
}

TEST_F(MainWindow, OpenFromTheMenuLoadsAllThreeStagesByBaseName)
{
    WriteBytes(Path("x.vert"), kVertex);
    WriteBytes(Path("x.geom"), "");  // an empty geometry file: a blank stage, left out
    WriteBytes(Path("x.frag"), std::string(kFragment) + "\n\n  \n");
    m_frame->errorWindow->SetValue("before");
    wxString wildcard;
    // The user picks the geometry file; the menu command travels as a posted ribbon command.
    wxTEST_DIALOG(Menu(ID_MENU_OPEN_SCRIPT); PumpPending(),
                  AnswerFileDialog(Path("x.geom"), &wildcard));
    PumpPending();
    EXPECT_EQ(wildcard, "Shader (*.vert, *.geom, *.frag)|*.vert;*.geom;*.frag");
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

TEST_F(MainWindow, OpenFromAnEditorsToolChangesOnlyThatStage)
{
    WriteBytes(Path("y.frag"), kFragment);
    WriteBytes(Path("y.vert"), "never read\n");
    const wxString vertexBefore = m_frame->glView->Shader().m_vertexSource;
    m_panel->Editor(0)->SetText("unbuilt change");
    wxString wildcard;
    wxRibbonToolBarEvent open(wxEVT_RIBBONTOOLBAR_CLICKED, ID_TOOL_OPEN_SCRIPT);
    wxTEST_DIALOG(m_panel->Editor(2)->GetEventHandler()->ProcessEvent(open),
                  AnswerFileDialog(Path("y.frag"), &wildcard));
    EXPECT_EQ(wildcard, "Vertex Shader (*.frag)|*.frag");
    EXPECT_EQ(m_frame->glView->Shader().m_fragmentSource, kFragment);
    EXPECT_EQ(m_frame->glView->Shader().m_vertexSource, vertexBefore);
    EXPECT_EQ(m_panel->GetShaderText(0) + "\n", vertexBefore) << "editors are refreshed from the program";
    EXPECT_EQ(m_frame->GetTitle(), "Lumora - GouraudBasic.vert - GouraudBasic.geom - y.frag");
    PumpPending();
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
    EXPECT_EQ(wildcard, "Vertex Shader (*.geom)|*.geom");
    EXPECT_TRUE(style & wxFD_SAVE);
    EXPECT_EQ(ReadBytes(Path("g.geom")), "g\r\n");
    EXPECT_EQ(m_frame->stageSources[1], "g");
    EXPECT_EQ(m_frame->GetTitle(), "Lumora - s.vert - g.geom - s.frag");
    // The next use of the dialog starts from the open style again.
    EXPECT_EQ(m_frame->FileDialog()->Dialog()->GetWindowStyle() & wxFD_SAVE, 0);
    EXPECT_EQ(m_frame->FileDialog()->Dialog()->GetWildcard(), "*");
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

TEST_F(MainWindow, AFailedSaveKeepsTheOldTitle)
{
    ASSERT_TRUE(wxFileName::Mkdir(Path("d.frag")));  // a folder where the file should go
    const wxString title = m_frame->GetTitle();
    m_frame->SaveStageFile(Path("d.frag"));
    EXPECT_TRUE(wxDirExists(Path("d.frag")));
    EXPECT_EQ(m_frame->GetTitle(), title);
    EXPECT_EQ(m_frame->stageFilePaths[2], Path("d.frag")) << "the new name is kept for the next try";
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

// Answers the link-error box.
class ExpectLinkBox : public wxExpectModalBase<wxMessageDialog, ExpectLinkBox> {
protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetCaption(), "!!");
        return wxID_OK;
    }
};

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
    wxTEST_DIALOG(Ribbon(ID_TOOL_REBUILD), ExpectLinkBox());
    PumpPending();
    EXPECT_TRUE(m_frame->errorWindow->GetValue().StartsWith("Compile error in Fragment Shader\n"));
    EXPECT_NE(PixelFrame(view).Centre().b, 255);

    shader.SetInt(0);
    m_frame->GetEventHandler()->ProcessEvent(shader);
    m_frame->stageSources[0] = ReadShaderFile(m_savedPaths[0]);
    m_frame->stageSources[1] = ReadShaderFile(m_savedPaths[1]);
    m_frame->stageSources[2] = ReadShaderFile(m_savedPaths[2]);
    view->RebuildProgram();
    PumpPending();
}

TEST_F(MainWindow, ObjectMenuChangesWhatIsDrawn)
{
    MainGLCanvas_cls* view = m_frame->glView;
    struct Case {
        int id;
        bool cornerCovered, beyondEdgeCovered;
    };
    // Probes: a point near the corner of the unit square, and one just beyond its edge.
    for (const Case& c : {Case{ID_OBJECT_SPHERE, false, false}, Case{ID_OBJECT_CUBE, true, true},
                          Case{ID_OBJECT_PLANE, true, false}}) {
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

TEST_F(MainWindow, GotoLineOffersTheCaretLineAndCancelPassesMinusOne)
{
    m_panel->Editor(2)->SetText("one\ntwo\nthree");
    wxRichTextCtrl* text = m_panel->Editor(2)->GetTextCtrl();
    text->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return text->HasFocus(); }));
    text->SetInsertionPoint(9);  // line 3
    long offered = 0;
    wxTEST_DIALOG(Menu(ID_MENU_GOTO_LINE), ExpectLineBox(wxID_OK, &offered));
    EXPECT_EQ(offered, 3);
    EXPECT_EQ(text->GetInsertionPoint(), 8) << "OK moves to the start of the offered line";
    wxTEST_DIALOG(Menu(ID_MENU_GOTO_LINE), ExpectLineBox(wxID_CANCEL, &offered));
    EXPECT_EQ(text->GetInsertionPoint(), 0) << "Cancel hands -1 on, which means the first line";
}

TEST_F(MainWindow, AboutShowsThePageWithoutScrollBars)
{
    wxSize htmlSize, pageSize;
    bool scrollBars = true;
    class ExpectAbout : public wxExpectModalBase<wxDialog, ExpectAbout> {
    public:
        ExpectAbout(wxSize* html, wxSize* page, bool* bars) : m_html(html), m_page(page), m_bars(bars) {}

    protected:
        int OnInvoked(wxDialog* dialog) const override
        {
            auto* html = wxDynamicCast(dialog->FindWindow("htmlWindow"), wxHtmlWindow);
            if (html) {
                *m_html = html->GetSize();
                *m_page = wxSize(html->GetInternalRepresentation()->GetWidth(),
                                 html->GetInternalRepresentation()->GetHeight());
                *m_bars = html->HasScrollbar(wxVERTICAL) && html->GetScrollRange(wxVERTICAL) > html->GetScrollThumb(wxVERTICAL);
            }
            return wxID_OK;
        }

    private:
        wxSize* m_html;
        wxSize* m_page;
        bool* m_bars;
    };
    wxTEST_DIALOG(Menu(wxID_ABOUT), ExpectAbout(&htmlSize, &pageSize, &scrollBars));
    EXPECT_GT(pageSize.y, 200) << "the page was loaded";
    EXPECT_EQ(htmlSize, pageSize);
    EXPECT_FALSE(scrollBars);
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
