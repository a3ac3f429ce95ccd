#include "model/ObjReader.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

#include "model/MappedFile.h"
#include "model/RunsInTurn.h"
#include "model/TextScan.h"

namespace {

constexpr int32_t kInvalidIndex = INT32_MIN;  // names nothing; dropped before drawing

// Library and material statements, kept in file order and acted on after the geometry has
// been read: a material switch names a material by its place in the list that the libraries
// before it have built, so the pieces of a file read side by side must not look at the list
// themselves.
struct ObjStatement {
    bool library;        // mtllib; otherwise usemtl
    size_t command;      // usemtl: where its material index goes in the command list
    std::string text;    // the library names or the material name
};

// Reads the statements of one run of whole lines into a mesh. A run read apart from the runs
// before it cannot resolve a relative index (it does not know how many elements came before
// it): it stops and asks to be read again in sequence.
struct ObjScanner {
    const char* end;
    MeshModel& mesh;
    std::vector<ObjStatement>& statements;
    bool holdsWhatCameBefore;  // the mesh has every element read before this run
    bool needsWhatCameBefore = false;

    // Appends count floats read from p; values past count on the line are passed over.
    const char* ReadFloats(const char* p, std::vector<float>& out, int count)
    {
        for (int i = 0; i < count; ++i) {
            float value = 0;
            p = ScanFloat(p, end, value);
            out.push_back(value);
            while (p < end && !IsBlank(*p) && *p != '\n' && *p != '\r')
                ++p;  // the rest of a malformed number
        }
        return ToLineFeed(p, end);
    }

    // OBJ indices count from 1; negative ones count back from the last element read.
    int32_t Resolve(int64_t index, size_t countSoFar)
    {
        if (index > 0 && index <= INT32_MAX)
            return static_cast<int32_t>(index - 1);
        if (index < 0 && !holdsWhatCameBefore)
            needsWhatCameBefore = true;
        else if (index < 0 && static_cast<uint64_t>(-index) <= countSoFar)
            return static_cast<int32_t>(static_cast<int64_t>(countSoFar) + index);
        return kInvalidIndex;
    }

    // The rest of a statement line after its keyword, trimmed.
    std::string LineAfterKeyword(const char*& p)
    {
        while (p < end && !IsBlank(*p) && *p != '\n')
            ++p;
        const char* start = p;
        p = ToLineFeed(p, end);
        return TrimmedText(start, p);
    }

    // A texture or normal index array, once begun, has one entry for every corner: a corner
    // without its own index uses its position's, as whole faces without do.
    void AddOptionalIndex(std::vector<int32_t>& array, bool has, int64_t value, size_t count)
    {
        if (array.empty() || array.size() + 1 != mesh.positionIndices.size()) [[unlikely]]
            BeginOrAlign(array);
        array.push_back(has ? Resolve(value, count) : mesh.positionIndices.back());
    }

    // Gives an array its room when it begins and the earlier corners' position indices.
    [[gnu::noinline]] void BeginOrAlign(std::vector<int32_t>& array)
    {
        if (array.empty())
            ReserveLarge(array, mesh.positionIndices.capacity());  // the file's faces carry this index
        const size_t from = array.size();
        array.insert(array.end(), mesh.positionIndices.begin() + static_cast<std::ptrdiff_t>(from),
                     mesh.positionIndices.end() - 1);
    }

    const char* ReadFace(const char* p);
    void Scan(const char* begin);
};

// Reads a corner "v", "v/t", "v//n" or "v/t/n" of plain positive numbers under eight digits
// each, as exporters write nearly every corner, a word of text at a time; false, with p left
// where it was, for any other form. The caller has checked there are 32 bytes from p.
bool ReadCompactCorner(const char*& p, int64_t& v, int64_t& t, int64_t& n, bool& hasT, bool& hasN)
{
    const char* q = p;
    const auto number = [&q](int64_t& value) {
        uint64_t digitsValue = 0;
        const int digits = ShortNumber(LoadWord(q), digitsValue);
        value = static_cast<int64_t>(digitsValue);
        q += digits;
        return digits > 0;
    };
    bool withT = false, withN = false;
    if (!number(v))
        return false;
    if (*q == '/') {
        ++q;
        if (*q != '/' && !(withT = number(t)))
            return false;
        if (*q == '/' && (++q, !(withN = number(n))))
            return false;
    }
    if (!IsBlank(*q) && *q != '\n' && *q != '\r')
        return false;
    p = q;
    hasT = withT;
    hasN = withN;
    return true;
}

const char* ObjScanner::ReadFace(const char* p)
{
    const size_t vertices = mesh.VertexCount(), pairs = mesh.TexCoordCount(), normals = mesh.NormalCount();
    int32_t corners = 0;
    ++p;  // past the "f"
    while (true) {
        p = SkipBlanks(p, end);
        if (p >= end || *p == '\n' || *p == '\r')
            break;
        int64_t v = 0, t = 0, n = 0;
        bool hasT = false, hasN = false;
        const char* token = p;
        if (end - p < 32 || !ReadCompactCorner(p, v, t, n, hasT, hasN)) {
            p = ParseInt(p, end, v);
            if (p < end && *p == '/') {
                ++p;
                if (p < end && *p != '/' && !IsBlank(*p) && *p != '\n' && *p != '\r') {
                    p = ParseInt(p, end, t);
                    hasT = true;
                }
                if (p < end && *p == '/') {
                    ++p;
                    p = ParseInt(p, end, n);
                    hasN = true;
                }
            }
            while (p < end && !IsBlank(*p) && *p != '\n' && *p != '\r')
                ++p;  // anything else in the token
        }
        if (p == token)
            break;
        mesh.positionIndices.push_back(Resolve(v, vertices));
        if (hasT || !mesh.texCoordIndices.empty())
            AddOptionalIndex(mesh.texCoordIndices, hasT, t, pairs);
        if (hasN || !mesh.normalIndices.empty())
            AddOptionalIndex(mesh.normalIndices, hasN, n, normals);
        ++corners;
        if (needsWhatCameBefore)
            return end;
    }
    mesh.commands.push_back(corners);
    return ToLineFeed(p, end);
}

void ObjScanner::Scan(const char* begin)
{
    for (const char* p = begin; p < end; ++p) {
        const char c = *p;
        const char next = p + 1 < end ? p[1] : '\0';
        // Vertex and face lines make up nearly all of a big file: they are told apart first.
        if (c == 'v' && IsBlank(next)) {
            p = ReadFloats(p + 1, mesh.positions, 3);
        } else if (c == 'f' && (IsBlank(next) || next == '\n' || next == '\r' || p + 1 == end)) {
            p = ReadFace(p);
        } else if (c == 'v' && next == 'n') {
            p = ReadFloats(p + 2, mesh.normals, 3);
        } else if (c == 'v' && next == 't') {
            p = ReadFloats(p + 2, mesh.texCoords, 2);
        } else if (c == '#' || c == 'g' || c == 'o' || c == 's') {
            p = ToLineFeed(p, end);
        } else if (c == 'm') {
            statements.push_back({true, 0, LineAfterKeyword(p)});
        } else if (c == 'u') {
            mesh.commands.push_back(kMaterialSwitch);
            statements.push_back({false, mesh.commands.size(), LineAfterKeyword(p)});
            mesh.commands.push_back(0);
        }
        if (p >= end)
            break;
    }
}

// The library line may name one file with blanks in its name, or several files.
void ReadLibraries(const std::string& names, const std::string& directory, const ReadFileFn& readFile,
                   const FileExistsFn& exists, std::vector<MaterialRecord>& materials)
{
    std::vector<char> bytes;
    if (names.empty())
        return;
    if (readFile(directory + names, bytes)) {
        ParseMtl(bytes.data(), bytes.data() + bytes.size(), directory, exists, materials);
        return;
    }
    const char* p = names.data();
    const char* stop = p + names.size();
    while (p < stop) {
        p = SkipBlanks(p, stop);
        const char* word = p;
        while (p < stop && !IsBlank(*p))
            ++p;
        if (p > word && readFile(directory + std::string(word, p), bytes))
            ParseMtl(bytes.data(), bytes.data() + bytes.size(), directory, exists, materials);
    }
}

template <typename T>
void Append(std::vector<T>& to, const std::vector<T>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

// Appends a texture or normal index array read from a later piece, keeping the rule that an
// array, once begun, has one entry per corner with the position index where a corner gave none.
void AppendOptionalIndices(std::vector<int32_t>& to, const std::vector<int32_t>& from, const MeshModel& whole,
                           const MeshModel& piece)
{
    if (to.empty() && from.empty())
        return;
    if (to.empty()) {
        ReserveLarge(to, whole.positionIndices.capacity());
        Append(to, whole.positionIndices);
    }
    Append(to, from.empty() ? piece.positionIndices : from);
}

// Reserves from the text's size, as real files run about this many bytes per element.
void ReserveForBytes(MeshModel& mesh, size_t s)
{
    ReserveLarge(mesh.commands, s / 21);
    ReserveLarge(mesh.positions, 3 * (s / 10));
    ReserveLarge(mesh.normals, 3 * (s / 10));
    ReserveLarge(mesh.texCoords, 2 * (s / 10));
    ReserveLarge(mesh.positionIndices, 4 * (s / 7));
}

// Scans a run of whole lines. From a mapped file, it goes in stretches of whole lines of
// about stretchBytes and gives back the pages of each stretch once read, so the text never
// sits in memory beside the whole model. True when the run asks to be read again in
// sequence, after the runs before it.
bool ScanRun(const char* begin, const char* end, MeshModel& mesh, std::vector<ObjStatement>& statements,
             bool holdsWhatCameBefore, const MappedFile* mapped, size_t stretchBytes)
{
    const char* const runBegin = begin;
    while (begin < end) {
        const char* stop = end;
        if (mapped && static_cast<size_t>(end - begin) > stretchBytes) {
            stop = ToLineFeed(begin + stretchBytes, end);
            stop += stop < end;
        }
        ObjScanner scanner{stop, mesh, statements, holdsWhatCameBefore};
        scanner.Scan(begin);
        if (scanner.needsWhatCameBefore)
            return true;
        if (mapped)
            mapped->Release(runBegin, stop);
        begin = stop;
    }
    return false;
}

// One run of whole lines and what reading it gave.
struct ObjPiece {
    const char* begin = nullptr;
    const char* end = nullptr;
    MeshModel mesh;
    std::vector<ObjStatement> statements;
    bool readAgain = false;  // in sequence, after the pieces before it

    void Read(const MappedFile* mapped, size_t stretchBytes)
    {
        ReserveForBytes(mesh, static_cast<size_t>(end - begin));
        readAgain = ScanRun(begin, end, mesh, statements, false, mapped, stretchBytes);
    }

    void ReadOnWorker(const MappedFile* mapped, size_t stretchBytes)
    {
        try {
            Read(mapped, stretchBytes);
        } catch (const std::bad_alloc&) {
            // Read again on the calling thread, where running out of memory is reported as
            // it would be for a file read in one piece.
            mesh.Clear();
            readAgain = true;
        }
    }
};

// Splits [begin, end) into up to count runs of whole lines, each starting after a line feed.
// Every statement ends at the line feed of the line it starts on, so the scan of a run
// meets the same statements as the scan of the whole file.
std::vector<const char*> LineRunStarts(const char* begin, const char* end, size_t count)
{
    std::vector<const char*> starts{begin};
    const size_t size = static_cast<size_t>(end - begin);
    for (size_t i = 1; i < count; ++i) {
        const char* p = std::max(begin + size / count * i, starts.back());
        p = ToLineFeed(p, end);
        if (p + 1 >= end)
            break;
        starts.push_back(p + 1);
    }
    return starts;
}

// Reads runs of whole lines into one mesh, each run in pieces side by side. The library and
// material statements wait for Finish, which acts on them in file order.
class ObjLines {
public:
    explicit ObjLines(MeshModel& mesh) : m_mesh(mesh) {}

    // From a mapped file, the pages read are given back as the pieces go, stretchBytes at a
    // time.
    void Read(const char* begin, const char* end, size_t pieceCount, const MappedFile* mapped = nullptr,
              size_t stretchBytes = 0);
    ObjReadInfo Finish(const std::string& directory, const ReadFileFn& readFile, const FileExistsFn& exists,
                       std::vector<MaterialRecord>& materials);

private:
    void AppendRun(ObjPiece& piece, const MappedFile* mapped, size_t stretchBytes);

    MeshModel& m_mesh;
    std::vector<ObjStatement> m_statements;
};

void ObjLines::Read(const char* begin, const char* end, size_t pieceCount, const MappedFile* mapped,
                    size_t stretchBytes)
{
    // Several runs per thread, taken in turn (RunsInTurn): the calling thread appends each
    // run read ahead to the mesh while the workers read on, so only the last run's copy is
    // left when they stop.
    constexpr size_t kRunsPerThread = 8;
    pieceCount = std::max<size_t>(pieceCount, 1);
    const std::vector<const char*> starts =
        LineRunStarts(begin, end, pieceCount == 1 ? 1 : pieceCount * kRunsPerThread);
    const size_t runCount = starts.size();
    std::vector<ObjPiece> runs(runCount);
    for (size_t i = 0; i < runCount; ++i) {
        runs[i].begin = starts[i];
        runs[i].end = i + 1 < runCount ? starts[i + 1] : end;
    }
    RunsInTurn turns(runCount, [&](size_t i) { runs[i].ReadOnWorker(mapped, stretchBytes); });
    turns.StartHelpers(pieceCount - 1);
    for (size_t i = 0; i < runCount; ++i) {
        if (i == 0 || turns.Take(i) == RunsInTurn::Turn::InPlace)
            ScanRun(runs[i].begin, runs[i].end, m_mesh, m_statements, true, mapped, stretchBytes);
        else
            AppendRun(runs[i], mapped, stretchBytes);
    }
}

void ObjLines::AppendRun(ObjPiece& piece, const MappedFile* mapped, size_t stretchBytes)
{
    MeshModel& mesh = m_mesh;
    if (piece.readAgain) {
        // Relative indices count back from what the earlier runs read.
        ScanRun(piece.begin, piece.end, mesh, m_statements, true, mapped, stretchBytes);
        return;
    }
    const size_t commandBase = mesh.commands.size();
    for (ObjStatement& statement : piece.statements) {
        statement.command += commandBase;
        m_statements.push_back(std::move(statement));
    }
    AppendOptionalIndices(mesh.texCoordIndices, piece.mesh.texCoordIndices, mesh, piece.mesh);
    AppendOptionalIndices(mesh.normalIndices, piece.mesh.normalIndices, mesh, piece.mesh);
    Append(mesh.positionIndices, piece.mesh.positionIndices);
    Append(mesh.positions, piece.mesh.positions);
    Append(mesh.normals, piece.mesh.normals);
    Append(mesh.texCoords, piece.mesh.texCoords);
    Append(mesh.commands, piece.mesh.commands);
    piece.mesh.Clear();
}

ObjReadInfo ObjLines::Finish(const std::string& directory, const ReadFileFn& readFile, const FileExistsFn& exists,
                             std::vector<MaterialRecord>& materials)
{
    ObjReadInfo info;
    for (const ObjStatement& statement : m_statements) {
        if (statement.library) {
            info.libraryStatement = true;
            ReadLibraries(statement.text, directory, readFile, exists, materials);
        } else {
            m_mesh.commands[statement.command] = FindMaterial(materials, statement.text);
        }
    }
    return info;
}

// Big texts are read in one piece per core; a piece under a megabyte would cost its thread
// more than it saves.
size_t PiecesFor(size_t bytes)
{
    constexpr size_t kBytesPerPiece = size_t(1) << 20;
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::max<size_t>(1, std::min<size_t>({cores, 8, bytes / kBytesPerPiece}));
}

}  // namespace

void AddDefaultMaterial(std::vector<MaterialRecord>& materials)
{
    if (materials.empty())
        materials.emplace_back();
}

int32_t FindMaterial(const std::vector<MaterialRecord>& materials, const std::string& name)
{
    for (size_t i = 0; i < materials.size(); ++i)
        if (materials[i].name == name)
            return static_cast<int32_t>(i);
    return 0;
}

ObjReadInfo ParseObj(const char* begin, const char* end, const std::string& directory, const ReadFileFn& readFile,
                     const FileExistsFn& exists, MeshModel& mesh, std::vector<MaterialRecord>& materials)
{
    return ParseObjInPieces(begin, end, directory, readFile, exists, mesh, materials,
                            PiecesFor(static_cast<size_t>(end - begin)));
}

ObjReadInfo ParseObjInPieces(const char* begin, const char* end, const std::string& directory,
                             const ReadFileFn& readFile, const FileExistsFn& exists, MeshModel& mesh,
                             std::vector<MaterialRecord>& materials, size_t pieceCount)
{
    ReserveForBytes(mesh, static_cast<size_t>(end - begin));
    ObjLines lines(mesh);
    lines.Read(begin, end, pieceCount);
    return lines.Finish(directory, readFile, exists, materials);
}

namespace {

// The file read into memory block by block, for what cannot be mapped.
bool ReadObjBlocks(const std::string& path, const std::string& directory, const ReadFileFn& readFile,
                   const FileExistsFn& exists, MeshModel& mesh, std::vector<MaterialRecord>& materials,
                   ObjReadInfo& info, size_t blockBytes)
{
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file || fseeko(file.get(), 0, SEEK_END) != 0)
        return false;
    const off_t size = ftello(file.get());
    if (size < 0 || fseeko(file.get(), 0, SEEK_SET) != 0)
        return false;
    ReserveForBytes(mesh, static_cast<size_t>(size));

    // The text is held one block at a time, plus the unfinished line carried into the next;
    // the next block is read from the disk while the current one is parsed.
    struct Block {
        std::unique_ptr<BigPageBuffer> buffer;
        size_t filled = 0;
        bool atEnd = false, failed = false;

        // Reads a block after the kept bytes already at the front.
        void Fill(FILE* from, size_t kept, size_t bytes)
        {
            const size_t got = std::fread(buffer->data() + kept, 1, bytes, from);
            filled = kept + got;
            atEnd = got < bytes;
            failed = atEnd && std::ferror(from);
        }
    };
    const auto makeRoom = [](Block& block, size_t bytes) {
        if (!block.buffer || block.buffer->size() < bytes)
            block.buffer = std::make_unique<BigPageBuffer>(bytes);
    };
    Block current, next;
    makeRoom(current, blockBytes);
    current.Fill(file.get(), 0, blockBytes);
    ObjLines lines(mesh);
    while (!current.failed) {
        const char* text = current.buffer->data();
        if (current.atEnd) {  // the end of the file: its last line needs no line feed
            lines.Read(text, text + current.filled, PiecesFor(current.filled));
            break;
        }
        const char* lastFeed = static_cast<const char*>(memrchr(text, '\n', current.filled));
        const size_t whole = lastFeed ? static_cast<size_t>(lastFeed - text) + 1 : 0;
        const size_t kept = current.filled - whole;
        makeRoom(next, kept + blockBytes);
        std::memcpy(next.buffer->data(), text + whole, kept);
        std::thread reader;
        try {
            reader = std::thread([&] { next.Fill(file.get(), kept, blockBytes); });
        } catch (const std::system_error&) {
            next.Fill(file.get(), kept, blockBytes);  // no thread to be had: read it first
        }
        try {
            lines.Read(text, text + whole, PiecesFor(whole));
        } catch (...) {
            if (reader.joinable())
                reader.join();
            throw;
        }
        if (reader.joinable())
            reader.join();
        std::swap(current, next);
    }
    if (current.failed) {
        mesh.Clear();
        return false;
    }
    info = lines.Finish(directory, readFile, exists, materials);
    return true;
}

}  // namespace

bool ReadObjFile(const std::string& path, const std::string& directory, const ReadFileFn& readFile,
                 const FileExistsFn& exists, MeshModel& mesh, std::vector<MaterialRecord>& materials, ObjReadInfo& info,
                 size_t blockBytes, ObjFileAccess access)
{
    blockBytes = std::max<size_t>(blockBytes, 1);
    MappedFile mapped;
    if (access == ObjFileAccess::Blocks || !mapped.Open(path))
        return ReadObjBlocks(path, directory, readFile, exists, mesh, materials, info, blockBytes);
    // Parsed where the page cache holds it: copying the text out first costs a third of the read.
    ReserveForBytes(mesh, mapped.size());
    ObjLines lines(mesh);
    lines.Read(mapped.begin(), mapped.end(), PiecesFor(mapped.size()), &mapped, blockBytes);
    if (mapped.Changed()) {  // shortened under the reader: what it read is not the file
        mesh.Clear();
        return false;
    }
    info = lines.Finish(directory, readFile, exists, materials);
    return true;
}
