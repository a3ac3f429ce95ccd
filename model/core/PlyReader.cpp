#include "model/core/PlyReader.h"

// The header is read line by line into elements and properties; the data is then read element
// by element, in the file's order, by a reader for its format: binary values are converted
// from their declared type and byte order, ASCII ones scanned as numbers.

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "model/core/BigPages.h"
#include "model/core/TextScan.h"

namespace {

// The words of one header line, between blanks (a carriage return before its line feed is one).
std::vector<std::string_view> Words(const char* begin, const char* end)
{
    std::vector<std::string_view> words;
    for (const char* p = SkipSpace(begin, end); p < end; p = SkipSpace(p, end)) {
        const char* word = p;
        p = ToTokenEnd(p, end);
        words.emplace_back(word, size_t(p - word));
    }
    return words;
}

bool TypeNamed(std::string_view name, PlyType& type)
{
    static const struct {
        const char* name;
        PlyType type;
    } kTypes[] = {{"char", PlyType::Int8},      {"int8", PlyType::Int8},       {"uchar", PlyType::UInt8},
                  {"uint8", PlyType::UInt8},    {"short", PlyType::Int16},     {"int16", PlyType::Int16},
                  {"ushort", PlyType::UInt16},  {"uint16", PlyType::UInt16},   {"int", PlyType::Int32},
                  {"int32", PlyType::Int32},    {"uint", PlyType::UInt32},     {"uint32", PlyType::UInt32},
                  {"float", PlyType::Float32},  {"float32", PlyType::Float32}, {"double", PlyType::Float64},
                  {"float64", PlyType::Float64}};
    for (const auto& known : kTypes) {
        if (name == known.name) {
            type = known.type;
            return true;
        }
    }
    return false;
}

bool CountOf(std::string_view text, uint64_t& count)
{
    if (text.empty() || text.size() > 19)
        return false;
    count = 0;
    for (char c : text) {
        if (!IsDigit(c))
            return false;
        count = count * 10 + uint64_t(c - '0');
    }
    return true;
}

constexpr size_t SizeOf(PlyType type)
{
    switch (type) {
    case PlyType::Int8:
    case PlyType::UInt8: return 1;
    case PlyType::Int16:
    case PlyType::UInt16: return 2;
    case PlyType::Int32:
    case PlyType::UInt32:
    case PlyType::Float32: return 4;
    case PlyType::Float64: return 8;
    }
    return 0;
}

// The roles a vertex property can play, by the names exporters give them.
enum Role : int { kX, kY, kZ, kNX, kNY, kNZ, kU, kV, kRoles, kNoRole = -1 };

int RoleOf(const std::string& name)
{
    static const struct {
        const char* name;
        Role role;
    } kNames[] = {{"x", kX},         {"y", kY},         {"z", kZ},         {"nx", kNX},      {"ny", kNY},
                  {"nz", kNZ},       {"u", kU},         {"v", kV},         {"s", kU},        {"t", kV},
                  {"texture_u", kU}, {"texture_v", kV}, {"texture_s", kU}, {"texture_t", kV}};
    for (const auto& known : kNames)
        if (name == known.name)
            return known.role;
    return kNoRole;
}

bool IsFaceIndexList(const PlyProperty& property)
{
    return property.list && (property.name == "vertex_indices" || property.name == "vertex_index");
}

// An index as the model keeps it: one no int32 holds names nothing.
int32_t IndexOf(double value)
{
    return value >= 0 && value <= double(INT32_MAX) && value == std::floor(value) ? int32_t(value) : -1;
}

// Binary data: values of any declared type, in the file's byte order.
class BinaryData {
public:
    BinaryData(const char* p, const char* end, bool bigEndian)
        : m_p(p), m_end(end), m_swap(bigEndian != (std::endian::native == std::endian::big))
    {
    }

    const char* Position() const { return m_p; }
    size_t Left() const { return size_t(m_end - m_p); }

    // The value at p, read as type; the caller has checked it lies before the end.
    double ValueAt(const char* p, PlyType type) const
    {
        switch (type) {
        case PlyType::Int8: return double(int8_t(*p));
        case PlyType::UInt8: return double(uint8_t(*p));
        case PlyType::Int16: return double(Load<int16_t>(p));
        case PlyType::UInt16: return double(Load<uint16_t>(p));
        case PlyType::Int32: return double(Load<int32_t>(p));
        case PlyType::UInt32: return double(Load<uint32_t>(p));
        case PlyType::Float32: return double(Load<float>(p));
        case PlyType::Float64: return Load<double>(p);
        }
        return 0;
    }
    int32_t Int32At(const char* p) const { return Load<int32_t>(p); }
    float FloatAt(const char* p, PlyType type) const
    {
        return type == PlyType::Float32 ? Load<float>(p) : float(ValueAt(p, type));
    }

    // Reads the next value; false at the end of the data.
    bool Next(PlyType type, double& value)
    {
        const size_t size = SizeOf(type);
        if (Left() < size)
            return false;
        value = ValueAt(m_p, type);
        m_p += size;
        return true;
    }
    bool Skip(size_t bytes)
    {
        if (Left() < bytes)
            return false;
        m_p += bytes;
        return true;
    }
    void EndItem() {}

private:
    template <typename T>
    T Load(const char* p) const
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, p, sizeof(T));
        if (m_swap)
            std::reverse(bytes, bytes + sizeof(T));
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

    const char* m_p;
    const char* m_end;
    bool m_swap;
};

// ASCII data: values as numbers between blanks and line ends.
class AsciiData {
public:
    AsciiData(const char* p, const char* end) : m_p(p), m_end(end) {}

    const char* Position() const { return m_p; }
    const char* Unreadable() const { return m_unreadable; }

    // Reads the next value; false at the end of the data or at what is no number.
    bool Next(PlyType type, double& value)
    {
        m_p = SkipSpace(m_p, m_end);
        if (m_p == m_end)
            return false;
        const char* start = m_p;
        if (type == PlyType::Float32 || type == PlyType::Float64) {
            float number = 0;
            m_p = ScanFloat(m_p, m_end, number);
            value = number;
        } else {
            int64_t number = 0;
            m_p = ParseInt(m_p, m_end, number);
            value = double(number);
            if (m_p > start && !IsDigit(m_p[-1]))
                m_p = start;  // a sign alone
        }
        if (m_p == start || (m_p < m_end && !IsSpace(*m_p))) {
            m_unreadable = start;
            m_p = start;
            return false;
        }
        return true;
    }
    bool Skip(PlyType type)
    {
        double ignored;
        return Next(type, ignored);
    }
    // An item is a line: what it holds past the values its element declares is passed over.
    void EndItem()
    {
        m_p = ToLineFeed(m_p, m_end);
        m_p += m_p < m_end;
    }

private:
    const char* m_p;
    const char* m_end;
    const char* m_unreadable = nullptr;
};

// The data of one file, element by element, into a mesh.
template <typename Data>
class PlyData {
public:
    PlyData(Data& data, MeshModel& mesh) : m_data(data), m_mesh(mesh) {}

    // False when the data ended inside this element (what was read whole is kept). Only the
    // first vertex and face elements are read: a second could lack the normals or texture
    // coordinates of the first, and its vertices could not share the arrays.
    bool ReadElement(const PlyElement& element)
    {
        if (element.name == "vertex" && !m_verticesRead) {
            m_verticesRead = true;
            return ReadVertices(element);
        }
        if (element.name == "face" && !m_facesRead) {
            m_facesRead = true;
            return ReadFaces(element);
        }
        if (element.name == "tristrips" && !m_stripsRead) {
            m_stripsRead = true;
            return ReadStrips(element);
        }
        if (element.name == "edge" && !m_edgesRead && EdgeEnds(element)) {
            m_edgesRead = true;
            return ReadEdges(element);
        }
        return SkipItems(element);
    }

private:
    // One value of a fixed-size property, or a whole list, passed over.
    bool SkipProperty(const PlyProperty& property)
    {
        if (!property.list)
            return SkipValue(property.type);
        double count = 0;
        // No list holds more entries than an unsigned int counts (a float count may say NaN).
        if (!m_data.Next(property.countType, count) || !(count >= 0 && count <= double(UINT32_MAX)))
            return false;
        for (uint64_t i = 0; i < uint64_t(count); ++i)
            if (!SkipValue(property.type))
                return false;
        return true;
    }
    bool SkipValue(PlyType type)
    {
        if constexpr (std::is_same_v<Data, BinaryData>)
            return m_data.Skip(SizeOf(type));
        else
            return m_data.Skip(type);
    }

    bool SkipItems(const PlyElement& element)
    {
        if (element.properties.empty())
            return true;  // no bytes to pass over, however many items it claims
        for (uint64_t item = 0; item < element.count; ++item) {
            for (const PlyProperty& property : element.properties)
                if (!SkipProperty(property))
                    return false;
            m_data.EndItem();
        }
        return true;
    }

    bool ReadVertices(const PlyElement& element)
    {
        int roles[kRoles];
        std::fill(roles, roles + kRoles, -1);
        for (size_t i = 0; i < element.properties.size(); ++i) {
            const int role = element.properties[i].list ? kNoRole : RoleOf(element.properties[i].name);
            if (role != kNoRole && roles[role] < 0)
                roles[role] = int(i);
        }
        if (roles[kX] < 0 && roles[kY] < 0 && roles[kZ] < 0)
            return SkipItems(element);  // no position: nothing to draw at these vertices
        const bool normals = roles[kNX] >= 0 && roles[kNY] >= 0 && roles[kNZ] >= 0;
        const bool texCoords = roles[kU] >= 0 && roles[kV] >= 0;
        if constexpr (std::is_same_v<Data, BinaryData>) {
            if (std::none_of(element.properties.begin(), element.properties.end(),
                             [](const PlyProperty& p) { return p.list; }))
                return ReadFixedVertices(element, roles, normals, texCoords);
        }
        float values[kRoles] = {};
        for (uint64_t item = 0; item < element.count; ++item) {
            std::fill(values, values + kRoles, 0.0f);
            for (size_t i = 0; i < element.properties.size(); ++i) {
                const PlyProperty& property = element.properties[i];
                const int role = property.list ? kNoRole : RoleOf(property.name);
                if (role == kNoRole || roles[role] != int(i)) {
                    if (!SkipProperty(property))
                        return false;
                    continue;
                }
                double value = 0;
                if (!m_data.Next(property.type, value))
                    return false;
                values[role] = float(value);
            }
            m_data.EndItem();
            AddVertex(values, normals, texCoords);
        }
        return true;
    }

    // Binary vertices of fixed-size properties: each at its offset in a record of one size,
    // as many as the data holds.
    bool ReadFixedVertices(const PlyElement& element, const int* roles, bool normals, bool texCoords)
    {
        size_t offsets[kRoles] = {};
        PlyType types[kRoles] = {};
        size_t stride = 0;
        for (size_t i = 0; i < element.properties.size(); ++i) {
            for (int role = 0; role < kRoles; ++role) {
                if (roles[role] == int(i)) {
                    offsets[role] = stride;
                    types[role] = element.properties[i].type;
                }
            }
            stride += SizeOf(element.properties[i].type);
        }
        // A vertex of no properties has no position either: none is kept.
        const uint64_t fits = stride > 0 ? m_data.Left() / stride : 0;
        const size_t count = size_t(std::min<uint64_t>(element.count, fits));
        const size_t first = m_mesh.VertexCount();  // 0: the first vertex element
        m_mesh.positions.resize(3 * (first + count));
        if (normals)
            m_mesh.normals.resize(3 * (first + count));
        if (texCoords)
            m_mesh.texCoords.resize(2 * (first + count));
        const char* record = m_data.Position();
        const auto at = [&](int role) {
            return roles[role] >= 0 ? m_data.FloatAt(record + offsets[role], types[role]) : 0.0f;
        };
        for (size_t v = first; v < first + count; ++v, record += stride) {
            float* position = &m_mesh.positions[3 * v];
            position[0] = at(kX);
            position[1] = at(kY);
            position[2] = at(kZ);
            if (normals) {
                float* normal = &m_mesh.normals[3 * v];
                normal[0] = at(kNX);
                normal[1] = at(kNY);
                normal[2] = at(kNZ);
            }
            if (texCoords) {
                m_mesh.texCoords[2 * v] = at(kU);
                m_mesh.texCoords[2 * v + 1] = at(kV);
            }
        }
        m_data.Skip(count * stride);
        return count == element.count;
    }

    void AddVertex(const float* values, bool normals, bool texCoords)
    {
        m_mesh.positions.insert(m_mesh.positions.end(), {values[kX], values[kY], values[kZ]});
        if (normals)
            m_mesh.normals.insert(m_mesh.normals.end(), {values[kNX], values[kNY], values[kNZ]});
        if (texCoords)
            m_mesh.texCoords.insert(m_mesh.texCoords.end(), {values[kU], values[kV]});
    }

    bool ReadFaces(const PlyElement& element)
    {
        const auto indices = std::find_if(element.properties.begin(), element.properties.end(), IsFaceIndexList);
        if (indices == element.properties.end())
            return SkipItems(element);
        if constexpr (std::is_same_v<Data, BinaryData>) {
            const bool fourByteIndices = indices->type == PlyType::Int32 || indices->type == PlyType::UInt32;
            const bool integerCount = indices->countType != PlyType::Float32 && indices->countType != PlyType::Float64;
            if (element.properties.size() == 1 && fourByteIndices && integerCount)
                return ReadPackedFaces(*indices, element.count);
        }
        for (uint64_t item = 0; item < element.count; ++item) {
            const size_t corners = m_mesh.positionIndices.size();
            for (const PlyProperty& property : element.properties) {
                if (&property != &*indices) {
                    if (!SkipProperty(property)) {
                        m_mesh.positionIndices.resize(corners);  // the face read in part goes
                        return false;
                    }
                    continue;
                }
                double count = 0;
                // A polygon no command entry holds is as good as data that ends here.
                if (!m_data.Next(property.countType, count) || !(count >= 0 && count <= double(INT32_MAX)) ||
                    !ReadIndices(property.type, uint64_t(count))) {
                    m_mesh.positionIndices.resize(corners);
                    return false;
                }
            }
            m_data.EndItem();
            m_mesh.commands.push_back(static_cast<int32_t>(m_mesh.positionIndices.size() - corners));
        }
        return true;
    }

    // Triangle strips, as the scans of the Georgia Tech collection hold them: each item's list
    // of vertex indices, where -1 starts a strip anew. Each corner after a strip's first two
    // makes a triangle with the two before it, every other one turned round so that all keep
    // the first one's winding. A strip the data ends inside is dropped whole.
    bool ReadStrips(const PlyElement& element)
    {
        const auto indices = std::find_if(element.properties.begin(), element.properties.end(), IsFaceIndexList);
        if (indices == element.properties.end())
            return SkipItems(element);
        std::vector<int32_t> strip;
        for (uint64_t item = 0; item < element.count; ++item) {
            strip.clear();
            for (const PlyProperty& property : element.properties) {
                if (&property != &*indices) {
                    if (!SkipProperty(property))
                        return false;
                    continue;
                }
                double count = 0;
                if (!m_data.Next(property.countType, count) || !(count >= 0 && count <= double(INT32_MAX)))
                    return false;
                if constexpr (std::is_same_v<Data, BinaryData>) {
                    if (m_data.Left() / SizeOf(property.type) < uint64_t(count))
                        return false;
                }
                for (uint64_t i = 0; i < uint64_t(count); ++i) {
                    double value = 0;
                    if (!m_data.Next(property.type, value))
                        return false;
                    strip.push_back(value == -1 ? kRestart : IndexOf(value));
                }
            }
            m_data.EndItem();
            AddStrip(strip);
        }
        return true;
    }

    static constexpr int32_t kRestart = INT32_MIN;  // no index IndexOf gives

    void AddStrip(const std::vector<int32_t>& strip)
    {
        size_t corners = 0;  // since the strip started
        for (size_t i = 0; i < strip.size(); ++i) {
            if (strip[i] == kRestart) {
                corners = 0;
                continue;
            }
            if (++corners < 3)
                continue;
            const bool turned = corners % 2 == 0;
            m_mesh.positionIndices.insert(m_mesh.positionIndices.end(),
                                          {strip[turned ? i - 1 : i - 2], strip[turned ? i - 2 : i - 1], strip[i]});
            m_mesh.commands.push_back(3);
        }
    }

    // Binary faces that are nothing but a list of 4-byte indices, as nearly every file has
    // them: the indices are copied out without a conversion through double.
    bool ReadPackedFaces(const PlyProperty& list, uint64_t count)
    {
        const bool unsignedIndices = list.type == PlyType::UInt32;
        for (uint64_t item = 0; item < count; ++item) {
            double k = 0;
            if (!m_data.Next(list.countType, k) || !(k >= 0 && k <= double(INT32_MAX)))
                return false;
            const size_t corners = size_t(k);
            if (m_data.Left() / 4 < corners)
                return false;
            const size_t at = m_mesh.positionIndices.size();
            m_mesh.positionIndices.resize(at + corners);
            int32_t* out = m_mesh.positionIndices.data() + at;
            const char* in = m_data.Position();
            for (size_t c = 0; c < corners; ++c) {
                const int32_t index = m_data.Int32At(in + 4 * c);
                // Past INT32_MAX as unsigned, or negative: names nothing.
                out[c] = index >= 0 || !unsignedIndices ? std::max(index, int32_t(-1)) : -1;
            }
            m_data.Skip(4 * corners);
            m_mesh.commands.push_back(static_cast<int32_t>(corners));
        }
        return true;
    }

    bool ReadIndices(PlyType type, uint64_t count)
    {
        if constexpr (std::is_same_v<Data, BinaryData>) {
            if (m_data.Left() / SizeOf(type) < count)
                return false;
        }
        for (uint64_t i = 0; i < count; ++i) {
            double value = 0;
            if (!m_data.Next(type, value))
                return false;
            m_mesh.positionIndices.push_back(IndexOf(value));
        }
        return true;
    }

    // Where an edge's two vertices stand among its properties, when it names both.
    static bool EdgeEnds(const PlyElement& element, size_t* first = nullptr, size_t* second = nullptr)
    {
        const auto named = [&](const char* name) {
            return std::find_if(element.properties.begin(), element.properties.end(),
                                [name](const PlyProperty& p) { return !p.list && p.name == name; });
        };
        const auto one = named("vertex1"), two = named("vertex2");
        if (one == element.properties.end() || two == element.properties.end())
            return false;
        if (first && second) {
            *first = size_t(one - element.properties.begin());
            *second = size_t(two - element.properties.begin());
        }
        return true;
    }

    // Each edge a line segment between its vertex1 and vertex2, drawn with no material of its
    // own; its other properties (a colour, often) are passed over.
    bool ReadEdges(const PlyElement& element)
    {
        size_t first = 0, second = 0;
        EdgeEnds(element, &first, &second);
        size_t read = 0;
        bool whole = true;
        for (uint64_t item = 0; item < element.count && whole; ++item) {
            int32_t ends[2] = {-1, -1};
            for (size_t i = 0; i < element.properties.size() && whole; ++i) {
                const PlyProperty& property = element.properties[i];
                double value = 0;
                if (i != first && i != second)
                    whole = SkipProperty(property);
                else if ((whole = m_data.Next(property.type, value)))
                    ends[i == first ? 0 : 1] = IndexOf(value);
            }
            if (whole) {
                m_mesh.lineSegments.insert(m_mesh.lineSegments.end(), {ends[0], ends[1]});
                ++read;
            }
        }
        if (read > 0)
            AddToRuns(m_mesh.lineMaterials, MaterialRun::kNoMaterial, read);
        return whole;
    }

    Data& m_data;
    MeshModel& m_mesh;
    bool m_verticesRead = false, m_facesRead = false, m_stripsRead = false, m_edgesRead = false;
};

// Whether the header declares faces, as polygons or as triangle strips: a file that declares
// none (or none at all in those elements), nor edges, is a point cloud, each of its vertices a
// point.
bool DeclaresFaces(const PlyHeader& header)
{
    return std::any_of(header.elements.begin(), header.elements.end(), [](const PlyElement& element) {
        return (element.name == "face" || element.name == "tristrips") && element.count > 0;
    });
}

// Every vertex read a point, in one run of no material.
void MakePointCloud(MeshModel& mesh)
{
    const size_t vertices = std::min<size_t>(mesh.VertexCount(), size_t(INT32_MAX) + 1);
    if (vertices == 0)
        return;
    mesh.points.resize(vertices);
    for (size_t v = 0; v < vertices; ++v)
        mesh.points[v] = int32_t(v);
    AddToRuns(mesh.pointMaterials, MaterialRun::kNoMaterial, vertices);
}

// Reserves the arrays for what the elements declare, but no more than the data can hold.
void Reserve(const PlyHeader& header, size_t dataBytes, MeshModel& mesh)
{
    for (const PlyElement& element : header.elements) {
        if (element.name == "vertex") {
            // At least a byte a property, in any format.
            const size_t most =
                size_t(std::min<uint64_t>(element.count, dataBytes / std::max<size_t>(element.properties.size(), 1)));
            ReserveLarge(mesh.positions, 3 * most);
        } else if (element.name == "face") {
            const size_t most = size_t(std::min<uint64_t>(element.count, dataBytes / 2));
            ReserveLarge(mesh.commands, most);
            ReserveLarge(mesh.positionIndices, 3 * most);
        }
    }
}

}  // namespace

bool ReadPlyHeader(const char* begin, const char* end, PlyHeader& header)
{
    header = PlyHeader{};
    bool formatSeen = false;
    size_t lineNumber = 0;
    for (const char* line = begin; line < end;) {
        ++lineNumber;
        const char* feed = ToLineFeed(line, end);
        const char* next = feed < end ? feed + 1 : end;
        const std::vector<std::string_view> words = Words(line, feed);
        const bool first = line == begin;
        line = next;
        if (first) {
            if (words.size() != 1 || words[0] != "ply")
                return false;
            continue;
        }
        if (words.empty() || words[0] == "comment" || words[0] == "obj_info")
            continue;
        if (words[0] == "end_header") {
            if (!formatSeen || feed == end)
                return false;
            header.dataOffset = size_t(next - begin);
            return true;
        }
        if (words[0] == "format" && words.size() >= 2) {
            if (words[1] == "ascii")
                header.format = PlyFormat::Ascii;
            else if (words[1] == "binary_little_endian")
                header.format = PlyFormat::BinaryLittleEndian;
            else if (words[1] == "binary_big_endian")
                header.format = PlyFormat::BinaryBigEndian;
            else
                return false;
            formatSeen = true;
        } else if (words[0] == "element" && words.size() == 3) {
            PlyElement element;
            element.name = std::string(words[1]);
            if (!CountOf(words[2], element.count))
                return false;
            header.elements.push_back(std::move(element));
        } else if (words[0] == "property" && !header.elements.empty()) {
            PlyProperty property;
            if (words.size() == 5 && words[1] == "list") {
                property.list = true;
                if (!TypeNamed(words[2], property.countType) || !TypeNamed(words[3], property.type))
                    return false;
                property.name = std::string(words[4]);
            } else if (words.size() == 3) {
                if (!TypeNamed(words[1], property.type))
                    return false;
                property.name = std::string(words[2]);
            } else {
                return false;
            }
            header.elements.back().properties.push_back(std::move(property));
        } else if (words[0] == "format" || words[0] == "element" || words[0] == "property") {
            return false;  // a keyword in a form no reader can go by
        } else {
            if (header.unknownLines++ == 0)
                header.firstUnknownLine = lineNumber;
        }
    }
    return false;
}

PlyReadInfo ParsePly(const char* begin, const char* end, MeshModel& mesh)
{
    PlyReadInfo info;
    PlyHeader header;
    if (!ReadPlyHeader(begin, end, header))
        return info;
    info.unknownHeaderLines = header.unknownLines;
    info.firstUnknownHeaderLine = header.firstUnknownLine;
    const char* data = begin + header.dataOffset;
    Reserve(header, size_t(end - data), mesh);
    info.readable = true;
    if (header.format == PlyFormat::Ascii) {
        AsciiData text(data, end);
        PlyData<AsciiData> reader(text, mesh);
        for (const PlyElement& element : header.elements)
            if (!reader.ReadElement(element))
                break;
        info.unreadableAt = text.Unreadable();
        info.readable = !info.unreadableAt;
    } else {
        BinaryData bytes(data, end, header.format == PlyFormat::BinaryBigEndian);
        PlyData<BinaryData> reader(bytes, mesh);
        for (const PlyElement& element : header.elements)
            if (!reader.ReadElement(element))
                break;
    }
    // A wireframe of edges shows its vertices at their ends already.
    if (info.readable && !DeclaresFaces(header) && mesh.lineSegments.empty())
        MakePointCloud(mesh);
    return info;
}
