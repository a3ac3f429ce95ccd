/*
 * Sizes the main frame to a work area and places the splitters' sashes from design constants,
 * scaling a sash down only where its splitter is smaller than it would be in the design frame.
 */
#include "app/core/WindowLayout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDesignEditorHeight = 540;
constexpr int kDesignViewRowWidth = 1280;
constexpr int kDesignViewWidth = 640;
constexpr int kDesignEditorWidth = 640;

// A design position in a splitter of the given extent, whose extent in the design window
// would have been designExtent: unchanged when there is room, else scaled down with it.
int Scaled(int designPosition, int extent, int designExtent)
{
    if (designExtent <= 0 || extent >= designExtent)
        return designPosition;
    // A design position of 540 in a splitter 450 high, whose design extent is 600, gives
    // lround(540 * 450 / 600) = 405.
    return static_cast<int>(std::lround(double(designPosition) * std::max(extent, 0) / designExtent));
}

}  // namespace

ScreenRect FrameRectFor(const ScreenRect& workArea)
{
    ScreenRect frame;
    frame.width = std::min(kDesignFrameWidth, workArea.width);
    frame.height = std::min(kDesignFrameHeight, workArea.height);
    // When the work area covers the origin and the frame fits there, the frame keeps ScreenRect's
    // default position; otherwise it moves to the work area's corner.
    const bool fitsAtOrigin = workArea.x <= 0 && workArea.y <= 0 && frame.width <= workArea.x + workArea.width &&
                              frame.height <= workArea.y + workArea.height;
    if (!fitsAtOrigin) {
        frame.x = workArea.x;
        frame.y = workArea.y;
    }
    return frame;
}

SashLayout SashLayoutFor(int frameWidth, int frameHeight, int splitterWidth, int splitterHeight)
{
    // The frame's border around the splitter (frame size minus splitter size) is taken as fixed,
    // so the design extent is the design frame size minus that border.
    const int designWidth = kDesignFrameWidth - (frameWidth - splitterWidth);
    const int designHeight = kDesignFrameHeight - (frameHeight - splitterHeight);
    SashLayout layout;
    layout.editorHeight = Scaled(kDesignEditorHeight, splitterHeight, designHeight);
    layout.viewRowWidth = Scaled(kDesignViewRowWidth, splitterWidth, designWidth);
    layout.viewWidth = Scaled(kDesignViewWidth, splitterWidth, designWidth);
    layout.vertexWidth = Scaled(kDesignEditorWidth, splitterWidth, designWidth);
    layout.geometryWidth = Scaled(kDesignEditorWidth, splitterWidth, designWidth);
    return layout;
}
