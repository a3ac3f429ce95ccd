// lumora-meshinfo FILE...: reads each model as Lumora would and prints for each file a line
// with the counts and the bounding box, then, indented, what Lumora's window says of the
// open: what was read and what was left out or mended; or why the file was not read. A file that cannot be read
// is an ordinary result; the exit status is non-zero only when no file was given.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

#include <wx/arrstr.h>

#include "model/core/ModelFile.h"
#include "model/core/ModelReport.h"

namespace {

// One line of text per line of a report, each indented under the file's line.
void PrintIndented(const wxString& text)
{
    for (const wxString& line : wxSplit(text, '\n', '\0'))
        std::printf("  %s\n", static_cast<const char*>(line.utf8_str()));
}

void PrintModel(const char* path)
{
    MeshModel mesh;
    std::vector<MaterialRecord> materials;
    const ModelReadResult result = ReadModelFile(path, mesh, materials);
    if (!result.read) {
        std::printf("%s: unreadable (%s)\n", path,
                    static_cast<const char*>(ModelProblemText(ProblemOf(result, mesh), result).utf8_str()));
        return;
    }
    std::map<size_t, size_t> polygons;  // by corner count
    for (const CommandEntry& entry : CommandEntries(mesh.commands)) {
        if (entry.kind == CommandKind::Polygon)
            ++polygons[entry.corners];
    }
    float lo[3], hi[3];
    std::fill(lo, lo + 3, std::numeric_limits<float>::infinity());
    std::fill(hi, hi + 3, -std::numeric_limits<float>::infinity());
    size_t nonFinite = 0;
    for (size_t v = 0; v < mesh.VertexCount(); ++v) {
        const float* p = &mesh.positions[3 * v];
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
            ++nonFinite;
            continue;
        }
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], p[a]);
            hi[a] = std::max(hi[a], p[a]);
        }
    }
    std::printf("%s: positions %zu, normals %zu%s, texcoords %zu, polygons", path, mesh.VertexCount(),
                mesh.NormalCount(), result.normalsGenerated ? " (generated)" : "", mesh.TexCoordCount());
    if (polygons.empty())
        std::printf(" 0");
    for (const auto& [corners, count] : polygons)
        std::printf(" %zu x %zu", count, corners);
    // Named only where the file has them, as the window's report does.
    if (mesh.PointCount() > 0)
        std::printf(", points %zu", mesh.PointCount());
    if (mesh.LineSegmentCount() > 0)
        std::printf(", line segments %zu", mesh.LineSegmentCount());
    std::printf(", materials %zu", materials.size());
    if (mesh.VertexCount() > nonFinite)
        std::printf(", bounds (%g %g %g)..(%g %g %g)", lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
    if (nonFinite)
        std::printf(", %zu positions not finite", nonFinite);
    if (!result.declaredName.empty())
        std::printf(", declared %s", result.declaredName.c_str());
    std::printf("\n");
    // What the program's window says about the same open: a file read with nothing in it to
    // draw is not opened there.
    const ModelProblem problem = ProblemOf(result, mesh);
    PrintIndented(problem == ModelProblem::None ? ModelReadText(result, mesh)
                                                : ModelNotOpenedText(wxString::FromUTF8(path), problem, result));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: lumora-meshinfo FILE...\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i)
        PrintModel(argv[i]);
    return 0;
}
