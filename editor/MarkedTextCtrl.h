#pragma once
// The shader editors' text area: a rich-text control that bands whole lines (those a build
// failed on) across its full width. The bands are painted behind the text, never applied as a
// style, so the text, its one style and the undo history do not know about them.

#include <wx/colour.h>
#include <wx/richtext/richtextctrl.h>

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

protected:
    void PaintBackground(wxDC& dc) override;

private:
    // Repaints the bands in view and nothing else: the first key typed after a failed build
    // repaints its own line and the bands, not the whole window, and no band costs a key
    // typed later anything.
    // asPainted: the bands as they were last painted, which an edit does not move.
    void RefreshBands(bool asPainted);
    // The rows of the marked lines in view, each across the whole window, in the buffer's
    // (unscrolled) coordinates. Valid once the text is laid out.
    std::vector<wxRect> VisibleBands() const;

    std::vector<int> m_markedLines;
};
