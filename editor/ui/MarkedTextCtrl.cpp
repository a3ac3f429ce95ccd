#include "editor/ui/MarkedTextCtrl.h"

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>

#include "editor/core/EditorText.h"

wxBEGIN_EVENT_TABLE(MarkedTextCtrl, wxRichTextCtrl)
    EVT_SYS_COLOUR_CHANGED(MarkedTextCtrl::OnSysColourChanged)
wxEND_EVENT_TABLE()

void MarkedTextCtrl::SetMarkedLines(const std::vector<int>& lines)
{
    RefreshBands(false);
    // Each line of the text is one paragraph of the buffer.
    m_markedLines = MarkableLines(lines, static_cast<int>(GetBuffer().GetChildCount()));
    RefreshBands(false);
}

void MarkedTextCtrl::ClearMarks()
{
    RefreshBands(true);
    m_markedLines.clear();
}

void MarkedTextCtrl::RefreshBands(bool asPainted)
{
    if (m_markedLines.empty())
        return;
    // Until the text is laid out, the paragraphs' places are not known: for bands about to be
    // painted, all of the window is repainted. Bands to be taken away are where they were
    // painted, and the paragraphs keep those places until the next layout, so an edit (the
    // text's layout not yet renewed) repaints them alone; what the edit moves, the control
    // repaints itself.
    if (!asPainted && GetBuffer().IsDirty()) {
        Refresh(false);
        return;
    }
    for (wxRect band : VisibleBands()) {
        CalcScrolledPosition(band.x, band.y, &band.x, &band.y);
        RefreshRect(band, false);
    }
}

std::vector<wxRect> MarkedTextCtrl::VisibleBands() const
{
    std::vector<wxRect> bands;
    if (m_markedLines.empty())
        return bands;
    const wxSize client = GetClientSize();
    int left = 0, top = 0;
    CalcUnscrolledPosition(0, 0, &left, &top);
    const int bottom = top + client.y;
    // One walk down the paragraphs, ending at the first one below the window: it costs the
    // lines above the window, never the whole text.
    auto mark = m_markedLines.begin();
    int line = 1;
    for (auto node = GetBuffer().GetChildren().GetFirst(); node && mark != m_markedLines.end();
         node = node->GetNext(), ++line) {
        const wxRect paragraph = GetScaledRect(node->GetData()->GetRect());
        if (paragraph.GetTop() >= bottom)
            break;
        if (line != *mark)
            continue;
        ++mark;
        if (paragraph.GetBottom() >= top)
            bands.emplace_back(left, paragraph.y, client.x, paragraph.height);
    }
    return bands;
}

void MarkedTextCtrl::PaintBackground(wxDC& dc)
{
    wxRichTextCtrl::PaintBackground(dc);
    // The control has laid the text out by now and prepared the DC for its scrolling, so the
    // bands are drawn in the buffer's own coordinates.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(MarkColour()));
    for (const wxRect& band : VisibleBands())
        dc.DrawRectangle(band);
}

wxVisualAttributes MarkedTextCtrl::GetDefaultAttributes() const
{
    if (!m_defaultAttributes)
        m_defaultAttributes = wxRichTextCtrl::GetDefaultAttributes();
    return *m_defaultAttributes;
}

void MarkedTextCtrl::OnSysColourChanged(wxSysColourChangedEvent& event)
{
    m_defaultAttributes.reset();
    event.Skip();
}

wxSize MarkedTextCtrl::GetDPI() const
{
    return m_layoutDpi != wxSize() ? m_layoutDpi : wxRichTextCtrl::GetDPI();
}

void MarkedTextCtrl::DoLayoutBuffer(wxRichTextBuffer& buffer, wxDC& dc, wxRichTextDrawingContext& context,
                                    const wxRect& rect, const wxRect& parentRect, int flags)
{
    // A window's DC asks the display for its resolution every time; a graphics context made
    // on it measures text the same way but asks the window, which answers from m_layoutDpi.
    // Other DCs (the paint DC's buffer) are used as given.
    auto* windowDC = dynamic_cast<wxWindowDC*>(&dc);
    wxGraphicsContext* graphics = windowDC ? wxGraphicsContext::Create(*windowDC) : nullptr;
    if (!graphics || graphics->GetWindow() != this) {
        delete graphics;
        wxRichTextCtrl::DoLayoutBuffer(buffer, dc, context, rect, parentRect, flags);
        return;
    }
    m_layoutDpi = dc.GetPPI();
    wxGCDC measuring(graphics);
    measuring.SetFont(dc.GetFont());
    double scaleX = 1, scaleY = 1;
    dc.GetUserScale(&scaleX, &scaleY);
    measuring.SetUserScale(scaleX, scaleY);
    wxRichTextCtrl::DoLayoutBuffer(buffer, measuring, context, rect, parentRect, flags);
    m_layoutDpi = wxSize();
}
