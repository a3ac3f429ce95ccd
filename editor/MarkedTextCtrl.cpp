#include "editor/MarkedTextCtrl.h"

#include <wx/dc.h>

#include "editor/EditorText.h"

void MarkedTextCtrl::SetMarkedLines(const std::vector<int>& lines)
{
    // Each line of the text is one paragraph of the buffer.
    m_markedLines = MarkableLines(lines, static_cast<int>(GetBuffer().GetChildCount()));
    Refresh(false);
}

void MarkedTextCtrl::ClearMarks()
{
    if (m_markedLines.empty())
        return;
    m_markedLines.clear();
    Refresh(false);
}

void MarkedTextCtrl::PaintBackground(wxDC& dc)
{
    wxRichTextCtrl::PaintBackground(dc);
    if (m_markedLines.empty())
        return;
    // The control has prepared the DC for its scrolling: we draw in the buffer's own
    // (unscrolled) coordinates, in which the window shows the rows from top to bottom. The
    // text is laid out by now, so the paragraphs' rectangles are current.
    const wxSize client = GetClientSize();
    int left = 0, top = 0;
    CalcUnscrolledPosition(0, 0, &left, &top);
    const int bottom = top + client.y;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(MarkColour()));
    // One walk down the paragraphs, ending at the first one below the window: a paint costs
    // the lines above the window, never the whole text.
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
            dc.DrawRectangle(left, paragraph.y, client.x, paragraph.height);
    }
}
