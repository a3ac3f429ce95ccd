#pragma once

class wxKeyEvent;
class wxWindow;

// Mix-in that passes a window's key presses on to its parent (mode 1) or its top-level
// window (mode 0), relabelled with that window's id.
class WidgetEX_cls {
public:
    virtual ~WidgetEX_cls() = default;
    // The window this mix-in belongs to.
    virtual wxWindow* OwnerWindow() = 0;

protected:
    void ForwardKey(wxKeyEvent& event);
    int m_forwardMode = 1;
};
