// The documents' file watcher on its own, with the test process's event loop: what another
// program does to the files, and when the report comes.

#include "app/core/StageFileWatcher.h"

#include <chrono>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include "support/GuiTestMain.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

class FileWatching : public testing::Test {
protected:
    FileWatching()
        : m_watcher([this] { return m_paths; }, [this] { return m_mayReport; },
                    [this](const std::vector<size_t>& changed) { m_reports.push_back(changed); })
    {
        m_temp.Write("a.vert", "a");
        m_temp.Write("a.frag", "a");
        m_paths = {m_temp.Path(wxString("a.vert")), "", m_temp.Path(wxString("a.frag"))};
        m_watcher.Update();
    }

    // The watch reports what happened a moment ago; a quiet spell shows nothing more comes.
    void Settle()
    {
        PumpUntil([] { return false; }, 600ms);
    }

    TempFolder m_temp{"watching"};
    std::vector<wxString> m_paths;
    bool m_mayReport = true;
    std::vector<std::vector<size_t>> m_reports;
    StageFileWatcher m_watcher;
};

TEST_F(FileWatching, ChangesToTheFilesAreReportedOnceTheySettle)
{
    ASSERT_EQ(m_watcher.WatchedFolders().size(), 1u);
    // Several writes of one save, and another file of the script: one report naming both.
    m_temp.Write("a.frag", "b");
    m_temp.Write("a.frag", "bc");
    m_temp.Write("a.vert", "b");
    ASSERT_TRUE(PumpUntil([&] { return !m_reports.empty(); }, 20s));
    Settle();
    ASSERT_EQ(m_reports.size(), 1u);
    EXPECT_EQ(m_reports[0], (std::vector<size_t>{0, 2}));

    // A file of no document, and one saved by renaming a new file over it.
    m_temp.Write("other.frag", "x");
    Settle();
    EXPECT_EQ(m_reports.size(), 1u) << "no document's file";
    m_temp.Write("a.frag.new", "d");
    ASSERT_TRUE(wxRenameFile(m_temp.Path(wxString("a.frag.new")), m_temp.Path(wxString("a.frag"))));
    ASSERT_TRUE(PumpUntil([&] { return m_reports.size() == 2; }, 20s));
    EXPECT_EQ(m_reports[1], (std::vector<size_t>{2}));
}

TEST_F(FileWatching, AReportWaitsWhileItMayNotComeAndFollowsTheFilesNamedNow)
{
    m_mayReport = false;  // a dialog is open, or a build runs
    m_temp.Write("a.vert", "b");
    Settle();
    EXPECT_TRUE(m_reports.empty());
    m_mayReport = true;
    ASSERT_TRUE(PumpUntil([&] { return !m_reports.empty(); }, 20s));
    EXPECT_EQ(m_reports[0], (std::vector<size_t>{0}));

    // Another folder's file named now: watched once Update runs, the old folder's no longer
    // reported for that document.
    const TempFolder elsewhere("watching");
    elsewhere.Write("b.vert", "a");
    m_paths[0] = elsewhere.Path(wxString("b.vert"));
    m_watcher.Update();
    EXPECT_EQ(m_watcher.WatchedFolders().size(), 2u);
    m_temp.Write("a.vert", "c");
    elsewhere.Write("b.vert", "b");
    ASSERT_TRUE(PumpUntil([&] { return m_reports.size() == 2; }, 20s));
    Settle();
    ASSERT_EQ(m_reports.size(), 2u);
    EXPECT_EQ(m_reports[1], (std::vector<size_t>{0}));
    m_paths[0].clear();
    m_watcher.Update();  // before the folder goes
}

}  // namespace
