#include "model/Mesh2Reader.h"

#include <algorithm>
#include <chrono>
#include <string_view>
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
        if (WordAt(offset, nextWord) && begin + offset >= p) {
            p = begin + offset;
            return true;
        }
        SkipList(count);
        return false;
    }
    // Steps over a list of count elements by their closing ">", or to the "}" that closes
    // a list holding fewer.
    void SkipList(size_t count)
    {
        for (size_t i = 0; i < count && p < end; ++i) {
            while (p < end && *p != '>' && *p != '}')
                ++p;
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

// Reads count face triples "<a, b, c>"; false when one is not three plain integers.
bool ReadFaces(const char* p, const char* end, size_t count, MeshModel& mesh)
{
    count = std::min(count, size_t(end - p) / kSmallestElement);
    ReserveLarge(mesh.positionIndices, 3 * count);
    ReserveLarge(mesh.commands, count);
    const auto skipSpace = [end](const char* q) {
        while (q < end && (*q == '\n' || *q == '\r' || IsBlank(*q)))
            ++q;
        return q;
    };
    for (size_t i = 0; i < count; ++i) {
        // Between triples: separators, and the plain texture indices a face may carry.
        while (p < end && (*p == ',' || *p == '\n' || *p == '\r' || IsBlank(*p) || (*p >= '0' && *p <= '9')))
            ++p;
        if (p >= end || *p == '}')
            return true;  // fewer triples than counted: keep those read
        if (*p != '<')
            return false;  // not a plain triple: an expression, a loop, an identifier
        ++p;
        int32_t corner[3];
        for (int k = 0; k < 3; ++k) {
            int64_t value = 0;
            const char* digits = skipSpace(p);
            p = ParseInt(digits, end, value);
            if (p == digits || (p == digits + 1 && (*digits == '+' || *digits == '-')))
                return false;
            p = skipSpace(p);
            const char expected = k < 2 ? ',' : '>';
            if (p >= end || *p != expected)
                return false;
            ++p;
            corner[k] = value >= 0 && value <= INT32_MAX ? static_cast<int32_t>(value) : -1;
        }
        mesh.positionIndices.insert(mesh.positionIndices.end(), corner, corner + 3);
        mesh.commands.push_back(3);
    }
    return true;
}

}  // namespace

Mesh2ReadInfo ParseMesh2(const char* begin, const char* end, MeshModel& mesh)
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
    info.offsetsUsed = words.SkipListTo(normalOffset, "normal_vectors", vertexCount);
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
        ok = words.Count(faceCount) && ReadFaces(words.p, end, faceCount, mesh);
    }
    // Both workers finish before the buffer may go, whatever happened here.
    const bool verticesOk = vertices.Finish();
    const bool normalsOk = normals.Finish();
    info.readable = ok && verticesOk && normalsOk;
    return info;
}
