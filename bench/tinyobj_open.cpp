// tinyobj_open FILE: the whole-process reference for opening an OBJ file. It reads the file
// with tinyobjloader (triangulating, its default) and, when the file has no normals, makes
// smooth per-vertex normals by the rule Lumora's reader uses, so the two processes do the same
// work: per face in file order the unit normal of its first three corners, per vertex the
// running mean of the normals of the faces touching it, each mean normalised at the end.
// scripts/bench-process.py times it and reads its peak memory.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <tiny_obj_loader.h>

namespace {

struct Vec3 {
    float x, y, z;
};

Vec3 At(const std::vector<tinyobj::real_t>& positions, int index)
{
    const size_t i = 3 * size_t(index);
    return {positions[i], positions[i + 1], positions[i + 2]};
}

// The unit normal of the triangle a, b, c from (b - a) x (c - b); (0, 0, 1) when it has none.
Vec3 FaceNormal(Vec3 a, Vec3 b, Vec3 c)
{
    const Vec3 u{b.x - a.x, b.y - a.y, b.z - a.z};
    const Vec3 v{c.x - b.x, c.y - b.y, c.z - b.z};
    const Vec3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (!(length > 0 && std::isfinite(length)))
        return {0.0f, 0.0f, 1.0f};
    return {n.x / length, n.y / length, n.z / length};
}

bool InRange(int index, size_t count)
{
    return index >= 0 && size_t(index) < count;
}

std::vector<float> SmoothNormals(const tinyobj::attrib_t& attrib, const std::vector<tinyobj::shape_t>& shapes)
{
    const size_t vertices = attrib.vertices.size() / 3;
    std::vector<float> normals(3 * vertices, 0.0f);
    std::vector<uint32_t> touched(vertices, 0);
    for (const tinyobj::shape_t& shape : shapes) {
        const std::vector<tinyobj::index_t>& corners = shape.mesh.indices;
        size_t first = 0;
        for (const unsigned int k : shape.mesh.num_face_vertices) {
            const size_t offset = first;
            first += k;
            if (k < 3 || !InRange(corners[offset].vertex_index, vertices) ||
                !InRange(corners[offset + 1].vertex_index, vertices) ||
                !InRange(corners[offset + 2].vertex_index, vertices))
                continue;
            const Vec3 face = FaceNormal(At(attrib.vertices, corners[offset].vertex_index),
                                         At(attrib.vertices, corners[offset + 1].vertex_index),
                                         At(attrib.vertices, corners[offset + 2].vertex_index));
            for (size_t c = offset; c < offset + k; ++c) {
                const int p = corners[c].vertex_index;
                if (!InRange(p, vertices))
                    continue;
                if (touched[p] != UINT32_MAX)
                    ++touched[p];
                const float count = float(touched[p]);
                float* out = &normals[3 * size_t(p)];
                out[0] = (out[0] * (count - 1) + face.x) / count;
                out[1] = (out[1] * (count - 1) + face.y) / count;
                out[2] = (out[2] * (count - 1) + face.z) / count;
            }
        }
    }
    for (size_t v = 0; v < vertices; ++v) {
        float* n = &normals[3 * v];
        float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (!(length > 0) || !std::isfinite(length)) {
            n[0] = 0;
            n[1] = 0;
            n[2] = 1;
            length = 1;
        }
        for (int axis = 0; axis < 3; ++axis)
            n[axis] /= length;
    }
    return normals;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tinyobj_open FILE\n");
        return 2;
    }
    tinyobj::ObjReader reader;
    if (!reader.ParseFromFile(argv[1])) {
        std::fprintf(stderr, "%s: %s\n", argv[1], reader.Error().c_str());
        return 1;
    }
    const tinyobj::attrib_t& attrib = reader.GetAttrib();
    const std::vector<tinyobj::shape_t>& shapes = reader.GetShapes();
    std::vector<float> generated;
    if (attrib.normals.empty())
        generated = SmoothNormals(attrib, shapes);
    size_t faces = 0;
    for (const tinyobj::shape_t& shape : shapes)
        faces += shape.mesh.num_face_vertices.size();
    // The sum of the normals is printed too, so the generation cannot be left out.
    double sum = 0;
    for (const float value : generated)
        sum += value;
    std::printf("%s: vertices %zu, faces %zu, generated normals %zu (sum %.3f)\n", argv[1], attrib.vertices.size() / 3,
                faces, generated.size() / 3, sum);
    return 0;
}
