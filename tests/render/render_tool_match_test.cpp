// lumora-render against the window: the same inputs give the picture the GL view draws at its
// own size.

#include <gtest/gtest.h>
#include <wx/clrpicker.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/ui/FrameMain_cls.h"
#include "editor/ui/LeftPanel_cls.h"
#include "render/images/MaterialSource.h"
#include "render/ui/MainGLCanvas_cls.h"
#include "support/GuiTestMain.h"
#include "support/PixelFrame.h"
#include "support/RunProgram.h"
#include "support/StartState.h"
#include "support/TempFolder.h"

namespace {

class RenderToolMatch : public testing::Test {
protected:
    void SetUp() override
    {
        m_frame = TestFrame();
        m_view = m_frame->glView;
        ASSERT_TRUE(PumpUntil([this] { return m_view->IsGLReady(); })) << "the view was never painted";
    }
    void TearDown() override { RestoreStartState(m_frame); }

    FrameMain_cls* m_frame = nullptr;
    MainGLCanvas_cls* m_view = nullptr;
};

// The window as it starts, with the shader tool on: the default shaders on the sphere, the
// start camera and material, parameters 0.
TEST_F(RenderToolMatch, DefaultSphereIsTheViewsFrame)
{
    BuildDefaultProgram();
    LeftPanel_cls* panel = m_frame->editorPanel;
    for (wxTextCtrl* field : panel->parameterFields)
        field->SetValue("0");
    for (int i = 0; i < 3; ++i)
        panel->colourPickers[i]->SetColour(kStartMaterialColours[i]);
    m_view->SetTextureOn(false);
    m_view->SetCullMode(0);
    m_view->SetObjectKind(0);  // and the start camera
    m_view->SetUseShader(true);
    ASSERT_TRUE(m_view->Shader().Linked());
    const PixelFrame view(m_view);

    TempFolder folder;
    const std::string out = folder.Path("frame.png");
    const std::string size = std::to_string(view.width()) + "x" + std::to_string(view.height());
    const ProgramRun run = RunProgram({LUMORA_RENDER_PATH, "--size", size, "-o", out}, {"DISPLAY"});
    ASSERT_EQ(run.status, 0) << run.err;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    ASSERT_TRUE(image.LoadFile(out, wxBITMAP_TYPE_PNG));
    ASSERT_EQ(image.GetWidth(), view.width());
    ASSERT_EQ(image.GetHeight(), view.height());

    // A few pixels on the sphere's outline come out one unit apart: the window's X drawable
    // and the framebuffer object are different surfaces to llvmpipe, though the GL work is
    // the same. More than that, or anywhere else in numbers, is a different frame.
    int differing = 0, largest = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < view.height(); ++y) {
        for (int x = 0; x < view.width(); ++x) {
            const Rgb want = view.At(x, y);
            const int difference =
                std::max({std::abs(want.r - image.GetRed(x, y)), std::abs(want.g - image.GetGreen(x, y)),
                          std::abs(want.b - image.GetBlue(x, y))});
            if (difference != 0 && differing++ == 0) {
                firstX = x;
                firstY = y;
            }
            largest = std::max(largest, difference);
        }
    }
    const std::string where = "first difference at (" + std::to_string(firstX) + ", " + std::to_string(firstY) +
                              ") of " + size + ", " + std::to_string(differing) + " pixels differ";
    EXPECT_LE(largest, 1) << where;
    EXPECT_LE(differing, view.width() * view.height() / 1000) << where;
    // The frame compared is a lit sphere on grey, not two empty pictures.
    EXPECT_NE(view.Centre(), kBackground);
}

}  // namespace
