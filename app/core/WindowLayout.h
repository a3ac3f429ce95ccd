#pragma once
// Where the main window opens and where its five sashes stand, as plain numbers, so the rules
// hold on any screen and under any window manager and tests can check them without a window.
//
// The design is a 1920 x 1030 window: editors 540 px high, the vertex and geometry editors
// 640 px wide each, the GL view 640 px and the texture panel beside it ending at 1280 px.
// A window at least that large keeps those positions (growing it widens only the error window
// and deepens only the lower row); a smaller one gets the same proportions.

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

struct SashLayout {
    int editorHeight = 0;   // outer splitter: editor panel above, lower row below
    int viewRowWidth = 0;   // lower splitter: GL view and texture panel left, error window right
    int viewWidth = 0;      // view splitter: GL view left, texture panel right
    int vertexWidth = 0;    // editor panel's outer splitter
    int geometryWidth = 0;  // editor panel's inner splitter
    bool operator==(const SashLayout&) const = default;
};

constexpr int kDesignFrameWidth = 1920;
constexpr int kDesignFrameHeight = 1030;

// The window's outer rectangle on a screen whose work area (the screen less panels and docks)
// is given: the design size where it fits, else as much as fits, never larger than the work
// area. It stands at the screen's origin when it fits there, else at the work area's.
ScreenRect FrameRectFor(const ScreenRect& workArea);

// The sash positions for a window of frame size (outer, as the toolkit reports it) whose
// outer splitter (everything below the ribbon) has the given size. What the window adds
// around the splitter (title, menus, ribbon, status bar) is taken from the two sizes, so the
// design proportions hold whatever the theme and the window manager add.
SashLayout SashLayoutFor(int frameWidth, int frameHeight, int splitterWidth, int splitterHeight);
