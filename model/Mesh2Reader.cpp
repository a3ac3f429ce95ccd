#include "model/Mesh2Reader.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>

#include "model/TextScan.h"
#include "model/ThreadReadMesh2Sub.h"

namespace {

// The smallest text one list element can take: "<0,0,0>".
constexpr size_t kSmallestElement = 7;

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '=' || c == ',' || c == '{' || c == '}';
}

// The first ">" or "}" at or after p, or end. Lists of millions of vectors are stepped over
// this way, so eight bytes are tested at a time.
const char* ToElementEnd(const char* p, const char* end)
{
    constexpr uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
    const auto hasByte = [](uint64_t word, char c) {
        const uint64_t x = word ^ (kOnes * static_cast<unsigned char>(c));
        return (x - kOnes) & ~x & kHighs;
    };
    while (end - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        if (hasByte(word, '>') | hasByte(word, '}'))
            break;
        p += 8;
    }
    while (p < end && *p != '>' && *p != '}')
        ++p;
    return p;
}

struct Words {
    const char* begin;
    const char* p;
    const char* end;
    bool skipComments = false;  // the header's "//" words are read; after it they are comments

    // The next word, or an empty one at the end of the text.
    std::string_view Next()
    {
        while (true) {
            while (p < end && IsSeparator(*p))
                ++p;
            if (!skipComments || end - p < 2 || p[0] != '/' || (p[1] != '/' && p[1] != '*'))
                break;
            if (p[1] == '/') {
                p = ToLineFeed(p, end);
            } else {
                const std::string_view rest(p + 2, size_t(end - p - 2));
                const size_t close = rest.find("*/");
                p = close == std::string_view::npos ? end : p + 2 + close + 2;
            }
        }
        const char* start = p;
        while (p < end && !IsSeparator(*p))
            ++p;
        return std::string_view(start, size_t(p - start));
    }
    // Moves to the next word equal to word; false at the end of the text.
    bool Find(std::string_view word)
    {
        for (std::string_view w = Next(); !w.empty(); w = Next())
            if (w == word)
                return true;
        return false;
    }
    // Moves past the next word that is one of a or b, and returns it; empty at the end.
    // Lists and settings this reader does not use (uv_vectors, texture_list) are passed over.
    std::string_view FindEither(std::string_view a, std::string_view b)
    {
        for (std::string_view w = Next(); !w.empty(); w = Next())
            if (w == a || w == b)
                return w;
        return {};
    }
    // A plain non-negative count; false for anything else (an identifier, an expression).
    bool Count(size_t& count)
    {
        const std::string_view w = Next();
        if (w.empty() || !std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        int64_t value = 0;
        ParseInt(w.data(), w.data() + w.size(), value);
        count = static_cast<size_t>(value);
        return true;
    }
    // Whether the word at offset is word.
    bool WordAt(int64_t offset, std::string_view word) const
    {
        if (offset < 0 || offset >= end - begin)
            return false;
        Words at{begin, begin + offset, end};
        return at.Next() == word && at.p - word.size() == begin + offset;
    }
    // Steps over a list of count elements: in one jump where the header's offset points at
    // the word that follows the list, else element by element. True when it jumped.
    bool SkipListTo(int64_t offset, std::string_view nextWord, size_t count)
    {
        if (JumpTo(offset, nextWord))
            return true;
        SkipList(count);
        return false;
    }
    // Moves to offset when the word there is word and lies ahead; true when it moved.
    bool JumpTo(int64_t offset, std::string_view word)
    {
        if (!WordAt(offset, word) || begin + offset < p)
            return false;
        p = begin + offset;
        return true;
    }
    // Steps over a list of count elements by their closing ">", or to the "}" that closes
    // a list holding fewer.
    void SkipList(size_t count)
    {
        for (size_t i = 0; i < count && p < end; ++i) {
            p = ToElementEnd(p, end);
            if (p < end && *p == '}')
                return;
            if (p < end)
                ++p;
        }
    }
};

// One worker's share of a read: its array, its result, and whether it runs on its own.
struct VectorList {
    std::vector<float>* out = nullptr;
    VectorListResult result;
    bool started = false;

    // Sizes out for count vectors (as many as the rest of the text can hold) and parses
    // them on a worker, or right here when no thread can be had.
    void Start(const char* from, const char* end, size_t count, std::vector<float>& array)
    {
        out = &array;
        count = std::min(count, size_t(end - from) / kSmallestElement);
        ReserveLarge(array, 3 * count);
        array.resize(3 * count);
        auto* worker = new ThreadReadMesh2Sub(from, end, count, array.data(), &result);
        started = true;
        if (!worker->Run()) {
            worker->Entry();
            delete worker;
        }
    }
    // Waits for the worker and trims the array to what it read; false when it met text it
    // cannot read.
    bool Finish()
    {
        if (!started)
            return true;
        while (!result.done.load(std::memory_order_acquire))
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        out->resize(3 * result.parsed);
        return result.ok;
    }
};

// How a run of face triples ended.
enum class FacesEnd { Count, Text, Unreadable, Handover };

// Reads "a,b,c>" from p, as exporters mostly write it (numbers of fewer than eight digits, at
// most one blank before each), into out, a number a word of text at a time; null when the
// triple is written any other way. The caller has checked there are 31 bytes from p.
const char* CompactTriple(const char* p, std::vector<int32_t>& out)
{
    int32_t corner[3];
    for (int k = 0; k < 3; ++k) {
        uint64_t word = LoadWord(p);
        if (static_cast<char>(word) == ' ')  // a branch, well predicted, keeps the loads apart
            word = LoadWord(++p);
        uint64_t value = 0;
        const int digits = ShortNumber(word, value);
        // The byte after the digits is in the word already: no second load to wait for.
        if (digits == 0 || static_cast<char>(word >> (8 * digits)) != (k < 2 ? ',' : '>'))
            return nullptr;
        corner[k] = static_cast<int32_t>(value);
        p += digits + 1;
    }
    out.push_back(corner[0]);
    out.push_back(corner[1]);
    out.push_back(corner[2]);
    return p;
}

// Reads up to count triples "<a, b, c>" from p into out, stopping early at the end of the
// list or of the text, at an element that is not three plain integers, or where the next
// triple starts at handover.
FacesEnd ReadTriples(const char*& p, const char* end, size_t count, const char* handover, std::vector<int32_t>& out,
                     size_t& read)
{
    const auto skipSpace = [end](const char* q) {
        while (q < end && (*q == '\n' || *q == '\r' || IsBlank(*q)))
            ++q;
        return q;
    };
    // What may stand between triples: separators, and the plain texture indices a face may
    // carry. One look-up a byte instead of six comparisons.
    static constexpr std::array<bool, 256> kBetween = [] {
        std::array<bool, 256> between{};
        for (const char c : std::string_view(",\n\r \t0123456789"))
            between[static_cast<unsigned char>(c)] = true;
        return between;
    }();
    for (read = 0; read < count; ++read) {
        while (p < end && kBetween[static_cast<unsigned char>(*p)])
            ++p;
        if (p == handover)
            return FacesEnd::Handover;
        if (p >= end || *p == '}')
            return FacesEnd::Text;  // fewer triples than counted: keep those read
        if (*p != '<')
            return FacesEnd::Unreadable;  // not a plain triple: an expression, a loop, an identifier
        if (const char* after = end - p >= 32 ? CompactTriple(p + 1, out) : nullptr) {
            p = after;
            continue;
        }
        ++p;
        int32_t corner[3];
        for (int k = 0; k < 3; ++k) {
            int64_t value = 0;
            const char* digits = skipSpace(p);
            p = ParseInt(digits, end, value);
            if (p == digits || (p == digits + 1 && (*digits == '+' || *digits == '-')))
                return FacesEnd::Unreadable;
            p = skipSpace(p);
            const char expected = k < 2 ? ',' : '>';
            if (p >= end || *p != expected)
                return FacesEnd::Unreadable;
            ++p;
            corner[k] = value >= 0 && value <= INT32_MAX ? static_cast<int32_t>(value) : -1;
        }
        out.push_back(corner[0]);
        out.push_back(corner[1]);
        out.push_back(corner[2]);
    }
    return FacesEnd::Count;
}

// The triples from a second starting point, read on a thread of their own.
struct LaterTriples {
    const char* from;
    const char* end;
    size_t count;
    std::vector<int32_t> indices;
    size_t read = 0;
    FacesEnd how = FacesEnd::Text;
    bool usable = true;

    void Read()
    {
        try {
            ReserveLarge(indices, 3 * std::min(count, size_t(end - from) / kSmallestElement));
            const char* p = from;
            how = ReadTriples(p, end, count, nullptr, indices, read);
        } catch (const std::bad_alloc&) {
            usable = false;  // the calling thread reads on instead
        }
    }
};

}  // namespace

bool ReadMesh2Faces(const char* p, const char* end, size_t count, const char* half, MeshModel& mesh)
{
    count = std::min(count, size_t(end - p) / kSmallestElement);
    ReserveLarge(mesh.positionIndices, 3 * count);
    LaterTriples later{half, end, count, {}};
    std::thread worker;
    if (half) {
        try {
            worker = std::thread([&later] { later.Read(); });
        } catch (const std::system_error&) {
            half = nullptr;  // no thread to be had: read them all here
        }
    }
    size_t read = 0;
    FacesEnd how = FacesEnd::Count;
    try {
        how = ReadTriples(p, end, count, half, mesh.positionIndices, read);
    } catch (...) {
        if (worker.joinable())
            worker.join();  // the thread reads the caller's buffer
        throw;
    }
    if (worker.joinable())
        worker.join();
    if (how == FacesEnd::Handover && later.usable) {
        // The second run began exactly where this one stopped: it read what this thread would
        // have read next, up to the count.
        if (later.how == FacesEnd::Unreadable && later.read < count - read)
            return false;
        const size_t take = std::min(later.read, count - read);
        mesh.positionIndices.insert(mesh.positionIndices.end(), later.indices.begin(),
                                    later.indices.begin() + static_cast<std::ptrdiff_t>(3 * take));
        read += take;
    } else if (how == FacesEnd::Handover) {
        size_t more = 0;
        how = ReadTriples(p, end, count - read, nullptr, mesh.positionIndices, more);
        read += more;
    }
    if (how == FacesEnd::Unreadable)
        return false;
    ReserveLarge(mesh.commands, read);
    mesh.commands.assign(read, 3);
    return true;
}

Mesh2ReadInfo ParseMesh2(const char* begin, const char* end, MeshModel& mesh, size_t splitFacesAbove)
{
    Mesh2ReadInfo info;
    Words words{begin, begin, end};
    int64_t normalOffset = -1, faceOffset = -1;
    for (std::string_view w = words.Next(); w != "#declare"; w = words.Next()) {
        if (w.empty())
            return info;  // no declaration at all
        if (w == "//normal_start_at" || w == "//index_start_at") {
            const std::string_view number = words.Next();
            int64_t value = -1;
            ParseInt(number.data(), number.data() + number.size(), value);
            (w == "//normal_start_at" ? normalOffset : faceOffset) = value;
        }
    }
    info.declaredName = std::string(words.Next());
    words.skipComments = true;
    size_t vertexCount = 0;
    if (!words.Find("vertex_vectors") || !words.Count(vertexCount))
        return info;

    VectorList vertices, normals;
    vertices.Start(words.p, end, vertexCount, mesh.positions);
    // A header that places the faces but no normal list lets the reader jump past the vertex
    // list to the faces; whether it passed over a normal list after all is checked once the
    // vertex worker knows where its list ends.
    const char* const vertexListStart = words.p;
    const bool jumpedToFaces = normalOffset < 0 && words.JumpTo(faceOffset, "face_indices");
    info.offsetsUsed = jumpedToFaces || words.SkipListTo(normalOffset, "normal_vectors", vertexCount);
    std::string_view w = words.FindEither("normal_vectors", "face_indices");
    bool ok = true;
    if (w == "normal_vectors") {
        size_t normalCount = 0;
        ok = words.Count(normalCount);
        if (ok) {
            normals.Start(words.p, end, normalCount, mesh.normals);
            if (words.SkipListTo(faceOffset, "face_indices", normalCount))
                info.offsetsUsed = true;
            w = words.Find("face_indices") ? std::string_view("face_indices") : std::string_view();
        }
    }
    if (ok && w == "face_indices") {
        size_t faceCount = 0;
        // A second thread may take the later half of the faces while no normal list needs it.
        const bool split = !normals.started && size_t(end - words.p) >= splitFacesAbove;
        const char* half = split ? static_cast<const char*>(std::memchr(words.p + (end - words.p) / 2, '<',
                                                                        size_t(end - words.p) - (end - words.p) / 2))
                                 : nullptr;
        ok = words.Count(faceCount) && ReadMesh2Faces(words.p, end, faceCount, half, mesh);
    }
    // Both workers finish before the buffer may go, whatever happened here.
    const bool verticesOk = vertices.Finish();
    if (jumpedToFaces && verticesOk) {
        Words passed{begin, std::max(vertices.result.stop, vertexListStart), begin + faceOffset, true};
        size_t normalCount = 0;
        if (passed.Find("normal_vectors") && passed.Count(normalCount))
            normals.Start(passed.p, end, normalCount, mesh.normals);
    }
    const bool normalsOk = normals.Finish();
    info.readable = ok && verticesOk && normalsOk;
    return info;
}
