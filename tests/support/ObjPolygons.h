#pragma once
// A shared OBJ model as the other formats' tests write it out: polygons only, as those formats
// have no material switches.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/core/ObjReader.h"

inline MeshModel ReadObjPolygons(const std::string& path)
{
    MeshModel mesh;
    std::vector<MaterialRecord> materials;
    ObjReadInfo info;
    EXPECT_TRUE(ReadObjFile(
        path, "./", [](const std::string&, std::vector<char>&) { return false; },
        [](const std::string&) { return false; }, mesh, materials, info));
    std::vector<int32_t> polygons;
    for (const CommandEntry& entry : CommandEntries(mesh.commands))
        if (entry.kind == CommandKind::Polygon)
            polygons.push_back(int32_t(entry.corners));
    mesh.commands = polygons;
    return mesh;
}
