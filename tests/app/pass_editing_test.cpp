// Passes in the window: tabs that come with the passes, channel settings, and buffers that
// feed back frame after frame as the view draws.

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/tglbtn.h>

#include "app/ui/CommandIds.h"
#include "app/ui/FrameMain_cls.h"
#include "editor/ui/LeftPanel_cls.h"
#include "editor/ui/ShaderTextCtrl_cls.h"
#include "render/ui/MainGLCanvas_cls.h"
#include "support/AnswerMessageBox.h"
#include "support/GuiTestMain.h"
#include "support/PixelFrame.h"
#include "support/StageFilesTest.h"

namespace {

class PassEditing : public StageFilesTest {
protected:
    void SetUp() override
    {
        StageFilesTest::SetUp();
        m_view = m_frame->glView;
        ASSERT_TRUE(PumpUntil([this] { return m_view->IsGLReady(); })) << "the view was never painted";
        m_view->SetUseShader(true);
    }
    wxWindow* Tab(const char* name) const { return wxWindow::FindWindowByName(name, m_panel); }

    MainGLCanvas_cls* m_view = nullptr;
};

// The tab row shows while there is more than the Image pass; each pass has a full editor with
// a name of its own, and the fragment editor is still "frag".
TEST_F(PassEditing, TabsComeAndGoWithThePasses)
{
    EXPECT_EQ(Tab("tabimage"), nullptr) << "a plain script has no tabs";
    Menu(ID_MENU_ADD_BUFFER);
    Menu(ID_MENU_ADD_COMMON);
    Menu(ID_MENU_ADD_BUFFER);
    PumpPending();
    EXPECT_EQ(m_panel->Passes(),
              (std::vector<PassKind>{PassKind::Image, PassKind::Common, PassKind::BufferA, PassKind::BufferB}));
    ASSERT_NE(Tab("tabimage"), nullptr);
    EXPECT_TRUE(Tab("tabimage")->IsShownOnScreen());
    EXPECT_EQ(m_panel->ShownPass(), PassKind::BufferB) << "a new pass is shown";
    ASSERT_NE(m_panel->PassEditor(PassKind::BufferA), nullptr);
    EXPECT_EQ(m_panel->PassEditor(PassKind::BufferA)->GetName(), "bufferA");
    EXPECT_EQ(m_panel->PassEditor(PassKind::Image), m_panel->Editor(2));
    EXPECT_EQ(m_panel->Editor(2)->GetName(), "frag");

    // Clicking a tab shows its pass.
    auto* common = static_cast<wxToggleButton*>(Tab("tabcommon"));
    ASSERT_NE(common, nullptr);
    wxCommandEvent click(wxEVT_TOGGLEBUTTON, common->GetId());
    click.SetEventObject(common);
    common->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(m_panel->ShownPass(), PassKind::Common);
    EXPECT_TRUE(common->GetValue());
    EXPECT_FALSE(static_cast<wxToggleButton*>(Tab("tabimage"))->GetValue());

    // An empty pass goes without a question; the Image pass never goes.
    Menu(ID_MENU_REMOVE_PASS);
    m_panel->ShowPass(PassKind::BufferB);
    m_panel->PassEditor(PassKind::BufferB)->SetText("void mainImage(out vec4 c, in vec2 p) { c = vec4(1.0); }\n");
    wxTEST_DIALOG(Menu(ID_MENU_REMOVE_PASS), wxExpectModal<wxMessageDialog>(wxNO));
    EXPECT_NE(m_panel->PassEditor(PassKind::BufferB), nullptr) << "the user said no";
    wxTEST_DIALOG(Menu(ID_MENU_REMOVE_PASS), wxExpectModal<wxMessageDialog>(wxYES));
    m_panel->ShowPass(PassKind::BufferA);
    Menu(ID_MENU_REMOVE_PASS);
    m_panel->ShowPass(PassKind::Image);
    Menu(ID_MENU_REMOVE_PASS);
    PumpPending();
    EXPECT_EQ(m_panel->Passes(), std::vector<PassKind>{PassKind::Image});
    EXPECT_EQ(Tab("tabimage"), nullptr) << "the window is as it was";
    EXPECT_EQ(m_panel->ShownPass(), PassKind::Image);
}

// Buffer A adds one to its own last frame; the Image pass shows it in tenths. Every frame the
// view draws while time plays is one step: after the frames drawn since a restart, Buffer A
// holds their count. A repaint while paused steps nothing.
TEST_F(PassEditing, ABufferFeedsBackOneStepAFrameDrawn)
{
    Menu(ID_MENU_ADD_BUFFER);
    ChannelInput bufferA;
    bufferA.source = ChannelSource::Buffer;
    bufferA.buffer = 0;
    bufferA.filter = ChannelFilter::Nearest;
    m_frame->SetChannel(PassKind::BufferA, 0, bufferA);
    m_frame->SetChannel(PassKind::Image, 0, bufferA);
    m_panel->PassEditor(PassKind::BufferA)
        ->SetText("void mainImage(out vec4 c, in vec2 p) { c = texelFetch(iChannel0, ivec2(p), 0) + 1.0; }\n");
    m_panel->Editor(2)->SetText(
        "void mainImage(out vec4 c, in vec2 p) { c = vec4(texelFetch(iChannel0, ivec2(p), 0).r / 10.0); }\n");
    Ribbon(ID_TOOL_REBUILD);
    PumpPending();
    ASSERT_TRUE(m_view->Shader().Linked()) << m_frame->errorWindow->GetValue();
    EXPECT_EQ(m_frame->errorWindow->GetValue().BeforeFirst('\n'), "Error would be shown here.");
    EXPECT_TRUE(m_view->Animating()) << "a buffer that feeds back moves with the frames";

    if (!m_view->Playing())
        Menu(ID_MENU_PLAY_PAUSE);
    Menu(ID_MENU_RESTART_TIME);
    for (int i = 0; i < 4; ++i)
        PixelFrame drawn(m_view);
    const PixelFrame fifth(m_view);
    EXPECT_EQ(m_view->Clock().Frame(), 4);
    ASSERT_FALSE(m_view->ReadBuffer(0).empty());
    EXPECT_EQ(m_view->ReadBuffer(0)[0], 5.0f);
    EXPECT_NEAR(fifth.Centre().r, 128, 1);

    Menu(ID_MENU_PLAY_PAUSE);  // paused
    PixelFrame again(m_view);
    EXPECT_EQ(m_view->ReadBuffer(0)[0], 5.0f) << "a repaint without a step draws the Image pass alone";
    EXPECT_NEAR(again.Centre().r, 128, 1);
    Menu(ID_MENU_PLAY_PAUSE);
}

// A failing buffer is named in the error window, with its own lines, beside a working Image.
TEST_F(PassEditing, AFailingPassIsNamedWithItsOwnLines)
{
    Menu(ID_MENU_ADD_BUFFER);
    m_panel->PassEditor(PassKind::BufferA)
        ->SetText("void mainImage(out vec4 c, in vec2 p)\n{\n    c = vec4(undeclaredThing);\n}\n");
    m_panel->Editor(2)->SetText("void mainImage(out vec4 c, in vec2 p) { c = vec4(1.0); }\n");
    m_frame->SetLiveRebuild(true);
    wxCommandEvent edited(EVT_STAGE_EDITED);
    m_frame->GetEventHandler()->ProcessEvent(edited);
    ASSERT_TRUE(PumpUntil([this] { return m_frame->errorWindow->GetValue().Contains("Buffer A"); }))
        << m_frame->errorWindow->GetValue();
    const wxString errors = m_frame->errorWindow->GetValue();
    EXPECT_TRUE(errors.StartsWith("Compile error in Buffer A\n")) << errors;
    EXPECT_TRUE(errors.Contains("0:3(")) << "line 3 of the pass's own text: " << errors;
}

}  // namespace

namespace {

// Saving the fragment stage saves the passes beside it and the project file naming them;
// opening the project file brings back the passes, their texts and their inputs.
TEST_F(PassEditing, AScriptOfPassesIsSavedAndOpenedWhole)
{
    const wxString bufferText = "void mainImage(out vec4 c, in vec2 p) { c = vec4(0.25); }\n";
    const wxString commonText = "float twice(float x) { return 2.0 * x; }\n";
    Menu(ID_MENU_ADD_BUFFER);
    Menu(ID_MENU_ADD_COMMON);
    m_panel->PassEditor(PassKind::BufferA)->SetText(bufferText);
    m_panel->PassEditor(PassKind::BufferA)->SetModified(true);
    m_panel->PassEditor(PassKind::Common)->SetText(commonText);
    ChannelInput bufferA;
    bufferA.source = ChannelSource::Buffer;
    bufferA.wrap = ChannelWrap::Repeat;
    m_frame->SetChannel(PassKind::Image, 1, bufferA);
    m_panel->Editor(2)->SetText(
        "void mainImage(out vec4 c, in vec2 p) { c = vec4(twice(texture(iChannel1, p).r)); }\n");
    EXPECT_EQ(m_frame->ModifiedStages() & 4, 4) << "a pass's edits are the fragment stage's";

    ASSERT_TRUE(m_frame->SaveStageFile(Path("wave.frag")));
    EXPECT_FALSE(m_panel->PassEditor(PassKind::BufferA)->IsModified());
    EXPECT_EQ(m_frame->ModifiedStages() & 4, 0);
    for (const char* name : {"wave.bufferA.glsl", "wave.common.glsl", "wave.lumora"})
        EXPECT_TRUE(wxFileExists(Path(name))) << name;

    // A new script is a plain one; the project opens as it was saved.
    m_frame->SetProject(PassProject{});
    EXPECT_EQ(m_panel->PassEditor(PassKind::BufferA), nullptr);
    m_frame->OpenFromCommandLine(Path("wave.lumora"));
    PumpPending();
    EXPECT_EQ(m_frame->errorWindow->GetValue().BeforeFirst('\n'), "Error would be shown here.")
        << m_frame->errorWindow->GetValue();
    ASSERT_NE(m_panel->PassEditor(PassKind::BufferA), nullptr);
    // As stage files are: without the last line end, which the file has.
    EXPECT_EQ(m_panel->PassEditor(PassKind::BufferA)->GetText(), wxString(bufferText).Trim());
    EXPECT_EQ(m_panel->PassEditor(PassKind::Common)->GetText(), wxString(commonText).Trim());
    ASSERT_NE(m_frame->Project().Find(PassKind::Image), nullptr);
    EXPECT_EQ(m_frame->Project().Find(PassKind::Image)->channels[1], bufferA);
    EXPECT_TRUE(m_frame->stageFilePaths[2].EndsWith("wave.frag"));
    EXPECT_EQ(PixelFrame(m_view).Centre().r, 128) << "Common's twice() of Buffer A's 0.25";

    // A broken project file changes nothing and says where.
    WriteBytes(Path("broken.lumora"), "{\n  \"lumora\": 1,\n  \"stages\": {\"fragment\": \"../x.frag\"}\n}\n");
    m_frame->OpenFromCommandLine(Path("broken.lumora"));
    EXPECT_TRUE(m_frame->errorWindow->GetValue().Contains("line 3")) << m_frame->errorWindow->GetValue();
    EXPECT_NE(m_panel->PassEditor(PassKind::BufferA), nullptr);
}

// A gallery export opens as an unsaved script of its passes, with what Lumora does not feed
// named.
TEST_F(PassEditing, AGalleryExportOpensAsItsPasses)
{
    WriteBytes(Path("export.json"),
               R"({"Shader": {"info": {"name": "count", "id": "x"}, "renderpass": [
  {"type": "image", "name": "Image", "code": "void mainImage(out vec4 c, in vec2 p) { c = texelFetch(iChannel0, ivec2(p), 0) / 10.0; }",
   "inputs": [{"id": 257, "channel": 0, "ctype": "buffer", "src": "/media/previz/buffer00.png",
               "sampler": {"filter": "nearest", "wrap": "clamp", "vflip": "false"}},
              {"id": 9, "channel": 1, "ctype": "cubemap", "src": "/media/a/cube.png"}],
   "outputs": [{"id": 37, "channel": 0}]},
  {"type": "buffer", "name": "Buffer A", "code": "void mainImage(out vec4 c, in vec2 p) { c = texelFetch(iChannel0, ivec2(p), 0) + 1.0; }",
   "inputs": [{"id": 257, "channel": 0, "ctype": "buffer", "src": "/media/previz/buffer00.png",
               "sampler": {"filter": "nearest", "wrap": "clamp", "vflip": "false"}}],
   "outputs": [{"id": 257, "channel": 0}]}]}})");
    m_frame->OpenFromCommandLine(Path("export.json"));
    PumpPending();
    const wxString said = m_frame->errorWindow->GetValue();
    EXPECT_TRUE(said.Contains("cubemap")) << said;
    EXPECT_TRUE(m_view->Shader().Linked()) << said;
    EXPECT_EQ(m_panel->Passes(), (std::vector<PassKind>{PassKind::Image, PassKind::BufferA}));
    EXPECT_TRUE(m_panel->PassEditor(PassKind::BufferA)->IsModified()) << "not saved anywhere yet";
    EXPECT_TRUE(m_frame->stageFilePaths[2].empty());

    if (!m_view->Playing())
        Menu(ID_MENU_PLAY_PAUSE);
    Menu(ID_MENU_RESTART_TIME);
    for (int i = 0; i < 2; ++i)
        PixelFrame drawn(m_view);
    EXPECT_NEAR(PixelFrame(m_view).Centre().r, 77, 1) << "three steps: 0.3";
}

}  // namespace

namespace {

// The passes' unsaved texts and the project's inputs are kept for recovery with the stages'; a
// run that did not end cleanly gives them back, passes and inputs included.
TEST_F(PassEditing, UnsavedPassesAreKeptAndRestoredWithTheirInputs)
{
    Menu(ID_MENU_ADD_BUFFER);
    ChannelInput keyboard;
    keyboard.source = ChannelSource::Keyboard;
    m_frame->SetChannel(PassKind::BufferA, 2, keyboard);
    m_panel->PassEditor(PassKind::BufferA)->SetText("// buffer text, unsaved\n");
    m_panel->PassEditor(PassKind::BufferA)->SetModified(true);
    const wxString typed = m_panel->PassEditor(PassKind::BufferA)->GetText();
    m_frame->WriteRecovery();
    const wxString kept = m_frame->RecoveryPath();
    ASSERT_FALSE(kept.empty());
    ASSERT_TRUE(wxFileExists(kept + "/bufferA"));
    ASSERT_TRUE(wxFileExists(kept + "/lumora"));

    // The same files as a run that ended without a word would have left them.
    const wxString root = Path("leftovers");
    ASSERT_TRUE(wxFileName::Mkdir(root + "/run-left", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    for (const char* name : {"bufferA", "lumora"})
        ASSERT_TRUE(wxCopyFile(kept + "/" + name, root + "/run-left/" + name));
    WriteBytes(root + "/run-left/lock", "");  // the lock a run holds while it lives; free now
    m_panel->PassEditor(PassKind::BufferA)->SetModified(false);
    m_frame->SetProject(PassProject{});
    ASSERT_EQ(m_panel->PassEditor(PassKind::BufferA), nullptr);

    MessageBoxSeen seen;
    wxTEST_DIALOG(m_frame->OfferRecovery(root), AnswerMessageBox(wxID_YES, &seen));
    EXPECT_TRUE(seen.message.Contains("Buffer A")) << seen.message;
    ASSERT_NE(m_panel->PassEditor(PassKind::BufferA), nullptr);
    EXPECT_EQ(m_panel->PassEditor(PassKind::BufferA)->GetText(), typed);
    EXPECT_TRUE(m_panel->PassEditor(PassKind::BufferA)->IsModified());
    ASSERT_NE(m_frame->Project().Find(PassKind::BufferA), nullptr);
    EXPECT_EQ(m_frame->Project().Find(PassKind::BufferA)->channels[2], keyboard);
}

}  // namespace

namespace {

// A project's inputs that read nothing are named when it opens: an image that is not there,
// an input Lumora does not feed.
TEST_F(PassEditing, OpeningAProjectNamesTheInputsThatReadNothing)
{
    WriteBytes(Path("n.frag"), "void mainImage(out vec4 c, in vec2 p) { c = vec4(1.0); }\n");
    WriteBytes(Path("n.lumora"), R"({"lumora": 1, "stages": {"fragment": "n.frag"}, "passes": [
  {"pass": "Image", "channels": [{"channel": 0, "input": "image", "file": "gone.png"},
                                 {"channel": 3, "input": "cubemap"}]}]})");
    m_frame->OpenFromCommandLine(Path("n.lumora"));
    PumpPending();
    const wxString said = m_frame->errorWindow->GetValue();
    EXPECT_TRUE(said.Contains("Image, iChannel0: the image")) << said;
    EXPECT_TRUE(said.Contains("gone.png")) << said;
    EXPECT_TRUE(said.Contains("Image, iChannel3: cubemap input is not supported")) << said;
    EXPECT_TRUE(m_view->Shader().Linked()) << said;
}

}  // namespace
