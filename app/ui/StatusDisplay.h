#pragma once
// The main window's status bar: messages in the first field, the caret's line in the second,
// the animation's frame rate in a third that is there only while time runs, and the progress
// of a long model open over the second field.

#include <cstdint>

#include <wx/string.h>

class wxFrame;
class wxGauge;

class StatusDisplay {
public:
    // Makes the frame's status bar, of two fields.
    explicit StatusDisplay(wxFrame* frame);

    void ShowMessage(const wxString& text);
    // "line:12"; 0 leaves the field as it was.
    void ShowCaretLine(int line);
    // An empty text takes the third field away.
    void ShowFrameRate(const wxString& text);
    // A model opening beside the window has done done of whole, elapsedMs into the open: from
    // half a second on, a gauge shows it and the first field says that Esc cancels.
    void ShowModelProgress(uint64_t done, uint64_t whole, long elapsedMs);
    // Takes the progress away again, if it was shown.
    void EndModelProgress();

private:
    wxFrame* m_frame;
    wxGauge* m_modelGauge = nullptr;
};
