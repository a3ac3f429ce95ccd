#include "app/ScriptFiles.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <dirent.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/filename.h>

namespace {

const wxString kExtensions[3] = {"vert", "geom", "frag"};

TEST(ScriptFiles, StageByExactExtension)
{
    struct Case {
        const char* path;
        int stage;
    };
    const Case cases[] = {
        {"a.vert", 0}, {"dir/x.y/a.geom", 1}, {"/abs/a.frag", 2}, {"a.VERT", -1}, {"a.Frag", -1},
        {"a", -1},     {"a.vert.txt", -1},    {"vert", -1},       {".frag", -1},  {"dir.vert/a", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StageOfPath(c.path, kExtensions), c.stage) << c.path;
}

TEST(ScriptFiles, DialogFilterForAllStagesOrOne)
{
    struct Case {
        const char* eventString;
        const char* wildcard;
        int stage;
    };
    const Case cases[] = {
        {"", "Shader (*.vert, *.geom, *.frag)|*.vert;*.geom;*.frag", -1},
        {"vert", "Vertex Shader (*.vert)|*.vert", 0},
        {"geom", "Geometry Shader (*.geom)|*.geom", 1},
        {"frag", "Fragment Shader (*.frag)|*.frag", 2},
        {"FRAG", "Shader (*.vert, *.geom, *.frag)|*.vert;*.geom;*.frag", -1},
    };
    for (const Case& c : cases) {
        const ScriptFilter filter = FilterFor(c.eventString, kExtensions);
        EXPECT_EQ(filter.wildcard, c.wildcard) << c.eventString;
        EXPECT_EQ(filter.stage, c.stage) << c.eventString;
    }
}

TEST(ScriptFiles, SavedBytesEndInOneCrLf)
{
    struct Case {
        const char* text;
        const char* bytes;
    };
    const Case cases[] = {
        {"void main() {}", "void main() {}\r\n"},
        {"a\nb\n", "a\nb\r\n"},
        {"a\r\nb\r\n\r\n", "a\nb\r\n"},
        {"a\n\n\n   \t\n", "a\r\n"},
        {"  keep leading\n", "  keep leading\r\n"},
        {"", "\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StageFileBytes(c.text), c.bytes) << c.text;
}

TEST(ScriptFiles, TitleFromTheStagePaths)
{
    struct Case {
        wxString paths[3];
        const char* title;
    };
    const Case cases[] = {
        {{"GL/GouraudBasic.vert", "GL/GouraudBasic.geom", "GL/GouraudBasic.frag"},
         "Lumora - GouraudBasic.vert - GouraudBasic.geom - GouraudBasic.frag"},
        {{"", "only.geom", ""}, "Lumora ver 1.02"},
        {{"a.vert", "", "b.frag"}, "Lumora - a.vert -  - b.frag"},
        {{"", "", "/x/y/f.frag"}, "Lumora -  -  - f.frag"},
        {{"", "", ""}, "Lumora ver 1.02"},
        {{"noext", "", ""}, "Lumora - noext -  - "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitleFor(c.paths), c.title);
}

class AtomicReplace : public testing::Test {
protected:
    void SetUp() override
    {
        m_dir = wxFileName::CreateTempFileName("lumora-save");
        wxRemoveFile(m_dir);
        ASSERT_TRUE(wxFileName::Mkdir(m_dir));
        m_path = m_dir + "/shader.frag";
    }
    void TearDown() override { wxFileName::Rmdir(m_dir, wxPATH_RMDIR_RECURSIVE); }

    static std::string Read(const wxString& path)
    {
        std::ifstream in(path.fn_str(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string& bytes) { std::ofstream(m_path.fn_str(), std::ios::binary) << bytes; }
    int EntriesInDir() const
    {
        int count = 0;
        DIR* dir = opendir(m_dir.fn_str());
        while (dirent* entry = readdir(dir))
            count += entry->d_name[0] != '.' || (entry->d_name[1] != '\0' && entry->d_name[1] != '.');
        closedir(dir);
        return count;
    }

    wxString m_dir, m_path;
};

TEST_F(AtomicReplace, WritesNewFilesAndReplacesOldOnesKeepingTheirMode)
{
    ASSERT_TRUE(ReplaceFileAtomically(m_path, "first\r\n"));
    EXPECT_EQ(Read(m_path), "first\r\n");
    chmod(m_path.fn_str(), 0640);
    ASSERT_TRUE(ReplaceFileAtomically(m_path, "second\r\n"));
    EXPECT_EQ(Read(m_path), "second\r\n");
    struct stat st {};
    stat(m_path.fn_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(EntriesInDir(), 1) << "no temporary file is left behind";
}

TEST_F(AtomicReplace, AWriteThatFailsHalfwayLeavesTheOldFileByteExact)
{
    const std::string old = "old content\r\n\x01\xff";
    Write(old);
    // The file-size limit makes the write fail part of the way through, as a full disk would.
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool replaced = ReplaceFileAtomically(m_path, std::string(100000, 'x'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(replaced);
    EXPECT_EQ(Read(m_path), old);
    EXPECT_EQ(EntriesInDir(), 1) << "the partial temporary file is removed";
}

TEST_F(AtomicReplace, UnwritableTargetsFailWithoutTouchingAnything)
{
    EXPECT_FALSE(ReplaceFileAtomically(m_dir + "/missing/a.vert", "x"));
    ASSERT_TRUE(wxFileName::Mkdir(m_dir + "/a.vert"));
    EXPECT_FALSE(ReplaceFileAtomically(m_dir + "/a.vert", "x")) << "a folder is not replaced by a file";
    EXPECT_TRUE(wxDirExists(m_dir + "/a.vert"));
    EXPECT_EQ(EntriesInDir(), 1);
}

// A save killed at any moment leaves the old file or the new one, whole: a child saves two
// contents in turn 200 times and is killed at a random point of that run, again and again.
TEST_F(AtomicReplace, SavesKilledAtRandomPointsLeaveAWholeFile)
{
    // Large enough that writing one takes many system calls, and of different lengths, so a
    // partial or mixed file cannot pass for either.
    const std::string contents[2] = {"first\r\n" + std::string(300000, 'a') + "\r\n",
                                     "second\r\n" + std::string(200000, 'b') + "\r\n"};
    const std::string initial = "initial\r\n";
    Write(initial);
    const auto saveInChild = [&] {
        const pid_t child = fork();
        if (child == 0) {
            for (int i = 0; i < 200; ++i)
                if (!ReplaceFileAtomically(m_path, contents[i % 2]))
                    _exit(1);
            _exit(0);
        }
        return child;
    };

    // One undisturbed run sets the span over which kills are spread.
    const auto start = std::chrono::steady_clock::now();
    const pid_t whole = saveInChild();
    ASSERT_GT(whole, 0);
    int status = 0;
    waitpid(whole, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    ASSERT_EQ(Read(m_path), contents[1]) << "the 200th save wrote the second content";

    std::mt19937 random(20261215);
    std::uniform_int_distribution<long> delay(0, span.count());
    int killedMidRun = 0;
    for (int round = 0; round < 25; ++round) {
        const pid_t child = saveInChild();
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        killedMidRun += WIFSIGNALED(status);
        const std::string now = Read(m_path);
        EXPECT_TRUE(now == contents[0] || now == contents[1] || now == initial)
            << "round " << round << ": " << now.size() << " bytes, starting \"" << now.substr(0, 8) << "\"";
    }
    EXPECT_GT(killedMidRun, 10) << "most kills must land while the child is still saving";
}

// A folder that the user may not write to: the save fails, the old file stays byte-exact and
// nothing is left beside it. Root may write anywhere, so the save then runs as nobody.
TEST_F(AtomicReplace, AReadOnlyFolderLeavesTheOldFileByteExact)
{
    const std::string old = "old content\r\n";
    Write(old);
    ASSERT_EQ(chmod(m_dir.fn_str(), 0555), 0);
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        _exit(ReplaceFileAtomically(m_path, "new content\r\n") ? 1 : 0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    waitpid(child, &status, 0);
    chmod(m_dir.fn_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << (WEXITSTATUS(status) == 1 ? "the save claimed success" : "could not drop root");
    EXPECT_EQ(Read(m_path), old);
    EXPECT_EQ(EntriesInDir(), 1);
}

}  // namespace
