#include "app/core/WindowLayout.h"

#include <ostream>

#include <gtest/gtest.h>

std::ostream& operator<<(std::ostream& out, const ScreenRect& r)
{
    return out << r.x << "," << r.y << " " << r.width << "x" << r.height;
}

std::ostream& operator<<(std::ostream& out, const SashLayout& l)
{
    return out << "editors " << l.editorHeight << " high, view row " << l.viewRowWidth << ", view " << l.viewWidth
               << ", vertex " << l.vertexWidth << ", geometry " << l.geometryWidth;
}

namespace {

TEST(WindowLayout, TheWindowOpensInsideTheWorkArea)
{
    struct Case {
        ScreenRect workArea;
        ScreenRect frame;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1080}, {0, 0, 1920, 1030}},  // room for the design size
        {{0, 0, 2560, 1440}, {0, 0, 1920, 1030}},  // a larger screen keeps it
        {{0, 0, 1366, 768}, {0, 0, 1366, 768}},    // a laptop: as much as fits
        {{0, 0, 1280, 720}, {0, 0, 1280, 720}},
        {{0, 0, 1920, 1040}, {0, 0, 1920, 1030}},        // a panel at the bottom
        {{0, 32, 1920, 1048}, {0, 32, 1920, 1030}},      // a panel at the top: below it
        {{64, 0, 1856, 1080}, {64, 0, 1856, 1030}},      // a dock on the left: beside it
        {{1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}},  // a second screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "work area " << c.workArea);
        const ScreenRect frame = FrameRectFor(c.workArea);
        EXPECT_EQ(frame, c.frame);
        EXPECT_GE(frame.x, c.workArea.x);
        EXPECT_GE(frame.y, c.workArea.y);
        EXPECT_LE(frame.x + frame.width, c.workArea.x + c.workArea.width);
        EXPECT_LE(frame.y + frame.height, c.workArea.y + c.workArea.height);
    }
}

// What a window manager and the theme add around the outer splitter: borders, title bar,
// menu bar, ribbon, status bar.
constexpr int kChromeWidth = 2;
constexpr int kChromeHeight = 182;
const SashLayout kDesign{540, 1280, 640, 640, 640};

TEST(WindowLayout, TheDesignWindowAndLargerKeepTheDesignPositions)
{
    EXPECT_EQ(SashLayoutFor(1920, 1030, 1920 - kChromeWidth, 1030 - kChromeHeight), kDesign);
    // Growing the window widens only the error window and deepens only the lower row.
    EXPECT_EQ(SashLayoutFor(2560, 1400, 2560 - kChromeWidth, 1400 - kChromeHeight), kDesign);
    // Without a window manager nothing is added around the client area.
    EXPECT_EQ(SashLayoutFor(1920, 1030, 1920, 1030 - 150), kDesign);
}

TEST(WindowLayout, ASmallerWindowKeepsTheDesignProportions)
{
    const int designSplitterWidth = 1920 - kChromeWidth;
    const int designSplitterHeight = 1030 - kChromeHeight;
    for (const auto& [width, height] : {std::pair{1366, 768}, std::pair{1280, 720}, std::pair{1600, 1030}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        const int splitterWidth = width - kChromeWidth, splitterHeight = height - kChromeHeight;
        const SashLayout layout = SashLayoutFor(width, height, splitterWidth, splitterHeight);
        const double across = double(splitterWidth) / designSplitterWidth;
        const double down = std::min(1.0, double(splitterHeight) / designSplitterHeight);
        EXPECT_NEAR(layout.editorHeight, 540 * down, 0.5);
        EXPECT_NEAR(layout.viewRowWidth, 1280 * across, 0.5);
        EXPECT_NEAR(layout.viewWidth, 640 * across, 0.5);
        EXPECT_NEAR(layout.vertexWidth, 640 * across, 0.5);
        EXPECT_EQ(layout.geometryWidth, layout.vertexWidth);
        // Every pane keeps a usable size: the lower row, the error window, the fragment editor.
        EXPECT_GT(splitterHeight - layout.editorHeight, 150);
        EXPECT_GT(splitterWidth - layout.viewRowWidth, 300);
        EXPECT_GT(splitterWidth - layout.vertexWidth - layout.geometryWidth, 300);
    }
}

}  // namespace
