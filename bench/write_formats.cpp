// write_formats IN.obj OUT: writes OUT.ply and OUT.stl, binary, of the OBJ file's model, the
// inputs of the whole-process PLY and STL figures (scripts/bench makes them once).

#include <cstdio>
#include <string>

#include "FormatInputs.h"

namespace {

bool Write(const std::string& path, const std::vector<char>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    const bool written = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return (f && std::fclose(f) == 0) && written;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_formats IN.obj OUT\n");
        return 2;
    }
    const MeshModel mesh = ReadObjInput(argv[1]);
    if (mesh.positions.empty()) {
        std::fprintf(stderr, "%s: no model read\n", argv[1]);
        return 1;
    }
    const std::string out = argv[2];
    if (!Write(out + ".ply", BinaryPlyOf(mesh)) || !Write(out + ".stl", BinaryStlOf(mesh))) {
        std::fprintf(stderr, "%s: cannot write\n", out.c_str());
        return 1;
    }
    return 0;
}
