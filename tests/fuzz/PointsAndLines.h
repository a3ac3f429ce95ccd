#pragma once
// What the checks before drawing promise of a model's points and line segments, for the fuzz
// targets to hold every reader to.

#include <cstddef>

#include "model/core/MeshModel.h"

// Every point and segment end names a vertex, and the runs cover them exactly, each naming a
// material of the count given or none.
inline bool PointsAndLinesDrawable(const MeshModel& mesh, size_t materials)
{
    const auto covered = [materials](const std::vector<MaterialRun>& runs, size_t elements) {
        size_t count = 0;
        for (const MaterialRun& run : runs) {
            if (run.count == 0 ||
                (run.material != MaterialRun::kNoMaterial && (run.material < 0 || size_t(run.material) >= materials)))
                return false;
            count += run.count;
        }
        return count == elements;
    };
    for (const std::vector<int32_t>* indices : {&mesh.points, &mesh.lineSegments})
        for (int32_t p : *indices)
            if (p < 0 || size_t(p) >= mesh.VertexCount())
                return false;
    return mesh.lineSegments.size() % 2 == 0 && covered(mesh.pointMaterials, mesh.PointCount()) &&
           covered(mesh.lineMaterials, mesh.LineSegmentCount());
}
