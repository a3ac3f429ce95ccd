// The main window as a window manager places and sizes it. scripts/test runs this under
// Openbox at 1920 x 1080, and CTest runs it again on desktops of its own at 1920 x 1080 and
// at a laptop's 1366 x 768 (tests/CMakeLists.txt), where GTK warnings also fail it.

#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/splitter.h>

#include "app/core/WindowLayout.h"
#include "app/ui/FrameMain_cls.h"
#include "editor/ui/LeftPanel_cls.h"
#include "editor/ui/ShaderTextCtrl_cls.h"
#include "model/ui/BitmapPanel_cls.h"
#include "model/ui/TexturePanel_cls.h"
#include "render/ui/MainGLCanvas_cls.h"
#include "support/GuiTestMain.h"

namespace {

class WindowOnDesktop : public testing::Test {
protected:
    void SetUp() override
    {
        m_frame = TestFrame();
        ASSERT_TRUE(PumpUntil([this] { return m_frame->IsShownOnScreen() && m_frame->glView->IsGLReady(); }));
        WaitUntilSettled();
    }

    // A window manager may resize the window a few times after it appears (decorations,
    // placement); wait until the size has held still for a while.
    void WaitUntilSettled()
    {
        wxSize last = m_frame->GetSize();
        auto stableSince = std::chrono::steady_clock::now();
        PumpUntil(
            [&] {
                if (m_frame->GetSize() != last) {
                    last = m_frame->GetSize();
                    stableSince = std::chrono::steady_clock::now();
                }
                return std::chrono::steady_clock::now() - stableSince > std::chrono::milliseconds(500);
            },
            std::chrono::seconds(10));
        PumpPending();
    }

    SashLayout Expected() const
    {
        const wxSize frame = m_frame->GetSize();
        const wxSize splitter = m_frame->outerSplitter->GetSize();
        return SashLayoutFor(frame.x, frame.y, splitter.x, splitter.y);
    }

    void ExpectLayout(const SashLayout& layout)
    {
        EXPECT_EQ(m_frame->outerSplitter->GetSashPosition(), layout.editorHeight);
        EXPECT_EQ(m_frame->lowerSplitter->GetSashPosition(), layout.viewRowWidth);
        EXPECT_EQ(m_frame->viewSplitter->GetSashPosition(), layout.viewWidth);
        // The panes themselves, as the user sees them.
        EXPECT_EQ(m_frame->glView->GetSize().x, layout.viewWidth);
        EXPECT_EQ(m_frame->editorPanel->Editor(0)->GetSize().x, layout.vertexWidth);
        EXPECT_EQ(m_frame->editorPanel->Editor(1)->GetSize().x, layout.geometryWidth);
        EXPECT_GT(m_frame->editorPanel->Editor(2)->GetSize().x, 300);
        EXPECT_GT(m_frame->glView->GetSize().y, 150);
        EXPECT_GT(m_frame->texturePanel->GetSize().x, 200);
        // The two thumbnails share the texture panel equally, at every size.
        const int thumbnail0 = m_frame->texturePanel->Thumbnail(0)->GetSize().x;
        const int thumbnail1 = m_frame->texturePanel->Thumbnail(1)->GetSize().x;
        EXPECT_NEAR(thumbnail0, thumbnail1, 1) << "thumbnails " << thumbnail0 << " and " << thumbnail1;
        EXPECT_GE(thumbnail0 + thumbnail1, m_frame->texturePanel->GetClientSize().x - 1);
        EXPECT_GT(m_frame->errorWindow->GetSize().x, 300);
    }

    FrameMain_cls* m_frame = nullptr;
};

TEST_F(WindowOnDesktop, OpensInsideTheWorkAreaWithTheDesignProportions)
{
    const wxRect workArea = wxDisplay(wxDisplay::GetFromWindow(m_frame)).GetClientArea();
    const wxRect frame = m_frame->GetScreenRect();
    EXPECT_TRUE(workArea.Contains(frame))
        << "frame " << frame.x << "," << frame.y << " " << frame.width << "x" << frame.height << " in work area "
        << workArea.width << "x" << workArea.height;
    const SashLayout layout = Expected();
    if (workArea.width >= kDesignFrameWidth && workArea.height >= kDesignFrameHeight) {
        EXPECT_EQ(layout, (SashLayout{540, 1280, 640, 640, 640}));
    } else {
        // Smaller than the design: the same proportions, scaled down.
        const double across = double(m_frame->outerSplitter->GetSize().x) / (kDesignFrameWidth - 2);
        EXPECT_NEAR(layout.viewWidth, 640 * across, 640 * 0.02);
        EXPECT_LT(layout.editorHeight, 540);
    }
    ExpectLayout(layout);
}

TEST_F(WindowOnDesktop, ShrinkingAndGrowingAgainKeepsEveryPane)
{
    const wxSize start = m_frame->GetSize();
    const SashLayout before = Expected();
    m_frame->SetSize(wxSize(1280, 720));  // the smallest screen the window is made for
    WaitUntilSettled();
    ExpectLayout(Expected());
    m_frame->SetSize(start);
    WaitUntilSettled();
    EXPECT_EQ(Expected(), before);
    ExpectLayout(before);
}

}  // namespace
