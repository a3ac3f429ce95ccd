// Files mapped for reading: what opens, what reads back, and a file shortened by another
// program while it is mapped.

#include "model/core/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace {

std::string Read(const MappedFile& mapped)
{
    return std::string(mapped.begin(), mapped.end());
}

TEST(MappedFile, OpensRegularFilesOnly)
{
    const TempFolder folder("map");
    const std::string text = "v 0 0 0\n" + std::string(10000, 'x') + "\nno line feed";
    const std::string pipe = folder.Path("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::string path;
        bool opens;
        std::string bytes;
    };
    for (const Case& c :
         {Case{folder.Write("text.obj", text), true, text}, Case{folder.Write("empty.obj", ""), true, ""},
          Case{folder.Path(), false, ""}, Case{folder.Path("none.obj"), false, ""}, Case{pipe, false, ""}}) {
        MappedFile mapped;
        EXPECT_EQ(mapped.Open(c.path), c.opens) << c.path;
        EXPECT_EQ(Read(mapped), c.bytes) << c.path;
        EXPECT_FALSE(mapped.Changed()) << c.path;
    }
}

// Pages given back come back from the file when read again, unchanged.
TEST(MappedFile, ReleasedBytesReadBackUnchanged)
{
    const TempFolder folder("map");
    std::string text;
    for (int i = 0; text.size() < 100000; ++i)
        text += "v " + std::to_string(i) + " 0 0\n";
    MappedFile mapped;
    ASSERT_TRUE(mapped.Open(folder.Write("big.obj", text)));
    mapped.Release(mapped.begin() + 1, mapped.begin() + 50000);
    EXPECT_EQ(Read(mapped), text);
    mapped.Release(mapped.begin(), mapped.end());
    EXPECT_EQ(Read(mapped), text);
}

// Another program truncates the file while it is mapped: the bytes past its new end read as
// zeros instead of stopping this program, and only that mapping says it changed.
TEST(MappedFile, FileShortenedWhileMappedReadsZerosAndSaysSo)
{
    const TempFolder folder("map");
    const std::string text(5 * 4096 + 100, 'x');
    const std::string shortened = folder.Write("short.obj", text);
    MappedFile mapped, other;
    ASSERT_TRUE(mapped.Open(shortened));
    ASSERT_TRUE(other.Open(folder.Write("other.obj", text)));
    EXPECT_EQ(mapped.begin()[0], 'x');  // the first page is in before the cut
    ASSERT_EQ(truncate(shortened.c_str(), 5000), 0);
    const std::string after = Read(mapped);
    EXPECT_EQ(after.substr(0, 5000), text.substr(0, 5000));
    EXPECT_EQ(after.substr(5000), std::string(text.size() - 5000, '\0'));
    EXPECT_TRUE(mapped.Changed());
    EXPECT_EQ(Read(other), text);
    EXPECT_FALSE(other.Changed());

    // A fresh mapping of the shortened file is whole again.
    ASSERT_TRUE(mapped.Open(shortened));
    EXPECT_EQ(Read(mapped), text.substr(0, 5000));
    EXPECT_FALSE(mapped.Changed());
}

// The same fault in memory that no MappedFile holds still stops the program: the handler
// passes on what is not its own.
TEST(MappedFileDeathTest, BusErrorsElsewhereStillStop)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const TempFolder folder("map");
    const std::string path = folder.Write("raw.obj", std::string(3 * 4096, 'x'));
    MappedFile held;
    ASSERT_TRUE(held.Open(folder.Write("held.obj", "v 0 0 0\n")));
    // Killed by the signal, or stopped by a sanitizer's report of it (an abort or the
    // sanitizer's own exit status): anything but the exits the statement itself can make.
    const auto stoppedByBusError = [](int status) {
        return WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 3 && WEXITSTATUS(status) != 4);
    };
    EXPECT_EXIT(
        {
            const int fd = open(path.c_str(), O_RDWR);
            void* raw = mmap(nullptr, 3 * 4096, PROT_READ, MAP_PRIVATE, fd, 0);
            // The child runs the whole test again, with a folder of its own that no destructor
            // removes after the fault; the mapping outlives the names.
            std::filesystem::remove_all(folder.Path());
            if (raw != MAP_FAILED && ftruncate(fd, 0) == 0)
                std::exit(static_cast<volatile const char*>(raw)[2 * 4096] == 'x' ? 3 : 4);  // the read faults first
        },
        stoppedByBusError, "");
}

}  // namespace
