// tile_model IN.obj OUT.obj NX NZ STEP: writes the OBJ file's model NX × NZ times on a grid in
// the x-z plane, STEP apart, as one OBJ file of positions and faces: a large input made from a
// real model (the benchmarks tile the Stanford bunny 6 × 3, 18 copies, 1.25 M triangles).
// Positions are printed with 6 significant digits, faces with absolute indices.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FormatInputs.h"

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: tile_model IN.obj OUT.obj NX NZ STEP\n");
        return 2;
    }
    const int nx = std::atoi(argv[3]), nz = std::atoi(argv[4]);
    const double step = std::atof(argv[5]);
    if (nx < 1 || nz < 1) {
        std::fprintf(stderr, "NX and NZ must be at least 1\n");
        return 2;
    }
    const MeshModel mesh = ReadObjInput(argv[1]);
    if (mesh.positions.empty()) {
        std::fprintf(stderr, "%s: no model read\n", argv[1]);
        return 1;
    }
    FILE* out = std::fopen(argv[2], "wb");
    if (!out) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    const size_t vertices = mesh.VertexCount();
    size_t offset = 0;
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < nz; ++j, offset += vertices) {
            std::fprintf(out, "o copy_%d_%d\n", i, j);
            for (size_t v = 0; v < vertices; ++v)
                std::fprintf(out, "v %.6g %.6g %.6g\n", mesh.positions[3 * v] + i * step, mesh.positions[3 * v + 1],
                             mesh.positions[3 * v + 2] + j * step);
            for (const CommandEntry& entry : CommandEntries(mesh.commands)) {
                std::fputc('f', out);
                for (size_t c = 0; c < entry.corners; ++c)
                    std::fprintf(out, " %zu", offset + size_t(mesh.positionIndices[entry.first + c]) + 1);
                std::fputc('\n', out);
            }
        }
    }
    if (std::fclose(out) != 0) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
