/*
 * Keeps one frame's status bar: every field count shares the kWidths table, a third field comes
 * and goes with the frame rate, and a gauge child laid over the second field shows model reads.
 * The gauge pointer is the only state besides the frame; it is made at most once per read and
 * freed by EndModelProgress.
 */
#include "app/ui/StatusDisplay.h"

#include <algorithm>

#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/statusbr.h>

namespace {

// The first two fields keep these widths whether the third is there or not.
const int kWidths[3] = {-1, 240, 200};

}  // namespace

StatusDisplay::StatusDisplay(wxFrame* frame) : m_frame(frame)
{
    m_frame->CreateStatusBar(2);
    // The -1 lets field 0 take whatever width the fixed-width fields leave.
    m_frame->SetStatusWidths(2, kWidths);
}

void StatusDisplay::ShowMessage(const wxString& text)
{
    m_frame->SetStatusText(text, 0);
}

void StatusDisplay::ShowCaretLine(int line)
{
    if (line != 0)
        m_frame->SetStatusText(_("line:") + wxString::Format("%d", line), 1);
}

void StatusDisplay::ShowFrameRate(const wxString& text)
{
    wxStatusBar* status = m_frame->GetStatusBar();
    if (text.empty()) {
        if (status->GetFieldsCount() == 3)
            status->SetFieldsCount(2, kWidths);
        return;
    }
    if (status->GetFieldsCount() != 3)
        status->SetFieldsCount(3, kWidths);
    m_frame->SetStatusText(text, 2);
}

void StatusDisplay::ShowModelProgress(uint64_t done, uint64_t whole, long elapsedMs)
{
    constexpr long kQuietMs = 500;  // a read shorter than this shows nothing
    constexpr int kRange = 1000;
    if (elapsedMs >= kQuietMs && !m_modelGauge) {
        wxStatusBar* status = m_frame->GetStatusBar();
        wxRect field;
        status->GetFieldRect(1, field);
        m_modelGauge = new wxGauge(status, wxID_ANY, kRange, field.GetPosition(), field.GetSize(),
                                   wxGA_HORIZONTAL | wxGA_SMOOTH, wxDefaultValidator, "modelProgress");
        ShowMessage(_("Reading the model... (Esc cancels)"));
    }
    if (m_modelGauge)
        m_modelGauge->SetValue(whole > 0 ? int(std::min<uint64_t>(done, whole) * kRange / whole) : 0);
}

void StatusDisplay::EndModelProgress()
{
    if (!m_modelGauge)
        return;
    m_modelGauge->Destroy();
    // Reset so that the next long read makes a new gauge.
    m_modelGauge = nullptr;
    ShowMessage(wxEmptyString);
}
