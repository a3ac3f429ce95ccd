/*
 * Paints the current bitmap of the panel's list, moves to the next one on each completed click or
 * double click and reports that to the notification target, and hands key presses to ForwardKey,
 * which is defined here for the WidgetEX_cls mix-in.
 */
#include "model/ui/BitmapPanel_cls.h"

#include <wx/dcclient.h>

wxBEGIN_EVENT_TABLE(BitmapPanel_cls, wxPanel)
    EVT_PAINT(BitmapPanel_cls::OnPaint)
    EVT_MOUSE_EVENTS(BitmapPanel_cls::OnMouse)
wxEND_EVENT_TABLE()

void WidgetEX_cls::ForwardKey(wxKeyEvent& event)
{
    wxWindow* owner = OwnerWindow();
    // Mode 1, the default, sends keys to the parent; any other mode sends them to the top-level
    // window.
    wxWindow* target = m_forwardMode == 1 ? owner->GetParent() : wxGetTopLevelParent(owner);
    if (!target)
        return;
    event.SetId(target->GetId());
    target->GetEventHandler()->ProcessEvent(event);
}

BitmapPanel_cls::BitmapPanel_cls(wxWindow* parent, const wxPoint& position, const wxSize& size)
    : wxPanel(parent, wxID_ANY, position, size, wxBORDER_NONE, "panel")
{
    Bind(wxEVT_KEY_DOWN, &BitmapPanel_cls::OnKeyDown, this, GetId());
}

void BitmapPanel_cls::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // An index outside the list, as with an empty list, paints nothing at all, not even the
    // outline.
    if (m_currentIndex < 0 || m_currentIndex >= static_cast<int>(m_bitmaps.size()))
        return;
    const wxBitmap& bitmap = m_bitmaps[m_currentIndex];
    if (bitmap.IsOk()) {
        dc.DrawBitmap(bitmap, m_drawX, m_drawY, true);
    } else if (m_frame) {
        const wxSize size = GetClientSize();
        dc.SetPen(wxPen(wxColour(128, 128, 128), 1, wxPENSTYLE_SOLID));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(0, 0, size.x - 1, size.y - 1);
    }
}

void BitmapPanel_cls::OnMouse(wxMouseEvent& event)
{
    if (event.Leaving()) {
        m_pressed = false;
        SetBackgroundColour(wxNullColour);
        Refresh();
    } else if (event.LeftDown()) {
        m_pressed = true;
        Refresh();
    } else if ((event.LeftUp() && m_pressed) || event.LeftDClick()) {
        if (!m_bitmaps.empty())
            m_currentIndex = (m_currentIndex + 1) % static_cast<int>(m_bitmaps.size());
        m_pressed = false;
        SetBackgroundColour(wxNullColour);
        Refresh();
        wxWindow* target = m_notify ? m_notify : GetParent();
        wxMouseEvent clicked(wxEVT_LEFT_UP);
        clicked.SetId(GetId());
        clicked.SetEventObject(this);
        if (target)
            target->GetEventHandler()->ProcessEvent(clicked);
    }
    // Skipped so that default mouse handling still runs.
    event.Skip();
}

void BitmapPanel_cls::OnKeyDown(wxKeyEvent& event)
{
    ForwardKey(event);
}
