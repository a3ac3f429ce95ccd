/*
 * Tests the recovery layer beneath the keeper. RecoveryRoot picks the root folder from the
 * state-home and home settings. RecoveryFileBytes and ParseRecoveryFile round-trip a stage's text,
 * path and encoding, and the parser refuses anything else. RecoveryFolder::Create gives each run
 * its own locked folder, whose stage files Write and Remove change. ClaimLeftovers returns, newest
 * first, the folders whose owner no longer holds the lock.
 */
#include "app/core/Recovery.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include "support/TempFolder.h"

namespace {

const wxString kStageNames[3] = {"vert", "geom", "frag"};

TEST(RecoveryRoot, FollowsXdgStateHomeElseTheHomeFolder)
{
    struct Case {
        const char* stateHome;
        const char* home;
        const char* root;
    };
    // Each case gives the state home, the home folder and the expected root. An absolute state
    // home is used as is; otherwise the root is home plus ".local/state". An empty or relative
    // home gives an empty root.
    const Case cases[] = {
        {"/x/state", "/home/u", "/x/state/lumora/recovery"},
        {"", "/home/u", "/home/u/.local/state/lumora/recovery"},
        // A relative XDG folder is to be ignored, not taken from wherever Lumora started.
        {"state", "/home/u", "/home/u/.local/state/lumora/recovery"},
        {"", "", ""},
        {"", "home", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecoveryRoot(c.stateHome, c.home), wxString(c.root)) << c.stateHome << " | " << c.home;
}

TEST(RecoveryFile, KeepsTextPathAndEncodingExactly)
{
    // Every one of these must come back unchanged: text with CRLF, tabs, trailing blank lines and
    // multi-byte characters; all-empty fields; and a path holding line feeds and header words.
    const RecoveredStage cases[] = {
        {"void main() {}\n", "/home/u/a.frag", "UTF-8"},
        {wxString::FromUTF8("// café \xe2\x86\x92 \xf0\x9f\x98\x80\r\n\tx = 1;   \n\n\n"), "GL/b.vert", "Latin-1"},
        {"", "", ""},
        // A file name may hold line feeds and the very words of the header.
        {"text", "/tmp/odd\nencoding x\npath 3\n.frag", "ISO-8859-15"},
        {"no newline at the end", wxString::FromUTF8("/tmp/\xc3\xa9t\xc3\xa9.geom"), ""},
    };
    for (const RecoveredStage& c : cases) {
        RecoveredStage back;
        ASSERT_TRUE(ParseRecoveryFile(RecoveryFileBytes(c), back)) << c.path;
        EXPECT_EQ(back.text, c.text);
        EXPECT_EQ(back.path, c.path);
        EXPECT_EQ(back.encoding, c.encoding);
    }
}

TEST(RecoveryFile, RefusesWhatItDidNotWrite)
{
    const std::string good = RecoveryFileBytes({"text", "/a.frag", "UTF-8"});
    // These are refused: empty input, a plain shader, truncations, a path count that is too large,
    // too small, negative, overflowing or missing, a text that is not UTF-8, and header version 2.
    const std::string cases[] = {
        "",
        "void main() {}\n",
        good.substr(0, good.find("path")),                       // cut before the path
        good.substr(0, good.find("/a.frag") + 3),                // cut inside the path
        "Lumora recovery 1\nencoding \npath 99\n/a.frag\ntext",  // path longer than the file
        "Lumora recovery 1\nencoding \npath 2\n/a.frag\ntext",   // path shorter than given
        "Lumora recovery 1\nencoding \npath -7\n/a.frag\ntext",
        "Lumora recovery 1\nencoding \npath 99999999999999999999\n/a.frag\ntext",
        "Lumora recovery 1\nencoding \npath \n\ntext",
        "Lumora recovery 1\nencoding \npath 7\n/a.frag\ncaf\xe9",  // not UTF-8
        "Lumora recovery 2\nencoding \npath 7\n/a.frag\ntext",
    };
    for (const std::string& bytes : cases) {
        // A sentinel text shows that a refused parse leaves the output stage as it was.
        RecoveredStage stage{"untouched", "", ""};
        EXPECT_FALSE(ParseRecoveryFile(bytes, stage)) << bytes;
        EXPECT_EQ(stage.text, "untouched");
    }
}

class RecoveryFolders : public testing::Test {
protected:
    // Counts how many of the three stage files exist in a folder.
    static int FilesIn(const wxString& folder)
    {
        int count = 0;
        for (const wxString& name : kStageNames)
            count += access((folder + "/" + name).fn_str(), F_OK) == 0;
        return count;
    }

    const TempFolder m_folder{"recovery"};
    // Made on first use, with its parents.
    const wxString m_root = m_folder.Path("state/lumora/recovery");
};

TEST_F(RecoveryFolders, EachRunHasItsOwnFolderAndLiveFoldersAreNeverClaimed)
{
    auto first = RecoveryFolder::Create(m_root);
    auto second = RecoveryFolder::Create(m_root);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->Path(), second->Path());
    struct stat info {};
    ASSERT_EQ(stat(m_root.fn_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "recovered shader text is private to the user";

    ASSERT_TRUE(first->Write("frag", {"first's text", "/a.frag", "UTF-8"}));
    ASSERT_TRUE(second->Write("vert", {"second's text", "", ""}));
    // Each folder's lock is held by its live RecoveryFolder object, so neither folder can be
    // claimed yet.
    EXPECT_TRUE(ClaimLeftovers(m_root, kStageNames).empty()) << "both runs are alive";

    const wxString firstPath = first->Path();
    first.reset();  // the run ends without removing its folder, as a crash would
    std::vector<Leftover> leftovers = ClaimLeftovers(m_root, kStageNames);
    ASSERT_EQ(leftovers.size(), 1u);
    EXPECT_EQ(leftovers[0].Path(), firstPath);
    // Has and Stage index stages in kStageNames order: 0 vert, 1 geom, 2 frag. Only the written
    // frag stage is present here.
    EXPECT_FALSE(leftovers[0].Has(0));
    EXPECT_FALSE(leftovers[0].Has(1));
    ASSERT_TRUE(leftovers[0].Has(2));
    EXPECT_EQ(leftovers[0].Stage(2).text, "first's text");
    EXPECT_EQ(leftovers[0].Stage(2).path, "/a.frag");

    EXPECT_TRUE(ClaimLeftovers(m_root, kStageNames).empty()) << "a claimed leftover is another start's no more";
    // Discard deletes the leftover's folder, which is why the claim after it still finds nothing.
    leftovers[0].Discard();
    leftovers.clear();
    EXPECT_FALSE(wxDirExists(firstPath));
    EXPECT_TRUE(ClaimLeftovers(m_root, kStageNames).empty());

    second->RemoveAll();
    EXPECT_FALSE(wxDirExists(second->Path()));
}

TEST_F(RecoveryFolders, RewritingAndRemovingAStageFile)
{
    auto folder = RecoveryFolder::Create(m_root);
    ASSERT_TRUE(folder);
    ASSERT_TRUE(folder->Write("geom", {"old", "", ""}));
    ASSERT_TRUE(folder->Write("geom", {"new", "", ""}));
    ASSERT_TRUE(folder->Write("vert", {"v", "", ""}));
    folder->Remove("vert");  // saved: nothing of it is to be recovered
    // The second write to "geom" replaced the first, and "vert" was removed, leaving one file.
    EXPECT_EQ(FilesIn(folder->Path()), 1);
    folder.reset();
    std::vector<Leftover> leftovers = ClaimLeftovers(m_root, kStageNames);
    ASSERT_EQ(leftovers.size(), 1u);
    EXPECT_FALSE(leftovers[0].Has(0));
    EXPECT_EQ(leftovers[0].Stage(1).text, "new");
}

TEST_F(RecoveryFolders, LeftoversComeNewestFirst)
{
    wxString paths[3];
    // The times run against creation order, to show the sort follows each folder's file
    // modification time. The expected order is run 1 (3000000), then run 2 (2000000), then run 0
    // (1000000).
    const time_t when[3] = {1000000, 3000000, 2000000};
    for (int run = 0; run < 3; ++run) {
        auto folder = RecoveryFolder::Create(m_root);
        ASSERT_TRUE(folder);
        ASSERT_TRUE(folder->Write("frag", {wxString::Format("run %d", run), "", ""}));
        const utimbuf times{when[run], when[run]};
        ASSERT_EQ(utime((folder->Path() + "/frag").fn_str(), &times), 0);
        paths[run] = folder->Path();
    }
    const std::vector<Leftover> leftovers = ClaimLeftovers(m_root, kStageNames);
    ASSERT_EQ(leftovers.size(), 3u);
    EXPECT_EQ(leftovers[0].Path(), paths[1]);
    EXPECT_EQ(leftovers[1].Path(), paths[2]);
    EXPECT_EQ(leftovers[2].Path(), paths[0]);
    EXPECT_EQ(leftovers[0].WrittenAt(), 3000000);
}

TEST_F(RecoveryFolders, NoRootNoFolder)
{
    EXPECT_FALSE(RecoveryFolder::Create(""));
    // A file where the folder should be.
    m_folder.Write("state", "x");
    EXPECT_FALSE(RecoveryFolder::Create(m_root));
    // A claim on a root that cannot exist returns an empty list rather than failing.
    EXPECT_TRUE(ClaimLeftovers(m_root, kStageNames).empty());
}

// The lock belongs to the process: a live process's folder is never a leftover, and a
// killed one's is, with what it wrote before the kill.
TEST_F(RecoveryFolders, AKilledProcessLeavesItsFolderForTheNextStart)
{
    int ready[2];
    // The pipe makes the parent wait until the child has made and written its folder, so the first
    // claim runs while the child surely holds the lock.
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child reports 'y' only if both the folder and the write succeeded. It then sleeps
    // forever, holding its lock until killed.
    if (child == 0) {
        auto folder = RecoveryFolder::Create(m_root);
        const bool written = folder && folder->Write("vert", {"typed before the kill", "/k.vert", "UTF-8"});
        const char answer = written ? 'y' : 'n';
        (void)!write(ready[1], &answer, 1);
        for (;;)
            pause();
    }
    // With the unused write end closed, the read returns no byte instead of blocking forever if
    // the child dies without writing.
    close(ready[1]);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    EXPECT_EQ(answer, 'y');
    EXPECT_TRUE(ClaimLeftovers(m_root, kStageNames).empty()) << "the other process still runs";
    // SIGKILL gives the child no chance to remove its folder. waitpid reaps it, so the process is
    // gone before the claim.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const std::vector<Leftover> leftovers = ClaimLeftovers(m_root, kStageNames);
    ASSERT_EQ(leftovers.size(), 1u);
    ASSERT_TRUE(leftovers[0].Has(0));
    EXPECT_EQ(leftovers[0].Stage(0).text, "typed before the kill");
    EXPECT_EQ(leftovers[0].Stage(0).path, "/k.vert");
}

}  // namespace
