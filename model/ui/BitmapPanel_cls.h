#pragma once
// A small image panel: draws one bitmap of a list (a grey outline when there is none) and
// tells its notification target about clicks.

#include <vector>

#include <wx/bitmap.h>
#include <wx/panel.h>

#include "app/ui/WidgetCommon_cls.h"
#include "model/ui/WidgetEX_cls.h"

class BitmapPanel_cls : public wxPanel, public WidgetEX_cls, public WidgetCommon_cls {
public:
    BitmapPanel_cls(wxWindow* parent, const wxPoint& position, const wxSize& size);

    wxWindow* OwnerWindow() override { return this; }

    int m_drawX = 0, m_drawY = 0;
    bool m_frame = false;  // outline when there is no valid bitmap to draw
    bool m_pressed = false;
    int m_currentIndex = 0;
    wxWindow* m_notify = nullptr;  // null: the parent
    std::vector<wxBitmap> m_bitmaps;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    wxDECLARE_EVENT_TABLE();
};
