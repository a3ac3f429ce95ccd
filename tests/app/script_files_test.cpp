#include "app/core/ScriptFiles.h"

#include <cerrno>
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
#include <wx/log.h>

#include "support/TempFolder.h"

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
        EXPECT_EQ(StageFileBytes(c.text, "UTF-8").bytes, c.bytes) << c.text;
}

// A file goes back in the encoding it was read in; text that encoding cannot hold goes as
// UTF-8 rather than losing characters.
TEST(ScriptFiles, SavedBytesInTheEncodingTheFileWasReadIn)
{
    struct Case {
        const char* textUtf8;
        const char* encoding;
        std::string bytes;
        const char* written;
    };
    const Case cases[] = {
        {"// caf\xc3\xa9", "Latin-1", "// caf\xe9\r\n", "Latin-1"},
        {"// caf\xc3\xa9", "UTF-8", "// caf\xc3\xa9\r\n", "UTF-8"},
        {"// \xe6\x97\xa5\xe6\x9c\xac", "EUC-JP", "// \xc6\xfc\xcb\xdc\r\n", "EUC-JP"},
        {"// \xe2\x82\xac caf\xc3\xa9", "Latin-1", "// \xe2\x82\xac caf\xc3\xa9\r\n", "UTF-8"},  // no euro in Latin-1
        {"// \xc3\xa9", "no-such-charset", "// \xc3\xa9\r\n", "UTF-8"},
        {"", "Latin-1", "\r\n", "Latin-1"},
    };
    for (const Case& c : cases) {
        const StageBytes out = StageFileBytes(wxString::FromUTF8(c.textUtf8), c.encoding);
        EXPECT_EQ(out.bytes, c.bytes) << c.textUtf8 << " in " << c.encoding;
        EXPECT_EQ(out.encoding, c.written) << c.textUtf8 << " in " << c.encoding;
    }
}

TEST(ScriptFiles, EncodingStatusNamesEachStageWithAFile)
{
    const wxString paths[3] = {"d/a.vert", "", "/x/a.frag"};
    const wxString encodings[3] = {"UTF-8", "UTF-8", "Latin-1"};
    EXPECT_EQ(EncodingStatus(paths, encodings), "a.vert: UTF-8   a.frag: Latin-1");
    const wxString unread[3] = {"", "", ""};
    EXPECT_EQ(EncodingStatus(paths, unread), "");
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

    const TempFolder m_folder{"save"};
    const wxString m_dir = m_folder.Path();
    const wxString m_path = m_folder.Path("shader.frag");
};

TEST_F(AtomicReplace, WritesNewFilesAndReplacesOldOnesKeepingTheirMode)
{
    ASSERT_TRUE(ReplaceFileAtomically(m_path, "first\r\n"));
    EXPECT_EQ(Read(m_path), "first\r\n");
    for (const mode_t mode : {0600, 0640, 0755, 0444}) {
        chmod(m_path.fn_str(), mode);
        const FileWrite write = ReplaceFileAtomically(m_path, "second\r\n");
        ASSERT_TRUE(write) << write.reason;
        EXPECT_FALSE(write.inPlace);
        EXPECT_EQ(Read(m_path), "second\r\n");
        struct stat st {};
        stat(m_path.fn_str(), &st);
        EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
    }
    EXPECT_EQ(EntriesInDir(), 1) << "no temporary file is left behind";
}

// Saving through a link (relative, chained, or to a file not yet made) writes where it
// points; the link itself is left as the user made it.
TEST_F(AtomicReplace, SavesThroughSymbolicLinksReplaceTheirTarget)
{
    ASSERT_TRUE(wxFileName::Mkdir(m_dir + "/real"));
    const wxString target = m_dir + "/real/shader.frag";
    std::ofstream(target.fn_str(), std::ios::binary) << "old\r\n";
    chmod(target.fn_str(), 0600);
    ASSERT_EQ(symlink("real/shader.frag", (m_dir + "/link.frag").fn_str()), 0);
    ASSERT_EQ(symlink((m_dir + "/link.frag").fn_str(), (m_dir + "/chain.frag").fn_str()), 0);
    ASSERT_EQ(symlink("real/later.frag", (m_dir + "/dangling.frag").fn_str()), 0);
    struct Case {
        const char* link;
        const char* target;
    };
    const Case cases[] = {
        {"link.frag", "real/shader.frag"}, {"chain.frag", "real/shader.frag"}, {"dangling.frag", "real/later.frag"}};
    for (const Case& c : cases) {
        const std::string bytes = std::string("saved through ") + c.link + "\r\n";
        const wxString link = m_dir + "/" + c.link;
        ASSERT_TRUE(ReplaceFileAtomically(link, bytes)) << c.link;
        struct stat st {};
        ASSERT_EQ(lstat(link.fn_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << c.link << " is still a link";
        EXPECT_EQ(Read(m_dir + "/" + c.target), bytes) << c.link;
    }
    struct stat st {};
    stat(target.fn_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(EntriesInDir(), 4) << "real/ and the three links, no temporary file";
}

TEST_F(AtomicReplace, AWriteThatFailsHalfwayLeavesTheOldFileByteExact)
{
    const std::string old = "old content\r\n\x01\xff";
    Write(old);
    // The file-size limit makes the write fail part of the way through, as a full disk would.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const FileWrite replaced = ReplaceFileAtomically(m_path, std::string(100000, 'x'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(replaced);
    EXPECT_EQ(replaced.reason, wxSysErrorMsgStr(EFBIG));
    EXPECT_EQ(Read(m_path), old);
    EXPECT_EQ(EntriesInDir(), 1) << "the partial temporary file is removed";
}

TEST_F(AtomicReplace, UnwritableTargetsFailWithTheReasonWithoutTouchingAnything)
{
    ASSERT_TRUE(wxFileName::Mkdir(m_dir + "/a.vert"));
    struct Case {
        wxString path;
        int error;
    };
    const Case cases[] = {
        {m_dir + "/missing/a.vert", ENOENT},
        {m_dir + "/a.vert", EISDIR},  // a folder is not replaced by a file
        {"/proc/lumora-test.frag", ENOENT},
    };
    for (const Case& c : cases) {
        const FileWrite write = ReplaceFileAtomically(c.path, "x");
        EXPECT_FALSE(write) << c.path;
        EXPECT_EQ(write.reason, wxSysErrorMsgStr(c.error)) << c.path;
    }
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

    // Kills over the first half of that span, round after round until 25 have landed while
    // the child still saved: on a loaded machine the sleep before a kill can overrun, and a
    // kill after the child has finished proves nothing.
    std::mt19937 random(20261215);
    std::uniform_int_distribution<long> delay(0, span.count() / 2);
    int killedMidRun = 0;
    for (int round = 0; round < 200 && killedMidRun < 25; ++round) {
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
    EXPECT_EQ(killedMidRun, 25) << "kills must land while the child is still saving";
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
    EXPECT_EQ(WEXITSTATUS(status), 0) << (WEXITSTATUS(status) == 1 ? "the save claimed success"
                                                                   : "could not drop root");
    EXPECT_EQ(Read(m_path), old);
    EXPECT_EQ(EntriesInDir(), 1);
}

// Runs save in a child as nobody (root writes anywhere, so a read-only folder would not
// stop it) and gives its exit status: save's own, or 2 when root could not be dropped.
template <class Save>
int AsNobody(Save save)
{
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        _exit(save());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
}

// A folder that takes no temporary file holding a file the user may write: the file is
// written in place, and a write that fails there says so.
TEST_F(AtomicReplace, AReadOnlyFolderWithAWritableFileIsWrittenInPlace)
{
    Write(std::string(100, 'o') + "\r\n");
    ASSERT_EQ(chmod(m_path.fn_str(), 0666), 0);
    struct stat before {};
    stat(m_path.fn_str(), &before);
    ASSERT_EQ(chmod(m_dir.fn_str(), 0555), 0);
    const int shorter = AsNobody([&] {
        const FileWrite write = ReplaceFileAtomically(m_path, "new\r\n");
        return write && write.inPlace ? 0 : 1;
    });
    const std::string afterShorter = Read(m_path);
    // Past the file-size limit, as on a full disk: reported, not claimed.
    const int tooBig = AsNobody([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &small);
        const FileWrite write = ReplaceFileAtomically(m_path, std::string(100000, 'x'));
        return !write && write.reason == wxSysErrorMsgStr(EFBIG) ? 0 : 1;
    });
    chmod(m_dir.fn_str(), 0755);
    ASSERT_NE(shorter, 2) << "could not drop root";
    EXPECT_EQ(shorter, 0) << "the save was not made in place";
    EXPECT_EQ(afterShorter, "new\r\n") << "the old, longer content is cut";
    EXPECT_EQ(tooBig, 0) << "a failed in-place write must say why";
    struct stat after {};
    stat(m_path.fn_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, not a replacement";
    EXPECT_EQ(EntriesInDir(), 1);
}

}  // namespace
