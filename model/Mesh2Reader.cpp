#include "model/Mesh2Reader.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstring>
#include <new>
#include <string_view>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/RunsInTurn.h"
#include "model/TextScan.h"
#include "model/ThreadReadMesh2Sub.h"

namespace {

// The smallest text one list element can take: "<0,0,0>".
constexpr size_t kSmallestElement = 7;

// How many list elements [from, end) can hold at most: counts are trusted only this far.
size_t ElementsThatFit(const char* from, const char* end)
{
    return size_t(end - from) / kSmallestElement;
}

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
#if defined(__SSE2__)
        // Sixteen bytes at a time: the ">"s are counted, not found one after the other.
        while (count > 0 && end - p >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            auto closes = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('>'))));
            const auto braces = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('}'))));
            if (braces)
                closes &= (braces & (0u - braces)) - 1;  // only the ">"s before the first "}"
            const auto found = static_cast<size_t>(std::popcount(closes));
            if (found >= count) {
                for (size_t i = 1; i < count; ++i)
                    closes &= closes - 1;
                p += std::countr_zero(closes) + 1;
                return;
            }
            if (braces) {
                p += std::countr_zero(braces);
                return;
            }
            count -= found;
            p += 16;
        }
#endif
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
        count = std::min(count, ElementsThatFit(from, end));
        ReserveLarge(array, 3 * count);
        array.resize(3 * count);
        auto* worker = new ThreadReadMesh2Sub(from, end, count, array.data(), &result);
        started = true;
        if (!worker->Run()) {
            worker->Entry();
            delete worker;
        }
    }
    // Waits for the worker, which writes the array and reads the text.
    void Wait() const
    {
        while (started && !result.done.load(std::memory_order_acquire))
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    // Waits for the worker and trims the array to what it read; false when it met text it
    // cannot read.
    bool Finish()
    {
        if (!started)
            return true;
        Wait();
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

// One run of the face list read ahead of its turn, by a helper or by the calling thread,
// into an array of its own.
struct FaceRun {
    const char* from = nullptr;
    const char* to = nullptr;  // where the next run starts; null for the last
    std::vector<int32_t> indices;
    size_t read = 0;
    FacesEnd how = FacesEnd::Text;
    bool usable = false;  // false when memory ran out: the calling thread reads it again

    void Read(const char* end, size_t count)
    {
        try {
            const size_t room = ElementsThatFit(from, to ? to : end) + 1;
            ReserveLarge(indices, 3 * std::min(count, room));
            const char* p = from;
            how = ReadTriples(p, end, count, to, indices, read);
            usable = true;
        } catch (const std::bad_alloc&) {
            indices = {};
        }
    }
};

// Where the runs after the first start: at the first "<" past every runBytes of the list,
// no more than kMaxFaceRuns runs in all.
std::vector<const char*> FaceRunStarts(const char* p, const char* end, size_t runBytes)
{
    constexpr size_t kMaxFaceRuns = 64;
    const size_t size = size_t(end - p);
    const size_t runs = std::min(kMaxFaceRuns, size / std::max<size_t>(runBytes, 1));
    std::vector<const char*> starts;
    for (size_t i = 1; i < runs; ++i) {
        const char* from = std::max(p + size / runs * i, starts.empty() ? p + 1 : starts.back() + 1);
        const void* open = from < end ? std::memchr(from, '<', size_t(end - from)) : nullptr;
        if (!open)
            break;
        starts.push_back(static_cast<const char*>(open));
    }
    return starts;
}

}  // namespace

bool ReadMesh2Faces(const char* p, const char* end, size_t count, const std::vector<const char*>& runStarts,
                    const FaceHelpers& helpers, MeshModel& mesh)
{
    count = std::min(count, ElementsThatFit(p, end));
    ReserveLarge(mesh.positionIndices, 3 * count);
    const size_t runCount = runStarts.size() + 1;
    std::vector<FaceRun> runs(runCount);
    for (size_t i = 0; i < runCount; ++i) {
        runs[i].from = i == 0 ? p : runStarts[i - 1];
        runs[i].to = i < runStarts.size() ? runStarts[i] : nullptr;
    }
    RunsInTurn turns(runCount, [&](size_t i) { runs[i].Read(end, count); });
    size_t read = 0;
    FacesEnd how = FacesEnd::Handover;
    const auto readHere = [&](const FaceRun& run) {
        const char* q = run.from;
        size_t more = 0;
        how = ReadTriples(q, end, count - read, run.to, mesh.positionIndices, more);
        read += more;
    };
    turns.StartHelpers(helpers());
    readHere(runs[0]);
    // A run that began exactly where the one before stopped read what one pass would read
    // next, up to the count.
    for (size_t i = 1; i < runCount && how == FacesEnd::Handover; ++i) {
        if (runCount - i > 1)
            turns.StartHelpers(helpers());
        FaceRun& run = runs[i];
        if (turns.Take(i) == RunsInTurn::Turn::InPlace || !run.usable) {
            readHere(run);
            continue;
        }
        const size_t take = std::min(run.read, count - read);
        mesh.positionIndices.insert(mesh.positionIndices.end(), run.indices.begin(),
                                    run.indices.begin() + static_cast<std::ptrdiff_t>(3 * take));
        how = take < count - read ? run.how : FacesEnd::Count;
        read += take;
        run.indices = {};
    }
    if (how == FacesEnd::Unreadable)
        return false;
    ReserveLarge(mesh.commands, read);
    mesh.commands.assign(read, 3);
    return true;
}

Mesh2ReadInfo ParseMesh2(const char* begin, const char* end, MeshModel& mesh, size_t faceRunBytes)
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
    // However the read ends, running out of memory included, the workers finish before the
    // text and the arrays they use may go.
    struct WaitForWorkers {
        const VectorList& vertices;
        const VectorList& normals;
        ~WaitForWorkers()
        {
            vertices.Wait();
            normals.Wait();
        }
    } waitForWorkers{vertices, normals};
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
        // Helpers read runs of faces on the cores the vector workers leave free, so they
        // join in as the workers finish instead of slowing them down.
        const size_t cores = std::max(1u, std::thread::hardware_concurrency());
        const auto busy = [](const VectorList& list) {
            return list.started && !list.result.done.load(std::memory_order_acquire);
        };
        const FaceHelpers helpers = [&] {
            const size_t working = 1 + size_t(busy(vertices)) + size_t(busy(normals));
            return cores > working ? cores - working : size_t(0);
        };
        ok = words.Count(faceCount);
        if (ok) {
            // The array before the runs are planned: where memory runs out, it runs out here,
            // before a scan of the text.
            ReserveLarge(mesh.positionIndices, 3 * std::min(faceCount, ElementsThatFit(words.p, end)));
            ok = ReadMesh2Faces(words.p, end, faceCount, FaceRunStarts(words.p, end, faceRunBytes), helpers, mesh);
        }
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
