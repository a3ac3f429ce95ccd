// The status bar's fields on a frame of the test's own: messages, caret line, frame rate and
// a long model open's progress.

#include "app/ui/StatusDisplay.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/statusbr.h>

#include "support/GuiTestMain.h"

namespace {

class Status : public testing::Test {
protected:
    // Destroy lets wx free the frame later, together with the status bar and gauge that
    // StatusDisplay put on it.
    void TearDown() override { m_frame->Destroy(); }

    // Null whenever no progress gauge is on the frame.
    wxGauge* Gauge() const { return static_cast<wxGauge*>(wxWindow::FindWindowByName("modelProgress", m_frame)); }
    wxString Field(int field) const { return m_frame->GetStatusBar()->GetStatusText(field); }

    wxFrame* m_frame = new wxFrame(nullptr, wxID_ANY, "status");
    // Declared after m_frame, so the frame already exists when StatusDisplay is built on it.
    StatusDisplay m_status{m_frame};
};

TEST_F(Status, TheFrameRateFieldComesAndGoesAndTheOthersKeepTheirWidths)
{
    m_status.ShowMessage("message");
    m_status.ShowCaretLine(12);
    // Without a frame rate there are two fields: the message and the caret line.
    ASSERT_EQ(m_frame->GetStatusBar()->GetFieldsCount(), 2);
    m_status.ShowFrameRate("16.7 ms, 60 fps");
    ASSERT_EQ(m_frame->GetStatusBar()->GetFieldsCount(), 3);
    EXPECT_EQ(Field(2), "16.7 ms, 60 fps");
    // The caret-line field stays 240 wide whether the frame-rate field is shown or not.
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusWidth(1), 240);
    m_status.ShowFrameRate(wxEmptyString);
    EXPECT_EQ(m_frame->GetStatusBar()->GetFieldsCount(), 2);
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusWidth(1), 240);
    EXPECT_EQ(Field(0), "message");
    EXPECT_EQ(Field(1), "line:12");
    m_status.ShowCaretLine(0);
    EXPECT_EQ(Field(1), "line:12") << "0 leaves the line as it was";
}

TEST_F(Status, AModelOpenShowsItsProgressOnlyFromHalfASecondOn)
{
    m_status.ShowMessage("before");
    // At 499 nothing is shown and the message stays; each step below passes 600.
    m_status.ShowModelProgress(10, 100, 499);
    EXPECT_EQ(Gauge(), nullptr) << "a short read shows nothing";
    EXPECT_EQ(Field(0), "before");

    struct Step {
        uint64_t done, whole;
        int value;
    };
    // The gauge runs 0 to 1000: 10 of 100 gives 100, 1 of 3 gives 333, 500 of 100 is held at 1000,
    // and a whole of 0 gives 0.
    const Step steps[] = {{10, 100, 100}, {1, 3, 333}, {500, 100, 1000}, {5, 0, 0}};
    for (const Step& step : steps) {
        m_status.ShowModelProgress(step.done, step.whole, 600);
        ASSERT_NE(Gauge(), nullptr);
        EXPECT_EQ(Gauge()->GetValue(), step.value) << step.done << " of " << step.whole;
    }
    EXPECT_EQ(Field(0), "Reading the model... (Esc cancels)");

    m_status.EndModelProgress();
    PumpPending();  // the gauge goes at the next idle turn
    EXPECT_EQ(Gauge(), nullptr);
    EXPECT_EQ(Field(0), "");
    m_status.ShowMessage("after");
    // A second end, with no gauge shown, leaves the message set just before it.
    m_status.EndModelProgress();
    EXPECT_EQ(Field(0), "after") << "ending a read that showed nothing leaves the message";
}

}  // namespace
