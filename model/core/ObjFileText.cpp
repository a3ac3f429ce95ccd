#include "model/core/ObjFileText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "model/core/BigPages.h"
#include "model/core/MappedFile.h"
#include "model/core/TextScan.h"

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// A block of the file's text: the unfinished line carried over from the block before, then
// the bytes read after it.
struct Block {
    std::unique_ptr<BigPageBuffer> buffer;
    size_t filled = 0;
    bool atEnd = false, failed = false;

    const char* Text() const { return buffer->data(); }

    void MakeRoom(size_t bytes)
    {
        if (!buffer || buffer->size() < bytes)
            buffer = std::make_unique<BigPageBuffer>(bytes);
    }

    // Reads a block after the kept bytes already at the front.
    void Fill(FILE* from, size_t kept, size_t bytes)
    {
        const size_t got = std::fread(buffer->data() + kept, 1, bytes, from);
        filled = kept + got;
        atEnd = got < bytes;
        failed = atEnd && std::ferror(from);
    }

    // How many bytes from the front are whole statements, up to and with the last line feed
    // that ends one.
    size_t WholeLines() const
    {
        const char* lastFeed = static_cast<const char*>(memrchr(Text(), '\n', filled));
        while (lastFeed && ObjLineContinues(Text(), lastFeed))
            lastFeed = static_cast<const char*>(memrchr(Text(), '\n', static_cast<size_t>(lastFeed - Text())));
        return lastFeed ? static_cast<size_t>(lastFeed - Text()) + 1 : 0;
    }

    // Starts next with this block's unfinished line, after its whole lines; returns its length.
    size_t CarryOver(size_t whole, Block& next, size_t blockBytes) const
    {
        const size_t kept = filled - whole;
        next.MakeRoom(kept + blockBytes);
        std::memcpy(next.buffer->data(), Text() + whole, kept);
        return kept;
    }
};

// Runs read on a thread of its own while the caller parses, and joins it however the parse
// ends. With no thread to be had, the read is done first.
class ReadBehind {
public:
    template <typename ReadFn>
    explicit ReadBehind(ReadFn read)
    {
        try {
            m_thread = std::thread(read);
        } catch (const std::system_error&) {
            read();
        }
    }
    ~ReadBehind()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    ReadBehind(const ReadBehind&) = delete;
    ReadBehind& operator=(const ReadBehind&) = delete;

private:
    std::thread m_thread;
};

// The file open at its start, with its size; false when it cannot be opened or sized.
bool OpenSized(const std::string& path, File& file, size_t& size)
{
    file.reset(std::fopen(path.c_str(), "rb"));
    if (!file || fseeko(file.get(), 0, SEEK_END) != 0)
        return false;
    const off_t end = ftello(file.get());
    if (end < 0 || fseeko(file.get(), 0, SEEK_SET) != 0)
        return false;
    size = static_cast<size_t>(end);
    return true;
}

// A UTF-16 file's text, as UTF-8, read in one piece: the runs cut a text after its line
// feeds, which UTF-16 writes in two bytes. fileSize is what progress counts in.
bool ReadDecoded(const char* begin, const char* end, size_t fileSize, ObjRuns& runs, const ReadProgress& progress)
{
    std::string text;
    Utf16AsUtf8(begin, end, text);
    if (progress)
        runs.OnProgress([&](size_t read) {
            return progress(static_cast<uint64_t>(read) * fileSize / std::max<size_t>(text.size(), 1), fileSize);
        });
    runs.Read(text.data(), text.data() + text.size(), ObjThreadsFor(text.size()));
    return !runs.Stopped();
}

// For what cannot be mapped: the text is held one block at a time, plus the unfinished line
// carried into the next, and the next block is read from the disk while the current one is
// parsed.
bool ReadObjBlocks(const std::string& path, size_t blockBytes, ObjRuns& runs, const ReadProgress& progress)
{
    File file(nullptr, &std::fclose);
    size_t size = 0;
    if (!OpenSized(path, file, size))
        return false;
    runs.ReserveFor(size);
    size_t before = 0;  // the file's bytes before the block being read
    if (progress)
        runs.OnProgress([&](size_t read) { return progress(std::min(before + read, size), size); });
    Block current, next;
    const size_t first = std::max<size_t>(blockBytes, 2);  // enough to see a byte order mark
    current.MakeRoom(first);
    current.Fill(file.get(), 0, first);
    if (StartsAsUtf16(current.Text(), current.Text() + current.filled)) {
        std::vector<char> bytes(current.Text(), current.Text() + current.filled);
        while (!current.atEnd) {
            current.Fill(file.get(), 0, blockBytes);
            bytes.insert(bytes.end(), current.Text(), current.Text() + current.filled);
        }
        return !current.failed && ReadDecoded(bytes.data(), bytes.data() + bytes.size(), size, runs, progress);
    }
    while (!current.atEnd) {
        const size_t whole = current.WholeLines();
        const size_t kept = current.CarryOver(whole, next, blockBytes);
        {
            const ReadBehind nextBlock([&] { next.Fill(file.get(), kept, blockBytes); });
            runs.Read(current.Text(), current.Text() + whole, ObjThreadsFor(whole));
        }
        before += whole;
        std::swap(current, next);
    }
    if (current.failed || runs.Stopped())
        return false;
    // The end of the file: its last line needs no line feed.
    runs.Read(current.Text(), current.Text() + current.filled, ObjThreadsFor(current.filled));
    return !runs.Stopped();
}

// Parsed where the page cache holds it: copying the text out first costs a third of the read.
bool ReadObjMapped(const MappedFile& mapped, size_t stretchBytes, ObjRuns& runs, const ReadProgress& progress)
{
    runs.ReserveFor(mapped.size());
    if (StartsAsUtf16(mapped.begin(), mapped.end()))
        return ReadDecoded(mapped.begin(), mapped.end(), mapped.size(), runs, progress) && !mapped.Changed();
    if (progress)
        runs.OnProgress([&](size_t read) { return progress(read, mapped.size()); });
    runs.Read(mapped.begin(), mapped.end(), ObjThreadsFor(mapped.size()), &mapped, stretchBytes);
    // Shortened under the reader: what it read is not the file.
    return !mapped.Changed() && !runs.Stopped();
}

}  // namespace

bool ReadObjText(const std::string& path, ObjFileAccess access, size_t blockBytes, ObjRuns& runs,
                 const ReadProgress& progress)
{
    MappedFile mapped;
    const bool read = access == ObjFileAccess::Blocks || !mapped.Open(path)
                          ? ReadObjBlocks(path, blockBytes, runs, progress)
                          : ReadObjMapped(mapped, blockBytes, runs, progress);
    runs.OnProgress({});  // it speaks of what is gone now
    return read;
}
