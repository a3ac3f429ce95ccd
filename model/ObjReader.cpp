#include "model/ObjReader.h"

#include <algorithm>
#include <climits>

#include "model/TextScan.h"

namespace {

constexpr int32_t kInvalidIndex = INT32_MIN;  // names nothing; dropped before drawing

struct ObjScanner {
    const char* end;
    const std::string& directory;
    const ReadFileFn& readFile;
    const FileExistsFn& exists;
    MeshModel& mesh;
    std::vector<MaterialRecord>& materials;
    ObjReadInfo info;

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
    static int32_t Resolve(int64_t index, size_t countSoFar)
    {
        if (index > 0 && index <= INT32_MAX)
            return static_cast<int32_t>(index - 1);
        if (index < 0 && static_cast<uint64_t>(-index) <= countSoFar)
            return static_cast<int32_t>(static_cast<int64_t>(countSoFar) + index);
        return kInvalidIndex;
    }

    // The library line may name one file with blanks in its name, or several files.
    void ReadLibraries(const std::string& names)
    {
        info.libraryStatement = true;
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

    // The rest of a statement line after its keyword, trimmed.
    std::string LineAfterKeyword(const char*& p)
    {
        while (p < end && !IsBlank(*p) && *p != '\n')
            ++p;
        const char* start = p;
        p = ToLineFeed(p, end);
        return TrimmedText(start, p);
    }

    const char* ReadFace(const char* p);
    void Scan(const char* begin);
};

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
        if (p == token)
            break;
        mesh.positionIndices.push_back(Resolve(v, vertices));
        // A texture or normal index array, once begun, has one entry for every corner: a
        // corner without its own index uses its position's, as whole faces without do.
        for (auto [has, value, count, array] :
             {std::tuple{hasT, t, pairs, &mesh.texCoordIndices}, std::tuple{hasN, n, normals, &mesh.normalIndices}}) {
            if (!has && array->empty())
                continue;
            if (array->size() + 1 < mesh.positionIndices.size()) {
                const size_t from = array->size();
                array->insert(array->end(), mesh.positionIndices.begin() + from, mesh.positionIndices.end() - 1);
            }
            array->push_back(has ? Resolve(value, count) : mesh.positionIndices.back());
        }
        ++corners;
    }
    mesh.commands.push_back(corners);
    return ToLineFeed(p, end);
}

void ObjScanner::Scan(const char* begin)
{
    for (const char* p = begin; p < end; ++p) {
        const char c = *p;
        const char next = p + 1 < end ? p[1] : '\0';
        if (c == '#' || c == 'g' || c == 'o') {
            p = ToLineFeed(p, end);
        } else if (c == 'm') {
            ReadLibraries(LineAfterKeyword(p));
        } else if (c == 'u') {
            const std::string name = LineAfterKeyword(p);
            mesh.commands.push_back(kMaterialSwitch);
            mesh.commands.push_back(FindMaterial(materials, name));
        } else if (c == 'v' && next == 'n') {
            p = ReadFloats(p + 2, mesh.normals, 3);
        } else if (c == 'v' && next == 't') {
            p = ReadFloats(p + 2, mesh.texCoords, 2);
        } else if (c == 'v' && IsBlank(next)) {
            p = ReadFloats(p + 1, mesh.positions, 3);
        } else if (c == 's') {
            p = ToLineFeed(p, end);
        } else if (c == 'f' && (IsBlank(next) || next == '\n' || next == '\r' || p + 1 == end)) {
            p = ReadFace(p);
        }
        if (p >= end)
            break;
    }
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
    // Reserve from the file size, as real files run about this many bytes per element.
    const size_t s = static_cast<size_t>(end - begin);
    mesh.commands.reserve(s / 21);
    mesh.positions.reserve(3 * (s / 10));
    mesh.normals.reserve(3 * (s / 10));
    mesh.texCoords.reserve(2 * (s / 10));
    mesh.positionIndices.reserve(4 * (s / 7));
    ObjScanner scanner{end, directory, readFile, exists, mesh, materials, {}};
    scanner.Scan(begin);
    return scanner.info;
}
