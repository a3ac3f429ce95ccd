#include "model/core/StlReader.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

#include "model/core/BigPages.h"
#include "model/core/TextScan.h"

namespace {

constexpr size_t kHeaderBytes = 84;  // 80 bytes of anything, then the facet count
constexpr size_t kFacetBytes = 50;   // normal, three corners (12 floats), a 2-byte attribute
constexpr float kOrigin[3] = {0, 0, 0};

uint32_t UInt32At(const char* p)
{
    uint32_t value;
    std::memcpy(&value, p, 4);
    if constexpr (std::endian::native == std::endian::big)
        value = __builtin_bswap32(value);
    return value;
}

float FloatAt(const char* p)
{
    return std::bit_cast<float>(UInt32At(p));
}

// The normal a facet is drawn with: the file's scaled to unit length where it gives a
// direction (many writers leave zeros, some do not normalise), else its corners' winding.
void FacetNormalOf(const float given[3], const float* a, const float* b, const float* c, float out[3])
{
    const float length = std::sqrt(given[0] * given[0] + given[1] * given[1] + given[2] * given[2]);
    if (length > 0 && std::isfinite(length)) {
        for (int i = 0; i < 3; ++i)
            out[i] = given[i] / length;
        return;
    }
    FacetNormal(a, b, c, out);
}

// Appends one facet of corners already welded: its normal, and a polygon naming it.
void AddFacet(MeshModel& mesh, const float given[3], const int32_t* corners, size_t count)
{
    const float* p = mesh.positions.data();
    float normal[3];
    FacetNormalOf(given, p + 3 * size_t(corners[0]), p + 3 * size_t(corners[1]), p + 3 * size_t(corners[2]), normal);
    const auto index = static_cast<int32_t>(mesh.NormalCount());
    mesh.normals.insert(mesh.normals.end(), normal, normal + 3);
    mesh.positionIndices.insert(mesh.positionIndices.end(), corners, corners + count);
    mesh.normalIndices.insert(mesh.normalIndices.end(), count, index);
    mesh.commands.push_back(static_cast<int32_t>(count));
}

StlReadInfo ParseBinary(const char* begin, const char* end, MeshModel& mesh)
{
    const size_t facets = (size_t(end - begin) - kHeaderBytes) / kFacetBytes;
    // A closed surface has about half as many vertices as triangles; a little more room keeps
    // a model with some seams from copying its positions once they outgrow it.
    ReserveLarge(mesh.positions, 3 * (facets / 2 + facets / 16 + 3));
    ReserveLarge(mesh.normals, 3 * facets);
    ReserveLarge(mesh.positionIndices, 3 * facets);
    ReserveLarge(mesh.normalIndices, 3 * facets);
    ReserveLarge(mesh.commands, facets);
    VertexWelder welder(mesh, 3 * facets);
    // Each corner's look-up waits for memory in a table of a large model: the corners of a
    // facet some way ahead are asked for while this one is welded.
    constexpr size_t kAhead = 8;
    for (const char* facet = begin + kHeaderBytes; facet + kFacetBytes <= end; facet += kFacetBytes) {
        if (size_t(end - facet) >= (kAhead + 1) * kFacetBytes) {
            for (int c = 1; c <= 3; ++c) {
                float ahead[3];
                for (int i = 0; i < 3; ++i)
                    ahead[i] = FloatAt(facet + kAhead * kFacetBytes + 12 * c + 4 * i);
                welder.Prefetch(ahead);
            }
        }
        float values[12];
        for (int i = 0; i < 12; ++i)
            values[i] = FloatAt(facet + 4 * i);
        const int32_t corners[3] = {welder.Weld(values + 3), welder.Weld(values + 6), welder.Weld(values + 9)};
        AddFacet(mesh, values, corners, 3);
    }
    return {true, true, nullptr};
}

// ASCII STL, word by word:
//   solid [name]
//     facet normal nx ny nz
//       outer loop
//         vertex x y z      (three, or more for a polygon)
//       endloop
//     endfacet
//   endsolid [name]
// Several solids may follow one another. Names run to the end of their line.
class AsciiStl {
public:
    AsciiStl(const char* begin, const char* end, MeshModel& mesh)
        : m_p(begin), m_end(end), m_mesh(mesh), m_welder(mesh, size_t(end - begin) / 64)
    {
    }

    StlReadInfo Read()
    {
        for (;;) {
            const std::string_view word = NextWord();
            if (word.empty())
                return {true, false, nullptr};  // the end, in or out of a solid
            if (word == "solid" || word == "endsolid") {
                m_p = ToLineFeed(m_p, m_end);
                continue;
            }
            if (word != "facet")
                return Unreadable(word);
            const StlReadInfo facet = ReadFacet();
            if (!facet.readable)
                return facet;
            if (m_truncated)
                return {true, false, nullptr};
        }
    }

private:
    StlReadInfo ReadFacet()
    {
        float normal[3] = {0, 0, 0};
        std::string_view word = NextWord();
        if (word == "normal") {
            if (!Numbers(normal))
                return Refusal();
            word = NextWord();
        }
        for (const char* expected : {"outer", "loop"}) {
            if (word.empty())
                return Truncated();
            if (word != expected)
                return Unreadable(word);
            word = NextWord();
        }
        m_corners.clear();
        for (;; word = NextWord()) {
            if (word == "vertex") {
                float xyz[3];
                if (!Numbers(xyz))
                    return Refusal();
                m_corners.push_back(m_welder.Weld(xyz));
                continue;
            }
            if (word.empty())
                return Truncated();
            if (word != "endloop")
                return Unreadable(word);
            break;
        }
        word = NextWord();
        if (word.empty())
            return Truncated();
        if (word != "endfacet")
            return Unreadable(word);
        // A loop of fewer than three corners has no surface to draw: it is passed over.
        if (m_corners.size() >= 3)
            AddFacet(m_mesh, normal, m_corners.data(), m_corners.size());
        return {true, false, nullptr};
    }

    // Three numbers; false at the end of the text (truncated) or at what is no number.
    bool Numbers(float out[3])
    {
        for (int i = 0; i < 3; ++i) {
            m_p = SkipSpace(m_p, m_end);
            if (m_p == m_end) {
                m_truncated = true;
                return false;
            }
            const char* next = ScanFloat(m_p, m_end, out[i]);
            if (next == m_p || (next < m_end && !IsSpace(*next))) {
                m_unreadable = m_p;
                return false;
            }
            m_p = next;
        }
        return true;
    }

    std::string_view NextWord()
    {
        m_p = SkipSpace(m_p, m_end);
        const char* word = m_p;
        m_p = ToTokenEnd(m_p, m_end);
        return {word, size_t(m_p - word)};
    }

    // A facet the text ends inside is dropped; the facets before it stay.
    StlReadInfo Truncated()
    {
        m_truncated = true;
        return {true, false, nullptr};
    }

    StlReadInfo Refusal() { return m_truncated ? Truncated() : StlReadInfo{false, false, m_unreadable}; }

    StlReadInfo Unreadable(std::string_view word) { return {false, false, word.data()}; }

    const char* m_p;
    const char* m_end;
    MeshModel& m_mesh;
    VertexWelder m_welder;
    std::vector<int32_t> m_corners;
    const char* m_unreadable = nullptr;
    bool m_truncated = false;
};

}  // namespace

bool IsBinaryStl(const char* begin, const char* end)
{
    const size_t size = size_t(end - begin);
    return size >= kHeaderBytes && (size - kHeaderBytes) / kFacetBytes == UInt32At(begin + 80) &&
           (size - kHeaderBytes) % kFacetBytes == 0;
}

StlReadInfo ParseStl(const char* begin, const char* end, MeshModel& mesh)
{
    if (IsBinaryStl(begin, end))
        return ParseBinary(begin, end, mesh);
    return AsciiStl(begin, end, mesh).Read();
}

VertexWelder::Key::Key(const float xyz[3])
{
    for (int axis = 0; axis < 3; ++axis)
        bits[axis] = xyz[axis] == 0.0f ? 0u : std::bit_cast<uint32_t>(xyz[axis]);
}

VertexWelder::VertexWelder(MeshModel& mesh, size_t expectedCorners) : m_mesh(mesh)
{
    // A closed surface has about half as many vertices as triangles, a sixth of its corners;
    // twice that many slots keeps the probes short.
    const size_t slots = std::bit_ceil(std::max<size_t>(64, expectedCorners / 3));
    // Big pages: look-ups all over a table of megabytes otherwise miss the address cache too.
    ReserveLarge(m_table, slots);
    m_table.assign(slots, Entry{Key(kOrigin), -1});
    m_recent.assign(kRecent, Entry{Key(kOrigin), -1});
    m_mask = slots - 1;
}

uint64_t VertexWelder::Hash(const Key& key)
{
    uint64_t h = key.bits[0] * 0x9E3779B97F4A7C15ull;
    h ^= key.bits[1] + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
    h ^= key.bits[2] + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
    h ^= h >> 29;
    return h * 0xBF58476D1CE4E5B9ull;
}

int32_t VertexWelder::Weld(const float xyz[3])
{
    const auto vertex = static_cast<int32_t>(m_mesh.VertexCount());
    // A NaN equals nothing, itself included: its corner stays a vertex of its own.
    const bool comparable = xyz[0] == xyz[0] && xyz[1] == xyz[1] && xyz[2] == xyz[2];
    if (comparable) {
        const Key key(xyz);
        const uint64_t hash = Hash(key);
        Entry& recent = m_recent[hash & (kRecent - 1)];
        if (recent.vertex >= 0 && recent.key == key)
            return recent.vertex;
        size_t slot = size_t(hash >> 20) & m_mask;
        for (; m_table[slot].vertex >= 0; slot = (slot + 1) & m_mask) {
            if (m_table[slot].key == key) {
                recent = m_table[slot];
                return recent.vertex;
            }
        }
        m_table[slot] = recent = {key, vertex};
        if (2 * ++m_used > m_table.size())
            Grow();
    }
    m_mesh.positions.insert(m_mesh.positions.end(), xyz, xyz + 3);
    return vertex;
}

void VertexWelder::Insert(const Key& key, int32_t vertex)
{
    size_t slot = Slot(key);
    while (m_table[slot].vertex >= 0)
        slot = (slot + 1) & m_mask;
    m_table[slot] = {key, vertex};
}

void VertexWelder::Grow()
{
    std::vector<Entry> old;
    ReserveLarge(old, 2 * m_table.size());
    old.assign(2 * m_table.size(), Entry{Key(kOrigin), -1});
    old.swap(m_table);
    m_mask = m_table.size() - 1;
    for (const Entry& entry : old)
        if (entry.vertex >= 0)
            Insert(entry.key, entry.vertex);
}
