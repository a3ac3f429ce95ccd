// The start-up the GUI tests share with the program, and the start state every fixture puts
// the shared window back to.

#include <set>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clrpicker.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/textctrl.h>

#include "app/ui/FrameMain_cls.h"
#include "editor/ui/LeftPanel_cls.h"
#include "editor/ui/ShaderTextCtrl_cls.h"
#include "render/ui/MainGLCanvas_cls.h"
#include "support/GuiTestMain.h"
#include "support/StartState.h"
#include "support/TempFolder.h"

namespace {

// A test that found a decoder here the program does not install would pass on a file that
// users cannot open.
TEST(Startup, ReadsTheProgramsFourImageKindsAndNoOthers)
{
    std::set<int> kinds;
    for (const wxObject* node : wxImage::GetHandlers())
        kinds.insert(static_cast<const wxImageHandler*>(node)->GetType());
    EXPECT_EQ(kinds, (std::set<int>{wxBITMAP_TYPE_BMP, wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_TIFF}));
}

TEST(Startup, TranslatesThroughTheProgramsLocale)
{
    ASSERT_NE(wxGetLocale(), nullptr);
    EXPECT_NE(wxTranslations::Get(), nullptr);
    EXPECT_EQ(wxTheApp->GetTopWindow(), TestFrame());
}

TEST(StartState, RestoreUndoesWhatTestsChange)
{
    FrameMain_cls* frame = TestFrame();
    MainGLCanvas_cls* view = frame->glView;
    LeftPanel_cls* panel = frame->editorPanel;
    const wxString title = frame->GetTitle();
    const wxString vertex = panel->GetShaderText(0);
    const wxString parameter = panel->parameterFields[1]->GetValue();
    const wxColour colour = panel->colourPickers[2]->GetColour();
    // Taken before the typing: with live rebuild on, a slow machine may build what was typed.
    const wxString program = view->Shader().Source(0);
    const TempFolder folder("start-state");

    view->SetObjectKind(2);
    view->SetCullMode(1);
    view->SetUseShader(true);
    frame->SetLiveRebuild(true);
    panel->parameterFields[1]->SetValue("0.75");
    panel->colourPickers[2]->SetColour(*wxRED);
    panel->Editor(0)->MarkLines({1});
    frame->ShowFileMessage("Could not open x.obj");
    ASSERT_TRUE(TypeInto(frame, 1, "// typed"));
    frame->stageSources[0] = "void main() { gl_Position = ftransform(); }\n";
    frame->stageSources[1] = "";
    frame->stageSources[2] = "void main() { gl_FragColor = vec4(1.0); }\n";
    view->RebuildProgram();
    PumpPending();
    folder.Write("a.vert", "void main() { gl_Position = ftransform(); }\n");
    ASSERT_TRUE(frame->LoadStageFile(folder.Path("a.vert")));

    RestoreStartState(frame);
    EXPECT_EQ(view->ObjectKind(), 0);
    EXPECT_EQ(view->CullMode(), 0);
    EXPECT_FALSE(view->UseShader());
    EXPECT_FALSE(frame->LiveRebuild());
    EXPECT_EQ(panel->parameterFields[1]->GetValue(), parameter);
    EXPECT_EQ(panel->colourPickers[2]->GetColour().GetAsString(wxC2S_HTML_SYNTAX),
              colour.GetAsString(wxC2S_HTML_SYNTAX));
    EXPECT_TRUE(panel->Editor(0)->MarkedLines().empty());
    EXPECT_EQ(frame->GetTitle(), title);
    EXPECT_EQ(frame->stageFilePaths[0], "GL/GouraudBasic.vert");
    EXPECT_EQ(panel->GetShaderText(0), vertex);
    EXPECT_EQ(frame->ModifiedStages(), 0);
    EXPECT_EQ(view->Shader().Source(0), program);
    EXPECT_TRUE(view->Shader().Linked());
    EXPECT_EQ(frame->errorWindow->GetValue(), FirstPaintOutcome().errorText);
}

}  // namespace
