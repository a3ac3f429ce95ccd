#include "model/core/ObjGrammar.h"

#include <array>
#include <climits>

#include "model/core/TextScan.h"

namespace {

constexpr int32_t kInvalidIndex = INT32_MIN;  // names nothing; dropped before drawing

// One corner of a face as written: t and n only where hasT and hasN say so.
struct Corner {
    int64_t v = 0, t = 0, n = 0;
    bool hasT = false, hasN = false;
};

// Reads a corner "v", "v/t", "v//n" or "v/t/n" of plain positive numbers under eight digits
// each, as exporters write nearly every corner, a word of text at a time; an index left empty
// ("v/", "v//", "v/t/") is absent. False, with p left where it was, for any other form. The
// caller has checked there are 32 bytes from p. Inlined into both readers below, as
// ReadCorner is: a corner handed to a function called apart would live in memory rather than
// in registers, for every corner read.
[[gnu::always_inline]] inline bool ReadCompactCorner(const char*& p, Corner& corner)
{
    // The blank or line end after a number, looked up in a table: compared one byte value at a
    // time, the line end after a face's last corner took another branch than the blank after
    // the others, which cachegrind's simulated predictor missed at every face, and a file of
    // such faces read about 4 % slower.
    static constexpr auto kEndsNumber = [] {
        std::array<bool, 256> ends{};
        ends[' '] = ends['\t'] = ends['\n'] = ends['\r'] = true;
        return ends;
    }();
    const auto endsNumber = [](char c) { return kEndsNumber[static_cast<unsigned char>(c)]; };
    const char* q = p;
    const auto number = [&q](int64_t& value) {
        uint64_t digitsValue = 0;
        const int digits = ShortNumber(LoadWord(q), digitsValue);
        value = static_cast<int64_t>(digitsValue);
        q += digits;
        return digits > 0;
    };
    bool withT = false, withN = false;
    if (!number(corner.v))
        return false;
    if (*q == '/') {
        ++q;
        if (*q != '/' && !(withT = number(corner.t)) && !endsNumber(*q))
            return false;
        if (*q == '/' && (++q, !(withN = number(corner.n))) && !endsNumber(*q))
            return false;
    }
    if (!endsNumber(*q))
        return false;
    p = q;
    corner.hasT = withT;
    corner.hasN = withN;
    return true;
}

// Reads a corner of any form byte by byte; whatever else its token holds is passed over. An
// index left empty is absent: the blank after it ends the corner, and the next corner's
// number is not taken for it.
[[gnu::always_inline]] inline const char* ReadCorner(const char* p, const char* end, Corner& corner)
{
    p = ParseInt(p, end, corner.v);
    if (p < end && *p == '/') {
        ++p;
        if (p < end && *p != '/' && !IsSpace(*p)) {
            p = ParseInt(p, end, corner.t);
            corner.hasT = true;
        }
        if (p < end && *p == '/') {
            ++p;
            if (p < end && !IsSpace(*p)) {
                p = ParseInt(p, end, corner.n);
                corner.hasN = true;
            }
        }
    }
    return ToTokenEnd(p, end);
}

// Reads the statements of one stretch of whole lines into a mesh. The statement functions
// that vertex and face lines go through are inline: called apart, they cost a tenth of the read.
// A statement whose line goes on is read again from a copy of its lines joined, by the reader
// for joined text (kJoined), which has no such lines to look for. One reader for both would
// call itself, and a function that does is not inlined where it is called: the plain read
// would be slower.
template <bool kJoined>
class ObjLineReader {
public:
    ObjLineReader(const char* end, MeshModel& mesh, std::vector<ObjStatement>& statements, bool holdsWhatCameBefore)
        : m_end(end),
          m_mesh(mesh),
          m_statements(statements),
          m_holdsWhatCameBefore(holdsWhatCameBefore),
          m_materialSlot(
              SwitchInForce(statements, holdsWhatCameBefore ? MaterialRun::kNoMaterial : kMaterialBeforeTheseLines))
    {
    }

    RunOutcome Read(const char* begin);

private:
    // One function a statement kind; each takes p at the statement's first byte and returns
    // the line feed that ends it (or the end).
    const char* ReadVertex(const char* p) { return ReadFloats(p, 1, m_mesh.positions, 3); }
    const char* ReadTexCoord(const char* p) { return ReadFloats(p, 2, m_mesh.texCoords, 2); }
    const char* ReadNormal(const char* p) { return ReadFloats(p, 2, m_mesh.normals, 3); }
    const char* ReadFace(const char* p);
    // Rare beside vertices and faces: kept out of the loop that reads those.
    [[gnu::noinline]] const char* ReadPoints(const char* p);
    [[gnu::noinline]] const char* ReadLine(const char* p);
    const char* ReadPositionReferences(const char* p);
    const char* ReadLibraryLine(const char* p);
    const char* ReadMaterialSwitch(const char* p);
    const char* PassOverLine(const char* p) { return ObjStatementEnd(p, p, m_end); }

    const char* ReadFloats(const char* statement, int keyword, std::vector<float>& out, int count);
    std::string TextAfterKeyword(const char*& p);
    // ObjLineContinues for the line feed that ends a statement's first line: the byte before
    // it, and the one before that when the first is a carriage return, lie within the
    // statement (whose first byte is a letter), so only the end needs checking.
    bool Continues(const char* feed) const
    {
        return feed < m_end && (feed[-1] == '\\' || (feed[-1] == '\r' && feed[-2] == '\\'));
    }
    // Whether the token that ends at tokenEnd (after its first byte) ends in a backslash right
    // before a line end: the token goes on at the start of the next line.
    bool GoesOnAt(const char* tokenEnd) const
    {
        return tokenEnd < m_end && tokenEnd[-1] == '\\' &&
               (*tokenEnd == '\n' || (*tokenEnd == '\r' && tokenEnd + 1 < m_end && tokenEnd[1] == '\n'));
    }
    // Rare, and kept out of line: inlined, they would crowd the vertex and face readers.
    [[gnu::noinline]] const char* ReadJoined(const char* statement, std::string joined);
    [[gnu::noinline]] const char* ReadFloatsJoined(const char* statement, std::vector<float>& out, int count);
    [[gnu::noinline]] const char* ReadFaceJoined(const char* token, int32_t corners);
    // How many elements of a kind the mesh holds; asked for only by a relative index.
    using ElementCount = size_t (MeshModel::*)() const;
    void AddCorner(const Corner& corner);
    int32_t Resolve(int64_t index, ElementCount countSoFar);
    [[gnu::noinline]] int32_t ResolveOther(int64_t index, size_t countSoFar);
    void AddOptionalIndex(std::vector<int32_t>& array, bool has, int64_t value, ElementCount count);
    [[gnu::noinline]] void BeginOrAlign(std::vector<int32_t>& array);

    const char* const m_end;
    MeshModel& m_mesh;
    std::vector<ObjStatement>& m_statements;
    const bool m_holdsWhatCameBefore;
    RunOutcome m_outcome = RunOutcome::Kept;
    int32_t m_materialSlot;             // the material of points and lines read now, as their runs name it
    std::vector<int32_t> m_references;  // of the point or line statement being read
};

template <bool kJoined>
RunOutcome ObjLineReader<kJoined>::Read(const char* begin)
{
    // A byte that starts no statement is stepped over alone, so a statement is looked for
    // at the next byte too: blanks before a keyword are passed over that way, and so are
    // words this reader does not know, whose later letters may start one ("curv 0 1 1 2"
    // reads as a material switch from its "u"). Models read this way before must read the
    // same: kept on purpose.
    for (const char* p = begin; p < m_end; ++p) {
        const char c = *p;
        const char next = p + 1 < m_end ? p[1] : '\0';
        // Vertex and face lines make up nearly all of a big file: they are told apart first.
        if (c == 'v' && IsBlank(next))
            p = ReadVertex(p);
        else if (c == 'f' && (IsSpace(next) || p + 1 == m_end))
            p = ReadFace(p);
        else if (c == 'v' && next == 'n')
            p = ReadNormal(p);
        else if (c == 'v' && next == 't')
            p = ReadTexCoord(p);
        else if (c == '#' || c == 'g' || c == 'o' || c == 's')  // comments, groups, objects, smoothing
            p = PassOverLine(p);
        else if (c == 'm')  // any word starting with "m" is a library line, "mtllib" or not
            p = ReadLibraryLine(p);
        else if (c == 'u')  // and any word starting with "u" a material switch
            p = ReadMaterialSwitch(p);
        // Points and lines only as words of their own at a line's start: the last letter of
        // a word not read ("vp", "bevel off") is no statement.
        else if ((c == 'p' || c == 'l') && IsBlank(next) && (p == begin || IsSpace(p[-1])))
            p = c == 'p' ? ReadPoints(p) : ReadLine(p);
        if (p >= m_end)
            break;
    }
    return m_outcome;
}

// Appends count floats read after the statement's keyword; values past count on the line are
// passed over. A line that goes on is read again, joined: only then is its end known.
template <bool kJoined>
inline const char* ObjLineReader<kJoined>::ReadFloats(const char* statement, int keyword, std::vector<float>& out,
                                                      int count)
{
    const char* p = statement + keyword;
    // Unrolled: the branch that asks after each value whether another follows goes the other
    // way at a line's last value, which cachegrind's simulated predictor missed on nine vertex
    // lines in ten.
#pragma GCC unroll 3
    for (int i = 0; i < count; ++i) {
        float value;  // ScanFloat sets it on every path; set here as well, it cost a store a value
        p = ScanFloat(p, m_end, value);
        out.push_back(value);
        p = ToTokenEnd(p, m_end);  // the rest of a malformed number
    }
    p = ToLineFeed(p, m_end);
    if constexpr (!kJoined) {
        if (Continues(p)) [[unlikely]]
            return ReadFloatsJoined(statement, out, count);
    }
    return p;
}

// The values read from the statement's first line go: its lines joined give them again.
template <bool kJoined>
const char* ObjLineReader<kJoined>::ReadFloatsJoined(const char* statement, std::vector<float>& out, int count)
{
    out.resize(out.size() - static_cast<size_t>(count));
    return ReadJoined(statement, {});
}

template <bool kJoined>
inline const char* ObjLineReader<kJoined>::ReadFace(const char* p)
{
    int32_t corners = 0;
    for (p = SkipBlanks(p + 1, m_end); p < m_end && !IsLineEnd(*p); p = SkipBlanks(p, m_end)) {
        Corner corner;
        const char* token = p;
        if (m_end - p < 32 || !ReadCompactCorner(p, corner)) {
            // The compact form takes no backslash: a token that goes on to the next line always
            // comes here.
            p = ReadCorner(p, m_end, corner);
            if constexpr (!kJoined) {
                if (GoesOnAt(p)) [[unlikely]]
                    return ReadFaceJoined(token, corners);
            }
        }
        if (p == token)
            break;
        AddCorner(corner);
        ++corners;
    }
    // Looked at once a face rather than once a corner: the corners read after a relative index
    // go with the rest of the part the caller drops.
    if (m_outcome == RunOutcome::NeedsEarlierRuns) [[unlikely]]
        return m_end;
    m_mesh.commands.push_back(corners);
    return ToLineFeed(p, m_end);
}

// The position indices of a point or line statement's references, into m_references: each
// resolved as a face corner's, and of the forms a face corner takes ("l" writes "v/t"); the
// statement ends at its line's end or at a word that is no reference.
template <bool kJoined>
const char* ObjLineReader<kJoined>::ReadPositionReferences(const char* p)
{
    m_references.clear();
    for (p = SkipBlanks(p + 1, m_end); p < m_end && !IsLineEnd(*p); p = SkipBlanks(p, m_end)) {
        const char sign = *p == '-' || *p == '+' ? *p : '\0';
        if (!IsDigit(sign ? (p + 1 < m_end ? p[1] : '\0') : *p))
            break;
        Corner corner;
        p = ReadCorner(p, m_end, corner);
        m_references.push_back(Resolve(corner.v, &MeshModel::VertexCount));
        if (m_outcome == RunOutcome::NeedsEarlierRuns)
            return m_end;
    }
    return ToLineFeed(p, m_end);
}

// Each reference a point.
template <bool kJoined>
const char* ObjLineReader<kJoined>::ReadPoints(const char* p)
{
    const char* statement = p;
    p = ReadPositionReferences(p);
    if constexpr (!kJoined) {
        if (Continues(p))
            return ReadJoined(statement, {});
    }
    if (m_references.empty() || m_outcome == RunOutcome::NeedsEarlierRuns)
        return p;
    m_mesh.points.insert(m_mesh.points.end(), m_references.begin(), m_references.end());
    AddToRuns(m_mesh.pointMaterials, m_materialSlot, m_references.size());
    return p;
}

// A polyline: a segment between each reference and the next. One reference alone draws nothing.
template <bool kJoined>
const char* ObjLineReader<kJoined>::ReadLine(const char* p)
{
    const char* statement = p;
    p = ReadPositionReferences(p);
    if constexpr (!kJoined) {
        if (Continues(p))
            return ReadJoined(statement, {});
    }
    if (m_references.size() < 2 || m_outcome == RunOutcome::NeedsEarlierRuns)
        return p;
    for (size_t i = 1; i < m_references.size(); ++i)
        m_mesh.lineSegments.insert(m_mesh.lineSegments.end(), {m_references[i - 1], m_references[i]});
    AddToRuns(m_mesh.lineMaterials, m_materialSlot, m_references.size() - 1);
    return p;
}

// The line may name one library with blanks in its name, or several: the caller tells.
template <bool kJoined>
const char* ObjLineReader<kJoined>::ReadLibraryLine(const char* p)
{
    const char* statement = p;
    std::string text = TextAfterKeyword(p);
    if constexpr (!kJoined) {
        if (Continues(p))
            return ReadJoined(statement, {});
    }
    m_statements.push_back({true, 0, std::move(text)});
    return p;
}

// The material's index goes in the command list once the libraries before it are read.
template <bool kJoined>
const char* ObjLineReader<kJoined>::ReadMaterialSwitch(const char* p)
{
    const char* statement = p;
    std::string text = TextAfterKeyword(p);
    if constexpr (!kJoined) {
        if (Continues(p))
            return ReadJoined(statement, {});
    }
    m_mesh.commands.push_back(kMaterialSwitch);
    m_statements.push_back({false, m_mesh.commands.size(), std::move(text)});
    m_materialSlot = SwitchInForce(m_statements, MaterialRun::kNoMaterial);
    m_mesh.commands.push_back(0);
    return p;
}

// The rest of a statement line after its keyword, trimmed; p moves to the line's end.
template <bool kJoined>
std::string ObjLineReader<kJoined>::TextAfterKeyword(const char*& p)
{
    const char* start = ToTokenEnd(p, m_end);
    p = ToLineFeed(start, m_end);
    return TrimmedText(start, p);
}

// Reads the statement from statement on, whose line goes on, from its lines joined after
// joined (without their backslashes and line ends), and returns the line feed that ends its
// last line.
template <bool kJoined>
const char* ObjLineReader<kJoined>::ReadJoined(const char* statement, std::string joined)
{
    const char* end = ObjStatementEnd(statement, statement, m_end);
    joined.reserve(joined.size() + static_cast<size_t>(end - statement));
    for (const char* line = statement; line < end;) {
        const char* feed = ToLineFeed(line, end);
        if (feed == end) {
            joined.append(line, end);
            break;
        }
        // Every line feed before the end goes on: its backslash (and carriage return) go too.
        joined.append(line, feed - 1 - (feed[-1] == '\r'));
        line = feed + 1;
    }
    ObjLineReader<true> reader(joined.data() + joined.size(), m_mesh, m_statements, m_holdsWhatCameBefore);
    if (reader.Read(joined.data()) == RunOutcome::NeedsEarlierRuns) {
        m_outcome = RunOutcome::NeedsEarlierRuns;
        return m_end;
    }
    // The joined statement may have been a usemtl: the points and lines after it take its material.
    m_materialSlot =
        SwitchInForce(m_statements, m_holdsWhatCameBefore ? MaterialRun::kNoMaterial : kMaterialBeforeTheseLines);
    return end;
}

// The rest of a face from token on, whose line goes on, read joined as a face of its own, then
// counted with the corners read before it.
template <bool kJoined>
const char* ObjLineReader<kJoined>::ReadFaceJoined(const char* token, int32_t corners)
{
    const char* end = ReadJoined(token, "f ");
    if (m_outcome != RunOutcome::NeedsEarlierRuns)
        m_mesh.commands.back() += corners;
    return end;
}

template <bool kJoined>
inline void ObjLineReader<kJoined>::AddCorner(const Corner& corner)
{
    m_mesh.positionIndices.push_back(Resolve(corner.v, &MeshModel::VertexCount));
    if (corner.hasT || !m_mesh.texCoordIndices.empty())
        AddOptionalIndex(m_mesh.texCoordIndices, corner.hasT, corner.t, &MeshModel::TexCoordCount);
    if (corner.hasN || !m_mesh.normalIndices.empty())
        AddOptionalIndex(m_mesh.normalIndices, corner.hasN, corner.n, &MeshModel::NormalCount);
}

// OBJ indices count from 1; negative ones count back from the last element read. The count is
// taken only for those: taken for every face, it was half the instructions a face cost beside
// its corners, and a statement with references adds no elements, so it is the same at each.
template <bool kJoined>
inline int32_t ObjLineReader<kJoined>::Resolve(int64_t index, ElementCount countSoFar)
{
    if (index > 0 && index <= INT32_MAX)
        return static_cast<int32_t>(index - 1);
    return ResolveOther(index, (m_mesh.*countSoFar)());
}

// Relative, zero and out-of-range indices: rare, and kept out of line.
template <bool kJoined>
int32_t ObjLineReader<kJoined>::ResolveOther(int64_t index, size_t countSoFar)
{
    if (index < 0 && !m_holdsWhatCameBefore)
        m_outcome = RunOutcome::NeedsEarlierRuns;
    else if (index < 0 && static_cast<uint64_t>(-index) <= countSoFar)
        return static_cast<int32_t>(static_cast<int64_t>(countSoFar) + index);
    return kInvalidIndex;
}

// A texture or normal index array, once begun, has one entry for every corner: a corner
// without its own index uses its position's, as whole faces without do.
template <bool kJoined>
inline void ObjLineReader<kJoined>::AddOptionalIndex(std::vector<int32_t>& array, bool has, int64_t value,
                                                     ElementCount count)
{
    if (array.empty() || array.size() + 1 != m_mesh.positionIndices.size()) [[unlikely]]
        BeginOrAlign(array);
    array.push_back(has ? Resolve(value, count) : m_mesh.positionIndices.back());
}

// Gives an array its room when it begins and the earlier corners' position indices.
template <bool kJoined>
void ObjLineReader<kJoined>::BeginOrAlign(std::vector<int32_t>& array)
{
    if (array.empty())
        ReserveLarge(array, m_mesh.positionIndices.capacity());  // the file's faces carry this index
    const size_t from = array.size();
    array.insert(array.end(), m_mesh.positionIndices.begin() + static_cast<std::ptrdiff_t>(from),
                 m_mesh.positionIndices.end() - 1);
}

}  // namespace

int32_t SwitchInForce(const std::vector<ObjStatement>& statements, int32_t none)
{
    for (auto statement = statements.rbegin(); statement != statements.rend(); ++statement) {
        // A list past what a run names is far beyond any file read whole: no switch is named.
        if (!statement->library)
            return statement->command <= size_t(INT32_MAX) ? int32_t(statement->command) : MaterialRun::kNoMaterial;
    }
    return none;
}

RunOutcome ReadObjLines(const char* begin, const char* end, MeshModel& mesh, std::vector<ObjStatement>& statements,
                        bool holdsWhatCameBefore)
{
    return ObjLineReader<false>(end, mesh, statements, holdsWhatCameBefore).Read(begin);
}
