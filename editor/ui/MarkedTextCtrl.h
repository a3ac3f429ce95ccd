#pragma once
// The shader editors' text area: a rich-text control that bands whole lines (those a build
// failed on) across its full width. The bands are painted behind the text, never applied as a
// style, so the text, its one style and the undo history do not know about them.

#include <wx/colour.h>
#include <wx/richtext/richtextctrl.h>

#include <optional>
#include <vector>

class MarkedTextCtrl : public wxRichTextCtrl {
public:
    using wxRichTextCtrl::wxRichTextCtrl;

    // A light red that black text stays readable on.
    static wxColour MarkColour() { return wxColour(255, 210, 210); }

    // Bands these 1-based lines (paragraphs) instead of the ones banded so far; lines outside
    // the text are dropped.
    void SetMarkedLines(const std::vector<int>& lines);
    // Ascending, each once.
    const std::vector<int>& MarkedLines() const { return m_markedLines; }
    void ClearMarks();

    // While the text is laid out, the resolution the layout began with; else the display's.
    wxSize GetDPI() const override;
    // The theme's font and colours for the control, asked of the toolkit once per theme.
    wxVisualAttributes GetDefaultAttributes() const override;

protected:
    void PaintBackground(wxDC& dc) override;
    // Lays the text out with the resolution asked once, not once per line: the toolkit asks the
    // display for it with a round trip to the X server each time it converts a length, several
    // times a line, a quarter of a keystroke in a long text.
    void DoLayoutBuffer(wxRichTextBuffer& buffer, wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect,
                        const wxRect& parentRect, int flags) override;

private:
    // Repaints the bands in view and nothing else: the first key typed after a failed build
    // repaints its own line and the bands, not the whole window, and no band costs a key
    // typed later anything.
    // asPainted: the bands as they were last painted, which an edit does not move.
    void RefreshBands(bool asPainted);
    // The rows of the marked lines in view, each across the whole window, in the buffer's
    // (unscrolled) coordinates. Valid once the text is laid out.
    std::vector<wxRect> VisibleBands() const;

    void OnSysColourChanged(wxSysColourChangedEvent& event);

    std::vector<int> m_markedLines;
    // Set for the length of a layout.
    wxSize m_layoutDpi;
    // The control has no font or text colour of its own, so every DC made on it (several a
    // keystroke, one a paint) and every GetFont() ask for the theme's; the toolkit answers
    // from a fresh style lookup each time, a fifth of a keystroke. Empty until first asked
    // and after a theme change.
    mutable std::optional<wxVisualAttributes> m_defaultAttributes;

    wxDECLARE_EVENT_TABLE();
};
