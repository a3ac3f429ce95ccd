#include "model/core/GltfReader.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <string_view>

#include <sys/stat.h>

#include <tiny_gltf.h>
#include <nlohmann/json.hpp>

#include "model/core/AsciiReader_cls.h"
#include "model/core/GltfAccess.h"
#include "model/core/MappedFile.h"

namespace {

// ---- Files: tinygltf asks for external buffers through these ----

struct FileAccess {
    std::string base;  // the folder tinygltf joins URIs to, without its final "/"
    bool allowed = false;
};

bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Says yes to every name, so that tinygltf hands each to ReadFile, which says why it refuses
// one; a no here would make tinygltf try the name again in the working folder.
bool AnyFileExists(const std::string&, void*)
{
    return true;
}

// tinygltf's own expansion runs the name through the shell's word expansion; a URI is a name.
std::string KeepFilePath(const std::string& path, void*)
{
    return path;
}

bool RefuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*)
{
    *err = "writing is not done here";
    return false;
}

// The regular file at path, whole, when it is no larger than kMaxGltfFileBytes: mapped where it
// can be (a device or a pipe is never opened for reading: the mapping checks first), else read
// as the other readers read a file they cannot map.
bool ReadRegularFile(const std::string& path, std::vector<unsigned char>& out, std::string& why)
{
    MappedFile mapped;
    if (mapped.Open(path)) {
        if (mapped.size() > kMaxGltfFileBytes) {
            why = "larger than Lumora reads";
            return false;
        }
        out.assign(mapped.begin(), mapped.end());
        if (mapped.Changed()) {
            why = "shortened while it was read";
            return false;
        }
        return true;
    }
    if (!IsRegularFile(path)) {
        why = "not a regular file";
        return false;
    }
    std::vector<char> bytes;
    AsciiReader_cls reader;
    if (!reader.ReadWholeFile(path, bytes) || bytes.size() > kMaxGltfFileBytes) {
        why = "cannot be read";
        return false;
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool ReadFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user)
{
    const FileAccess& access = *static_cast<const FileAccess*>(user);
    const std::string prefix = access.base + "/";
    const std::string uri = path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
    if (!access.allowed || path.compare(0, prefix.size(), prefix) != 0 || !GltfUriWithinReach(uri)) {
        *err = "outside the model's folder";
        return false;
    }
    return ReadRegularFile(path, *out, *err);
}

// ---- Images: nothing is decoded here ----

// The reader sits in the library without images; the texture path decodes them later, with
// the size limits every texture gets. So the loader only keeps what would be lost: the bytes
// of a data: URI, which tinygltf decodes from base64 into a buffer of its own. An image in a
// buffer view is left where it is, and its bytes are not even looked at: tinygltf hands them
// over before anything has checked that the view lies inside its buffer.
bool KeepEncodedImage(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                      const unsigned char* bytes, int size, void*)
{
    if (image->bufferView < 0 && bytes && size > 0)
        image->image.assign(bytes, bytes + size);
    return true;
}

// The JSON text of a file, and where it starts in the file.
struct JsonText {
    bool handedOver = false;  // to tinygltf; false when the file was refused before that
    std::string_view text;
    size_t offset = 0;
};

bool LoadDocument(const unsigned char* data, size_t size, const std::string& modelPath, tinygltf::Model& model,
                  std::string& error, JsonText& json)
{
    FileAccess access;
    access.allowed = !modelPath.empty();
    const size_t slash = modelPath.find_last_of('/');
    access.base = slash == std::string::npos ? std::string(".") : modelPath.substr(0, slash);
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(KeepEncodedImage, nullptr);
    loader.SetFsCallbacks({AnyFileExists, KeepFilePath, ReadFile, RefuseWrite, &access});
    std::string warn;
    if (LooksLikeGlb(data, size)) {
        GlbChunks chunks;
        // tinygltf's own check lets the BIN chunk's data run 8 bytes past the container.
        if (!ReadGlbChunks(data, size, chunks)) {
            error = "the lengths in the binary container do not add up";
            return false;
        }
        json = {true, std::string_view(reinterpret_cast<const char*>(data) + chunks.jsonOffset, chunks.jsonLength),
                chunks.jsonOffset};
        return loader.LoadBinaryFromMemory(&model, &error, &warn, data, static_cast<unsigned>(chunks.length),
                                           access.base);
    }
    if (size > UINT_MAX) {
        error = "the JSON is larger than 4 GB";
        return false;
    }
    json = {true, size ? std::string_view(reinterpret_cast<const char*>(data), size) : std::string_view(), 0};
    return loader.LoadASCIIFromString(&model, &error, &warn, reinterpret_cast<const char*>(data),
                                      static_cast<unsigned>(size), access.base);
}

// ---- Extensions ----

// The extensions a file may require that Lumora reads: mesh quantization, whose integer
// positions and normals are read as any attribute is (a texture coordinate of a form glTF
// itself does not allow leaves its primitive out, counted).
bool ReadByLumora(const std::string& extension)
{
    return extension == "KHR_mesh_quantization";
}

std::vector<std::string> UnreadOf(const std::vector<std::string>& required)
{
    std::vector<std::string> unread;
    for (const std::string& extension : required)
        if (!ReadByLumora(extension) && std::find(unread.begin(), unread.end(), extension) == unread.end())
            unread.push_back(extension);
    return unread;
}

void RefuseExtensions(const std::vector<std::string>& unread, GltfReadInfo& info)
{
    info.unreadExtensions = unread;
    info.error = "it requires extensions Lumora does not read:";
    for (const std::string& extension : unread)
        info.error += " " + extension;
}

// Why tinygltf refused the JSON text json, said as the user can act on it where it can be: a
// text that is no JSON, with where its parse stops, or an extension it requires that Lumora
// does not read (tinygltf stops at what such an extension leaves out, such as an accessor's
// view). Otherwise info keeps tinygltf's words. Only a refused file is parsed again.
void ExplainRefusal(const JsonText& json, GltfReadInfo& info)
{
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(json.text.begin(), json.text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte counts from 1 the last byte read: the one the parse stops at.
        info.notJson = true;
        info.jsonStopsAt = json.offset + std::min(json.text.size(), e.byte > 0 ? e.byte - 1 : 0);
        info.error = "it is not JSON: the parse stops at byte " + std::to_string(info.jsonStopsAt);
        return;
    }
    const auto required = doc.is_object() ? doc.find("extensionsRequired") : doc.end();
    if (required == doc.end() || !required->is_array())
        return;
    std::vector<std::string> names;
    for (const nlohmann::json& name : *required)
        if (name.is_string())
            names.push_back(name.get<std::string>());
    if (const std::vector<std::string> unread = UnreadOf(names); !unread.empty())
        RefuseExtensions(unread, info);
}

// ---- Transforms: column-major 4 x 4, as glTF writes them ----

using Matrix = std::array<double, 16>;

constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

Matrix Multiply(const Matrix& a, const Matrix& b)
{
    Matrix m{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                m[col * 4 + row] += a[k * 4 + row] * b[col * 4 + k];
    return m;
}

// The node's own transform: its matrix, else translation * rotation * scale.
Matrix LocalTransform(const tinygltf::Node& node)
{
    if (node.matrix.size() == 16) {
        Matrix m;
        std::copy(node.matrix.begin(), node.matrix.end(), m.begin());
        return m;
    }
    const double t[3] = {node.translation.size() == 3 ? node.translation[0] : 0.0,
                         node.translation.size() == 3 ? node.translation[1] : 0.0,
                         node.translation.size() == 3 ? node.translation[2] : 0.0};
    const bool hasScale = node.scale.size() == 3;
    const double s[3] = {hasScale ? node.scale[0] : 1.0, hasScale ? node.scale[1] : 1.0,
                         hasScale ? node.scale[2] : 1.0};
    double x = 0, y = 0, z = 0, w = 1;
    if (node.rotation.size() == 4) {
        x = node.rotation[0], y = node.rotation[1], z = node.rotation[2], w = node.rotation[3];
        const double length = std::sqrt(x * x + y * y + z * z + w * w);
        if (length > 0 && std::isfinite(length))
            x /= length, y /= length, z /= length, w /= length;
        else
            x = y = z = 0, w = 1;
    }
    const double r[9] = {1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),
                         2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),
                         2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y)};
    Matrix m = kIdentity;
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            m[col * 4 + row] = r[col * 3 + row] * s[col];
    m[12] = t[0], m[13] = t[1], m[14] = t[2];
    return m;
}

// The matrix that takes normals: the inverse transpose of the upper 3 x 3 up to a factor, the
// cofactors (the inverse transpose times the determinant). The normalization removes the
// factor's size; Place puts right its sign, which a mirror makes negative.
std::array<double, 9> NormalMatrix(const Matrix& m)
{
    auto a = [&](int row, int col) { return m[col * 4 + row]; };
    std::array<double, 9> c{};  // column-major
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const int r0 = (row + 1) % 3, r1 = (row + 2) % 3, c0 = (col + 1) % 3, c1 = (col + 2) % 3;
            c[col * 3 + row] = a(r0, c0) * a(r1, c1) - a(r0, c1) * a(r1, c0);
        }
    return c;
}

double Determinant3(const Matrix& m)
{
    return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
           m[8] * (m[1] * m[6] - m[5] * m[2]);
}

// ---- The model ----

struct Document {
    const tinygltf::Model& model;
    std::vector<GltfBufferView> views;
    std::vector<GltfAccessor> accessors;
    std::vector<uint64_t> bufferSizes;
};

int ComponentsOf(int type)
{
    switch (type) {
    case TINYGLTF_TYPE_SCALAR: return 1;
    case TINYGLTF_TYPE_VEC2: return 2;
    case TINYGLTF_TYPE_VEC3: return 3;
    case TINYGLTF_TYPE_VEC4: return 4;
    case TINYGLTF_TYPE_MAT2: return 4;
    case TINYGLTF_TYPE_MAT3: return 9;
    case TINYGLTF_TYPE_MAT4: return 16;
    default: return 0;
    }
}

// The layout numbers of the file, for the checks to work on.
void DescribeLayout(Document& doc)
{
    for (const tinygltf::Buffer& buffer : doc.model.buffers)
        doc.bufferSizes.push_back(buffer.data.size());
    for (const tinygltf::BufferView& view : doc.model.bufferViews)
        doc.views.push_back({view.buffer, view.byteOffset, view.byteLength, view.byteStride});
    for (const tinygltf::Accessor& a : doc.model.accessors)
        doc.accessors.push_back({a.bufferView, a.byteOffset, a.componentType, ComponentsOf(a.type), a.count,
                                 a.normalized, a.sparse.isSparse});
}

// The accessor's floats, or false when it cannot be read for use.
bool ReadFloats(const Document& doc, int index, GltfUse use, std::vector<float>& out)
{
    if (index < 0 || size_t(index) >= doc.accessors.size())
        return false;
    const GltfAccessor& accessor = doc.accessors[size_t(index)];
    if (CheckGltfAccessor(accessor, use, doc.views, doc.bufferSizes) != GltfAccessProblem::None)
        return false;
    const GltfBufferView& view = doc.views[size_t(accessor.bufferView)];
    ReadGltfFloats(accessor, view, doc.model.buffers[size_t(view.buffer)].data.data(), out);
    return true;
}

bool ReadIndices(const Document& doc, int index, std::vector<uint32_t>& out)
{
    if (index < 0 || size_t(index) >= doc.accessors.size())
        return false;
    const GltfAccessor& accessor = doc.accessors[size_t(index)];
    if (CheckGltfAccessor(accessor, GltfUse::Indices, doc.views, doc.bufferSizes) != GltfAccessProblem::None)
        return false;
    const GltfBufferView& view = doc.views[size_t(accessor.bufferView)];
    ReadGltfIndices(accessor, view, doc.model.buffers[size_t(view.buffer)].data.data(), out);
    return true;
}

// The corners of a primitive's triangles, three by three, from its index list in its mode.
std::vector<uint32_t> Triangles(const std::vector<uint32_t>& list, int mode)
{
    std::vector<uint32_t> corners;
    if (mode == TINYGLTF_MODE_TRIANGLES) {
        corners.assign(list.begin(), list.begin() + list.size() / 3 * 3);
        return corners;
    }
    for (size_t i = 2; i < list.size(); ++i) {
        if (mode == TINYGLTF_MODE_TRIANGLE_FAN)
            corners.insert(corners.end(), {list[0], list[i - 1], list[i]});
        else if (i % 2 == 0)  // a strip's every other triangle turns the other way round
            corners.insert(corners.end(), {list[i - 2], list[i - 1], list[i]});
        else
            corners.insert(corners.end(), {list[i - 1], list[i - 2], list[i]});
    }
    return corners;
}

// A points or lines primitive's index list made points, or segments two by two: lines as
// they come, a strip's neighbours, and a loop's besides its last back to its first.
void PointsAndSegments(const std::vector<uint32_t>& list, int mode, std::vector<uint32_t>& points,
                       std::vector<uint32_t>& segments)
{
    if (mode == TINYGLTF_MODE_POINTS) {
        points = list;
        return;
    }
    if (mode == TINYGLTF_MODE_LINE) {
        segments.assign(list.begin(), list.begin() + list.size() / 2 * 2);
        return;
    }
    for (size_t i = 1; i < list.size(); ++i)
        segments.insert(segments.end(), {list[i - 1], list[i]});
    if (mode == TINYGLTF_MODE_LINE_LOOP && list.size() > 2)
        segments.insert(segments.end(), {list.back(), list.front()});
}

bool IsPointsOrLines(int mode)
{
    return mode == TINYGLTF_MODE_POINTS || mode == TINYGLTF_MODE_LINE || mode == TINYGLTF_MODE_LINE_LOOP ||
           mode == TINYGLTF_MODE_LINE_STRIP;
}

// One primitive's vertices, as read and then placed: triangle corners, or points and line
// segments.
struct PrimitiveData {
    std::vector<float> positions, normals, texCoords;
    std::vector<uint32_t> corners;
    std::vector<uint32_t> points, segments;
};

enum class Outcome { Added, LeftOut, TooLarge };

class Builder {
public:
    Builder(const Document& doc, MeshModel& mesh, GltfReadInfo& info, const GltfLimits& limits)
        : m_doc(doc), m_mesh(mesh), m_info(info), m_limits(limits)
    {
    }

    bool AddScene();
    bool UsedDefaultMaterial() const { return m_usedDefault; }
    bool AnyTexCoords() const { return m_anyTexCoords; }
    size_t Drawn() const { return m_drawn; }

private:
    std::vector<int> Roots() const;
    bool AddMesh(const tinygltf::Mesh& mesh, const Matrix& world);
    Outcome ReadPrimitive(const tinygltf::Primitive& primitive, PrimitiveData& data) const;
    void Place(PrimitiveData& data, const Matrix& world) const;
    int32_t MaterialOf(int material);
    void Append(const PrimitiveData& data, int material);
    void AppendPointsAndLines(const PrimitiveData& data, int material);

    const Document& m_doc;
    MeshModel& m_mesh;
    GltfReadInfo& m_info;
    const GltfLimits& m_limits;
    int32_t m_material = -2;  // the material of the last switch written; none yet
    bool m_usedDefault = false;
    bool m_anyTexCoords = false;
    size_t m_drawn = 0;  // primitives added
};

// The nodes to start from: the default scene's, else scene 0's; with no scene at all, every
// node that is nobody's child.
std::vector<int> Builder::Roots() const
{
    const tinygltf::Model& model = m_doc.model;
    if (!model.scenes.empty()) {
        const int scene =
            model.defaultScene >= 0 && size_t(model.defaultScene) < model.scenes.size() ? model.defaultScene : 0;
        return model.scenes[size_t(scene)].nodes;
    }
    std::vector<bool> child(model.nodes.size(), false);
    for (const tinygltf::Node& node : model.nodes)
        for (int c : node.children)
            if (c >= 0 && size_t(c) < child.size())
                child[size_t(c)] = true;
    std::vector<int> roots;
    for (size_t n = 0; n < child.size(); ++n)
        if (!child[n])
            roots.push_back(int(n));
    return roots;
}

// Walks the node tree from the roots. Each node is visited once: a file whose "tree" meets a
// node twice (a cycle, or a node shared) would otherwise loop or multiply without end.
bool Builder::AddScene()
{
    const std::vector<tinygltf::Node>& nodes = m_doc.model.nodes;
    std::vector<bool> visited(nodes.size(), false);
    // Pushed last first, so that the nodes are taken in the file's order.
    std::vector<std::pair<int, Matrix>> stack;
    const std::vector<int> roots = Roots();
    for (auto root = roots.rbegin(); root != roots.rend(); ++root)
        stack.emplace_back(*root, kIdentity);
    while (!stack.empty()) {
        const auto [index, parent] = stack.back();
        stack.pop_back();
        if (index < 0 || size_t(index) >= nodes.size() || visited[size_t(index)])
            continue;
        visited[size_t(index)] = true;
        const tinygltf::Node& node = nodes[size_t(index)];
        const Matrix world = Multiply(parent, LocalTransform(node));
        if (node.skin >= 0)
            ++m_info.leftOut.skins;
        if (node.mesh >= 0 && size_t(node.mesh) < m_doc.model.meshes.size() &&
            !AddMesh(m_doc.model.meshes[size_t(node.mesh)], world))
            return false;
        for (auto child = node.children.rbegin(); child != node.children.rend(); ++child)
            stack.emplace_back(*child, world);
    }
    return true;
}

bool Builder::AddMesh(const tinygltf::Mesh& mesh, const Matrix& world)
{
    for (const tinygltf::Primitive& primitive : mesh.primitives) {
        PrimitiveData data;
        const Outcome outcome = ReadPrimitive(primitive, data);
        if (outcome == Outcome::TooLarge)
            return false;
        if (outcome == Outcome::LeftOut)
            continue;
        Place(data, world);
        if (IsPointsOrLines(primitive.mode))
            AppendPointsAndLines(data, primitive.material);
        else
            Append(data, primitive.material);
    }
    return true;
}

Outcome Builder::ReadPrimitive(const tinygltf::Primitive& primitive, PrimitiveData& data) const
{
    const int mode = primitive.mode;
    if (mode != TINYGLTF_MODE_TRIANGLES && mode != TINYGLTF_MODE_TRIANGLE_STRIP && mode != TINYGLTF_MODE_TRIANGLE_FAN &&
        !IsPointsOrLines(mode)) {
        ++m_info.leftOut.otherModes;
        return Outcome::LeftOut;
    }
    auto attribute = [&](const char* name) {
        const auto it = primitive.attributes.find(name);
        return it == primitive.attributes.end() ? -1 : it->second;
    };
    const int normal = attribute("NORMAL"), texCoord = attribute("TEXCOORD_0");
    std::vector<uint32_t> list;
    if (!ReadFloats(m_doc, attribute("POSITION"), GltfUse::Position, data.positions) ||
        (normal >= 0 && !ReadFloats(m_doc, normal, GltfUse::Normal, data.normals)) ||
        (texCoord >= 0 && !ReadFloats(m_doc, texCoord, GltfUse::TexCoord, data.texCoords)) ||
        (primitive.indices >= 0 && !ReadIndices(m_doc, primitive.indices, list))) {
        ++m_info.leftOut.badPrimitives;
        return Outcome::LeftOut;
    }
    const size_t count = data.positions.size() / 3;
    if ((normal >= 0 && data.normals.size() != 3 * count) || (texCoord >= 0 && data.texCoords.size() != 2 * count)) {
        ++m_info.leftOut.badPrimitives;
        return Outcome::LeftOut;
    }
    if (count > m_limits.maxVertices - std::min(m_limits.maxVertices, m_mesh.VertexCount()))
        return Outcome::TooLarge;
    if (!primitive.targets.empty())
        ++m_info.leftOut.morphTargets;
    if (primitive.indices < 0) {
        list.resize(count);
        for (size_t v = 0; v < count; ++v)
            list[v] = uint32_t(v);
    }
    if (IsPointsOrLines(mode))
        PointsAndSegments(list, mode, data.points, data.segments);
    else
        data.corners = Triangles(list, mode);
    return Outcome::Added;
}

// Places the vertices where the node's transform puts them; a transform that mirrors turns
// the triangles round, so that their front faces stay in front.
void Builder::Place(PrimitiveData& data, const Matrix& world) const
{
    for (size_t i = 0; i < data.positions.size(); i += 3) {
        const double p[3] = {data.positions[i], data.positions[i + 1], data.positions[i + 2]};
        for (int row = 0; row < 3; ++row)
            data.positions[i + row] =
                float(world[row] * p[0] + world[4 + row] * p[1] + world[8 + row] * p[2] + world[12 + row]);
    }
    const std::array<double, 9> n = NormalMatrix(world);
    const double sign = Determinant3(world) < 0 ? -1.0 : 1.0;
    for (size_t i = 0; i < data.normals.size(); i += 3) {
        const double v[3] = {data.normals[i], data.normals[i + 1], data.normals[i + 2]};
        double out[3], length = 0;
        for (int row = 0; row < 3; ++row) {
            out[row] = n[row] * v[0] + n[3 + row] * v[1] + n[6 + row] * v[2];
            length += out[row] * out[row];
        }
        length = std::sqrt(length);
        for (int row = 0; row < 3; ++row)
            data.normals[i + row] = float(length > 0 ? sign * out[row] / length : out[row]);
    }
    if (sign < 0)
        for (size_t c = 0; c + 2 < data.corners.size(); c += 3)
            std::swap(data.corners[c + 1], data.corners[c + 2]);
}

// The index of the primitive's material among those given: the file's own, or glTF's default
// material after them.
int32_t Builder::MaterialOf(int material)
{
    const int32_t wanted = material >= 0 && size_t(material) < m_doc.model.materials.size()
                               ? material
                               : int32_t(m_doc.model.materials.size());  // glTF's default material
    m_usedDefault = m_usedDefault || wanted == int32_t(m_doc.model.materials.size());
    return wanted;
}

void Builder::Append(const PrimitiveData& data, int material)
{
    const size_t base = m_mesh.VertexCount(), count = data.positions.size() / 3;
    const int32_t wanted = MaterialOf(material);
    if (wanted != m_material)
        m_mesh.commands.insert(m_mesh.commands.end(), {kMaterialSwitch, wanted});
    m_material = wanted;
    m_mesh.positions.insert(m_mesh.positions.end(), data.positions.begin(), data.positions.end());
    for (size_t c = 0; c < data.corners.size(); c += 3) {
        m_mesh.commands.push_back(3);
        for (size_t k = 0; k < 3; ++k)
            m_mesh.positionIndices.push_back(data.corners[c + k] < count ? int32_t(base + data.corners[c + k]) : -1);
    }
    if (!data.normals.empty()) {
        m_mesh.normals.insert(m_mesh.normals.end(), data.normals.begin(), data.normals.end());
    } else {
        // The same rule as a file without normals, over this primitive's triangles alone.
        MeshModel part;
        part.positions = data.positions;
        part.commands.assign(data.corners.size() / 3, 3);
        for (uint32_t corner : data.corners)
            part.positionIndices.push_back(corner < count ? int32_t(corner) : -1);
        part.GenerateNormals();
        m_mesh.normals.insert(m_mesh.normals.end(), part.normals.begin(), part.normals.end());
        ++m_info.leftOut.normalsGenerated;
    }
    ++m_drawn;
    // glTF's t runs down the image from its top row; Lumora's, as OBJ's, up from its bottom.
    m_anyTexCoords = m_anyTexCoords || !data.texCoords.empty();
    for (size_t v = 0; v < count; ++v) {
        const bool has = !data.texCoords.empty();
        m_mesh.texCoords.push_back(has ? data.texCoords[2 * v] : 0.0f);
        m_mesh.texCoords.push_back(has ? 1.0f - data.texCoords[2 * v + 1] : 0.0f);
    }
}

// Points and lines take their vertices as triangles do, so that the arrays reached through the
// position index stay one entry a vertex: normals where the primitive gives them, else
// (0, 0, 1), as they are drawn unlit. Neither counts as a primitive drawn for the rule on
// generated normals.
void Builder::AppendPointsAndLines(const PrimitiveData& data, int material)
{
    const size_t base = m_mesh.VertexCount(), count = data.positions.size() / 3;
    const int32_t wanted = MaterialOf(material);
    m_mesh.positions.insert(m_mesh.positions.end(), data.positions.begin(), data.positions.end());
    const auto index = [&](uint32_t v) { return v < count ? int32_t(base + v) : -1; };
    for (uint32_t v : data.points)
        m_mesh.points.push_back(index(v));
    for (uint32_t v : data.segments)
        m_mesh.lineSegments.push_back(index(v));
    if (!data.points.empty())
        AddToRuns(m_mesh.pointMaterials, wanted, data.points.size());
    if (!data.segments.empty())
        AddToRuns(m_mesh.lineMaterials, wanted, data.segments.size() / 2);
    if (!data.normals.empty()) {
        m_mesh.normals.insert(m_mesh.normals.end(), data.normals.begin(), data.normals.end());
    } else {
        for (size_t v = 0; v < count; ++v)
            m_mesh.normals.insert(m_mesh.normals.end(), {0.0f, 0.0f, 1.0f});
    }
    m_anyTexCoords = m_anyTexCoords || !data.texCoords.empty();
    for (size_t v = 0; v < count; ++v) {
        const bool has = !data.texCoords.empty();
        m_mesh.texCoords.push_back(has ? data.texCoords[2 * v] : 0.0f);
        m_mesh.texCoords.push_back(has ? 1.0f - data.texCoords[2 * v + 1] : 0.0f);
    }
}

// ---- Materials ----

// The base colour image's bytes or file, or false when it cannot be reached.
bool ImageSource(const Document& doc, int index, const std::string& modelPath, MaterialRecord& record,
                 std::vector<std::shared_ptr<const std::vector<unsigned char>>>& shared)
{
    if (index < 0 || size_t(index) >= doc.model.images.size())
        return false;
    const tinygltf::Image& image = doc.model.images[size_t(index)];
    if (!image.uri.empty()) {
        const std::string uri = DecodeGltfUri(image.uri);
        if (modelPath.empty() || !GltfUriWithinReach(uri))
            return false;
        const size_t slash = modelPath.find_last_of('/');
        record.texturePath = (slash == std::string::npos ? std::string() : modelPath.substr(0, slash + 1)) + uri;
        return true;
    }
    if (!shared[size_t(index)]) {
        if (image.bufferView >= 0) {
            if (CheckGltfBufferView(image.bufferView, doc.views, doc.bufferSizes) != GltfAccessProblem::None)
                return false;
            const GltfBufferView& view = doc.views[size_t(image.bufferView)];
            const unsigned char* bytes = doc.model.buffers[size_t(view.buffer)].data.data() + view.byteOffset;
            shared[size_t(index)] = std::make_shared<const std::vector<unsigned char>>(bytes, bytes + view.byteLength);
        } else if (!image.image.empty()) {
            shared[size_t(index)] = std::make_shared<const std::vector<unsigned char>>(image.image);
        } else {
            return false;
        }
    }
    record.textureBytes = shared[size_t(index)];
    record.texturePath = modelPath + "#image" + std::to_string(index);
    return true;
}

// A texture without a sampler, or naming one the file lacks, repeats and is filtered linearly.
TextureSampling SamplingOf(const tinygltf::Model& model, int sampler)
{
    if (sampler < 0 || size_t(sampler) >= model.samplers.size())
        return {};
    const tinygltf::Sampler& s = model.samplers[size_t(sampler)];
    return GltfSampling(s.wrapS, s.wrapT, s.minFilter, s.magFilter);
}

// An image file the model names beside it, when it is not there, once by its name in the
// model's folder: the texture path reads nothing from it and the model is drawn without.
void NoteIfMissing(const std::string& path, const std::string& modelPath, std::vector<std::string>& missing)
{
    if (IsRegularFile(path))
        return;
    const size_t folder = modelPath.find_last_of('/') + 1;  // 0 without a folder
    const std::string name = path.substr(std::min(folder, path.size()));
    if (std::find(missing.begin(), missing.end(), name) == missing.end())
        missing.push_back(name);
}

void AddMaterials(const Document& doc, const std::string& modelPath, bool withDefault,
                  std::vector<MaterialRecord>& materials, GltfLeftOut& leftOut)
{
    std::vector<std::shared_ptr<const std::vector<unsigned char>>> shared(doc.model.images.size());
    for (const tinygltf::Material& material : doc.model.materials) {
        MaterialRecord record;
        record.name = material.name;
        const std::vector<double>& factor = material.pbrMetallicRoughness.baseColorFactor;
        for (size_t k = 0; k < 4; ++k)
            record.diffuse[k] = k < factor.size() ? float(factor[k]) : 1.0f;
        record.dissolve = record.diffuse[3];
        const int texture = material.pbrMetallicRoughness.baseColorTexture.index;
        if (texture >= 0) {
            const bool found = size_t(texture) < doc.model.textures.size() &&
                               ImageSource(doc, doc.model.textures[size_t(texture)].source, modelPath, record, shared);
            if (!found)
                ++leftOut.images;
            else if (!record.textureBytes)
                NoteIfMissing(record.texturePath, modelPath, leftOut.missingImages);
            if (found)
                record.sampling = SamplingOf(doc.model, doc.model.textures[size_t(texture)].sampler);
        }
        materials.push_back(std::move(record));
    }
    if (withDefault) {
        MaterialRecord record;  // glTF's default material: white, not lit to any shine
        std::fill(record.diffuse, record.diffuse + 4, 1.0f);
        materials.push_back(record);
    }
}

GltfReadInfo Parse(const char* begin, const char* end, const std::string& modelPath, MeshModel& mesh,
                   std::vector<MaterialRecord>& materials, const GltfLimits& limits)
{
    GltfReadInfo info;
    tinygltf::Model model;
    JsonText json;
    if (!LoadDocument(reinterpret_cast<const unsigned char*>(begin), size_t(end - begin), modelPath, model, info.error,
                      json)) {
        if (json.handedOver)
            ExplainRefusal(json, info);
        return info;
    }
    // Drawn without what such an extension holds, the model could look nothing like itself.
    if (const std::vector<std::string> unread = UnreadOf(model.extensionsRequired); !unread.empty()) {
        RefuseExtensions(unread, info);
        return info;
    }
    Document doc{model, {}, {}, {}};
    DescribeLayout(doc);
    Builder builder(doc, mesh, info, limits);
    if (!builder.AddScene()) {
        mesh.Clear();
        info.error = "more vertices than Lumora reads";
        return info;
    }
    if (builder.Drawn() > 0 && info.leftOut.normalsGenerated == builder.Drawn()) {
        info.normalsGenerated = true;
        info.leftOut.normalsGenerated = 0;
    }
    if (!builder.AnyTexCoords())
        std::vector<float>().swap(mesh.texCoords);
    // Nothing but points and lines: the normals would only be the stand-ins they were given.
    if (builder.Drawn() == 0)
        std::vector<float>().swap(mesh.normals);
    AddMaterials(doc, modelPath, builder.UsedDefaultMaterial(), materials, info.leftOut);
    info.readable = true;
    return info;
}

}  // namespace

GltfReadInfo ParseGltf(const char* begin, const char* end, const std::string& modelPath, MeshModel& mesh,
                       std::vector<MaterialRecord>& materials, const GltfLimits& limits)
{
    try {
        return Parse(begin, end, modelPath, mesh, materials, limits);
    } catch (const std::bad_alloc&) {
        throw;  // the caller's to handle, as for every reader
    } catch (const std::exception& e) {
        // tinygltf's JSON library throws on what it cannot take; a file is not a crash.
        mesh.Clear();
        materials.clear();
        GltfReadInfo info;
        info.error = e.what();
        return info;
    }
}
