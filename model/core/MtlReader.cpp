#include "model/core/MtlReader.h"

#include <algorithm>
#include <cstring>

#include "model/core/TextScan.h"

namespace {

// The bytes from p to the first blank equal keyword (the token must end in a blank, or the
// buffer must hold one, as in "newmtl name").
bool MatchKeyword(const char* p, const char* end, const char* keyword)
{
    const size_t n = std::strlen(keyword);
    return size_t(end - p) > n && std::memcmp(p, keyword, n) == 0 && IsBlank(p[n]);
}

// Three floats separated by blanks.
const char* ReadColour(const char* p, const char* end, float (&colour)[4])
{
    for (int i = 0; i < 3; ++i) {
        p = ScanFloat(p, end, colour[i]);
        p = ToTokenEnd(p, end);  // whatever follows a malformed number
    }
    return ToLineFeed(p, end);
}

std::string ResolveMap(std::string file, const std::string& directory, const FileExistsFn& exists)
{
    std::replace(file.begin(), file.end(), '\\', '/');
    for (const std::string& candidate : {directory + "textures/" + file, directory + file})
        if (exists(candidate))
            return candidate;
    return file;
}

// Reads the statements of one material; leaves p on the "n" of the next newmtl, or at end.
// The scan goes byte by byte and only a statement it acts on moves it to the line's end: a
// keyword is recognised anywhere, inside other words too. So "map_d mask.png" sets the
// dissolve from its "d" (to 0, as no number follows), and so does any "d" inside another word
// or a comment. Libraries read this way before must read the same: kept on purpose.
const char* ReadMaterial(const char* p, const char* end, const std::string& directory, const FileExistsFn& exists,
                         MaterialRecord& m)
{
    m.dissolve = 1.0f;
    for (; p < end; ++p) {
        const char c = *p;
        const char next = p + 1 < end ? p[1] : '\0';
        if (c == 'n' && MatchKeyword(p, end, "newmtl"))
            return p;
        if (c == 'K' && (next == 'd' || next == 'a' || next == 's')) {
            float(&colour)[4] = next == 'd' ? m.diffuse : next == 'a' ? m.ambient : m.specular;
            p = ReadColour(p + 2, end, colour);
        } else if (c == 'd') {  // any "d", the one of "map_d" included
            p = ToLineFeed(ScanFloat(p + 1, end, m.dissolve), end);
        } else if (c == 'T' && next == 'r') {
            p = ToLineFeed(ScanFloat(p + 2, end, m.dissolve), end);
        } else if (c == 'T' && next == 'f') {
            float a = 0, b = 0;
            p = ScanFloat(p + 2, end, a);
            p = ScanFloat(p, end, b);
            m.transmission[0] = a;
            m.transmission[1] = b;
            p = ToLineFeed(p, end);
        } else if (c == 'N' && next == 'i') {
            float density = 0;
            p = ToLineFeed(ScanFloat(p + 2, end, density), end);
            m.opticalDensity = density;
        } else if (c == 'm' && (MatchKeyword(p, end, "map_Kd") || MatchKeyword(p, end, "map_Ka"))) {
            const char* statement = p + 7;
            p = ToLineFeed(statement, end);
            const MapStatement map = ParseMapStatement(statement, p);
            m.texturePath = ResolveMap(map.file, directory, exists);
            m.sampling = TextureSampling::Wrapping(map.clamp ? TextureWrap::ClampToEdge : TextureWrap::Repeat);
        } else if (c == 'i' && MatchKeyword(p, end, "illum")) {
            int64_t model = 0;
            p = ToLineFeed(ParseInt(p + 5, end, model), end);
            m.illumination = static_cast<int>(std::clamp<int64_t>(model, INT32_MIN, INT32_MAX));
        }
        if (p >= end)
            break;
    }
    return p;
}

}  // namespace

void ParseMtl(const char* begin, const char* end, const std::string& directory, const FileExistsFn& exists,
              std::vector<MaterialRecord>& materials)
{
    for (const char* p = begin; p < end; ++p) {
        if (*p == '#') {
            p = ToLineFeed(p, end);
        } else if (*p == 'n' && MatchKeyword(p, end, "newmtl")) {
            const char* name = p + 7;
            p = ToLineFeed(name, end);
            MaterialRecord m;
            m.name = TrimmedText(name, p);
            if (!m.name.empty()) {
                p = ReadMaterial(p, end, directory, exists, m);
                for (float* colour : {m.diffuse, m.ambient, m.specular})
                    colour[3] = m.dissolve;
            }
            materials.push_back(std::move(m));
            if (p < end && *p == 'n')
                --p;  // the loop's step lands back on the next newmtl
        }
    }
}
