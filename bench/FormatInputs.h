#pragma once
// Benchmark inputs in the binary formats, made from an OBJ input with Lumora's OBJ reader, so
// that no binary input is kept anywhere: the PLY and STL files scanners and printers write.

#include <string>
#include <vector>

#include "model/core/MeshModel.h"

// The OBJ file's positions and polygons (its material switches dropped); empty when it cannot
// be read.
MeshModel ReadObjInput(const std::string& path);
// Little-endian binary PLY: float positions, each face a uchar count and int indices.
std::vector<char> BinaryPlyOf(const MeshModel& mesh);
// Binary STL: each polygon fanned into triangles with zero normals, as many writers leave them.
std::vector<char> BinaryStlOf(const MeshModel& mesh);
