// Reader throughput: Lumora's OBJ, mesh2, PLY and STL readers against Debian's tinyobjloader on the
// same files, buffer in memory and whole file from disk. Inputs come from scripts/bench.

#include <benchmark/benchmark.h>
#include <tiny_obj_loader.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "model/core/Mesh2Reader.h"
#include "model/core/ModelFile.h"
#include "model/core/ObjReader.h"
#include "model/core/PlyReader.h"
#include "model/core/StlReader.h"
#include "model/core/TriangleList.h"

#include "FormatInputs.h"

namespace {

std::string Input(const char* name)
{
    const char* dir = std::getenv("LUMORA_BENCH_INPUTS");
    return std::string(dir ? dir : "bench-inputs") + "/" + name;
}

std::vector<char> Slurp(const std::string& path)
{
    std::vector<char> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    std::fseek(f, 0, SEEK_END);
    bytes.resize(size_t(std::ftell(f)));
    std::fseek(f, 0, SEEK_SET);
    if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
        bytes.clear();
    std::fclose(f);
    return bytes;
}

bool NoFile(const std::string&, std::vector<char>&)
{
    return false;
}
bool NoneExists(const std::string&)
{
    return false;
}

// The OBJ reader on a buffer in memory: in as many pieces side by side as ParseObj picks for
// the size and the cores (pieces 0), or in the given number.
void ReadObjBuffer(benchmark::State& state, const char* name, size_t pieces)
{
    const std::vector<char> bytes = Slurp(Input(name));
    if (bytes.empty())
        return state.SkipWithError("missing input; run scripts/bench");
    for (auto _ : state) {
        MeshModel mesh;
        std::vector<MaterialRecord> materials;
        if (pieces == 0)
            ParseObj(bytes.data(), bytes.data() + bytes.size(), "./", NoFile, NoneExists, mesh, materials);
        else
            ParseObjInPieces(bytes.data(), bytes.data() + bytes.size(), "./", NoFile, NoneExists, mesh, materials,
                             pieces);
        benchmark::DoNotOptimize(mesh.positions.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void ObjBuffer(benchmark::State& state, const char* name)
{
    ReadObjBuffer(state, name, 0);
}

// The same read on one thread: what the parser does per byte, apart from the second core.
void ObjBufferOneThread(benchmark::State& state, const char* name)
{
    ReadObjBuffer(state, name, 1);
}

void TinyObjBuffer(benchmark::State& state, const char* name)
{
    const std::vector<char> bytes = Slurp(Input(name));
    if (bytes.empty())
        return state.SkipWithError("missing input; run scripts/bench");
    const std::string text(bytes.begin(), bytes.end());
    tinyobj::ObjReaderConfig config;
    config.triangulate = false;
    for (auto _ : state) {
        tinyobj::ObjReader reader;
        reader.ParseFromString(text, "", config);
        benchmark::DoNotOptimize(reader.GetAttrib().vertices.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// The whole file from disk into the arrays, as a model is opened: the same work
// tinyobjloader's ParseFromFile does.
void ObjFile(benchmark::State& state, const char* name)
{
    const std::string path = Input(name);
    const size_t size = Slurp(path).size();
    for (auto _ : state) {
        MeshModel mesh;
        std::vector<MaterialRecord> materials;
        ObjReadInfo info;
        benchmark::DoNotOptimize(ReadObjFile(path, "./", NoFile, NoneExists, mesh, materials, info));
        benchmark::DoNotOptimize(mesh.positions.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

// What opening a model costs in all: the read, generated normals (an OBJ file without
// normals), the checks that make it safe to draw, and trimming the arrays.
void ModelFile(benchmark::State& state, const char* name)
{
    const std::string path = Input(name);
    const size_t size = Slurp(path).size();
    for (auto _ : state) {
        MeshModel mesh;
        std::vector<MaterialRecord> materials;
        benchmark::DoNotOptimize(ReadModelFile(path, mesh, materials).read);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

void TinyObjFile(benchmark::State& state, const char* name)
{
    const std::string path = Input(name);
    const size_t size = Slurp(path).size();
    tinyobj::ObjReaderConfig config;
    config.triangulate = false;
    for (auto _ : state) {
        tinyobj::ObjReader reader;
        benchmark::DoNotOptimize(reader.ParseFromFile(path, config));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

void Mesh2Buffer(benchmark::State& state, const char* name)
{
    const std::vector<char> bytes = Slurp(Input(name));
    if (bytes.empty())
        return state.SkipWithError("missing input; run scripts/bench");
    for (auto _ : state) {
        MeshModel mesh;
        benchmark::DoNotOptimize(ParseMesh2(bytes.data(), bytes.data() + bytes.size(), mesh).readable);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// The PLY and STL readers on binary files made from the OBJ, in memory.
void PlyBuffer(benchmark::State& state, const char* objName)
{
    const std::vector<char> bytes = BinaryPlyOf(ReadObjInput(Input(objName)));
    if (bytes.size() < 100)
        return state.SkipWithError("missing input; run scripts/bench");
    for (auto _ : state) {
        MeshModel mesh;
        ParsePly(bytes.data(), bytes.data() + bytes.size(), mesh);
        benchmark::DoNotOptimize(mesh.positions.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// Welding included: the STL reader's vertices are its facets' corners made one.
void StlBuffer(benchmark::State& state, const char* objName)
{
    const std::vector<char> bytes = BinaryStlOf(ReadObjInput(Input(objName)));
    if (bytes.size() < 100)
        return state.SkipWithError("missing input; run scripts/bench");
    for (auto _ : state) {
        MeshModel mesh;
        ParseStl(bytes.data(), bytes.data() + bytes.size(), mesh);
        benchmark::DoNotOptimize(mesh.positions.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// A read model's polygons cut into triangles, as an open does once the model is checked: each
// of the teapot's quads has its positions read to see which of its two cuts it takes.
void CutTriangles(benchmark::State& state, const char* name)
{
    MeshModel mesh = ReadObjInput(Input(name));
    if (mesh.positionIndices.empty())
        return state.SkipWithError("missing input; run scripts/bench");
    PrepareForDraw(mesh, 0);
    for (auto _ : state) {
        const TriangleList list = BuildTriangleList(mesh);
        benchmark::DoNotOptimize(list.indices.data());
    }
}

}  // namespace

BENCHMARK_CAPTURE(PlyBuffer, bunny_4x3, "bunny-4x3.obj")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(StlBuffer, bunny_4x3, "bunny-4x3.obj")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ObjBuffer, bunny_4x3, "bunny-4x3.obj")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ObjBufferOneThread, bunny_4x3, "bunny-4x3.obj")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(TinyObjBuffer, bunny_4x3, "bunny-4x3.obj")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ObjBuffer, teapot_6x5, "teapot-6x5.obj")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ObjBufferOneThread, teapot_6x5, "teapot-6x5.obj")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(TinyObjBuffer, teapot_6x5, "teapot-6x5.obj")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ObjFile, bunny_4x3, "bunny-4x3.obj")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(TinyObjFile, bunny_4x3, "bunny-4x3.obj")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ObjFile, teapot_6x5, "teapot-6x5.obj")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(TinyObjFile, teapot_6x5, "teapot-6x5.obj")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(CutTriangles, teapot_6x5, "teapot-6x5.obj")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ModelFile, bunny_4x3, "bunny-4x3.obj")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ModelFile, bunny_4x3_offsets, "bunny-4x3-offsets.pov")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Mesh2Buffer, bunny_4x3_offsets, "bunny-4x3-offsets.pov")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Mesh2Buffer, bunny_4x3_poseray, "bunny-4x3-poseray.pov")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Mesh2Buffer, bunny_4x3_wings, "bunny-4x3-wings.pov")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
