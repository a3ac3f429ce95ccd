#pragma once
// Material runs as tests write and print them.

#include <ostream>
#include <vector>

#include "model/core/MeshModel.h"

using MaterialRuns = std::vector<MaterialRun>;

inline void PrintTo(const MaterialRun& run, std::ostream* out)
{
    *out << run.count << " of material " << run.material;
}
