#include "model/core/ObjReader.h"

// The entry points, each a few stages: the text goes to the runs (ObjRuns; from a file by
// ObjFileText), whose lines the grammar reads (ObjGrammar); the library and material
// statements it gathered are acted on here, last.

#include <algorithm>
#include <climits>

#include "model/core/ObjFileText.h"
#include "model/core/ObjRuns.h"
#include "model/core/TextScan.h"

namespace {

// A library saved as UTF-16 is read as the same text in UTF-8, as its model is.
void ParseLibrary(const std::vector<char>& bytes, const std::string& directory, const FileExistsFn& exists,
                  std::vector<MaterialRecord>& materials)
{
    std::string decoded;
    if (Utf16AsUtf8(bytes.data(), bytes.data() + bytes.size(), decoded))
        ParseMtl(decoded.data(), decoded.data() + decoded.size(), directory, exists, materials);
    else
        ParseMtl(bytes.data(), bytes.data() + bytes.size(), directory, exists, materials);
}

// The library line may name one file with blanks in its name, or several files. A name ends
// only at a blank: any other byte, a carriage return included, belongs to it.
void ReadLibraries(const std::string& names, const std::string& directory, const ReadFileFn& readFile,
                   const FileExistsFn& exists, std::vector<MaterialRecord>& materials)
{
    std::vector<char> bytes;
    if (names.empty())
        return;
    if (readFile(directory + names, bytes)) {
        ParseLibrary(bytes, directory, exists, materials);
        return;
    }
    const char* p = names.data();
    const char* stop = p + names.size();
    while (p < stop) {
        p = SkipBlanks(p, stop);
        const char* name = p;
        p = std::find_if(p, stop, IsBlank);
        if (p > name && readFile(directory + std::string(name, p), bytes))
            ParseLibrary(bytes, directory, exists, materials);
    }
}

// Acts on the library and material statements, in file order, once the geometry is read:
// each material switch gets the index its name has in the list the libraries before it built,
// and the points and lines after it the same.
ObjReadInfo ResolveStatements(const std::vector<ObjStatement>& statements, const std::string& directory,
                              const ReadFileFn& readFile, const FileExistsFn& exists, MeshModel& mesh,
                              std::vector<MaterialRecord>& materials)
{
    ObjReadInfo info;
    // Each switch's entry in the list, in order, and the material its points and lines take.
    std::vector<std::pair<size_t, int32_t>> switches;
    for (const ObjStatement& statement : statements) {
        if (statement.library) {
            info.libraryStatement = true;
            ReadLibraries(statement.text, directory, readFile, exists, materials);
        } else {
            // A name no library defined draws with the first material, as always; the user is
            // told how many did. Its points and lines, whose material gives only a colour,
            // take none.
            bool found = false;
            mesh.commands[statement.command] = FindMaterial(materials, statement.text, &found);
            info.unknownMaterials += !found;
            switches.emplace_back(statement.command,
                                  found ? mesh.commands[statement.command] : MaterialRun::kNoMaterial);
        }
    }
    // The switches' materials are known now: the runs of points and lines take them.
    for (std::vector<MaterialRun>* runs : {&mesh.pointMaterials, &mesh.lineMaterials}) {
        std::vector<MaterialRun> named;
        for (const MaterialRun& run : *runs) {
            const auto at = std::lower_bound(switches.begin(), switches.end(),
                                             std::pair<size_t, int32_t>(size_t(std::max(run.material, 0)), INT32_MIN));
            const bool switched = run.material >= 0 && at != switches.end() && at->first == size_t(run.material);
            AddToRuns(named, switched ? at->second : MaterialRun::kNoMaterial, run.count);
        }
        runs->swap(named);
    }
    return info;
}

}  // namespace

void AddDefaultMaterial(std::vector<MaterialRecord>& materials)
{
    if (materials.empty())
        materials.emplace_back();
}

int32_t FindMaterial(const std::vector<MaterialRecord>& materials, const std::string& name, bool* found)
{
    for (size_t i = 0; i < materials.size(); ++i) {
        if (materials[i].name == name) {
            if (found)
                *found = true;
            return static_cast<int32_t>(i);
        }
    }
    if (found)
        *found = false;
    return 0;
}

ObjReadInfo ParseObj(const char* begin, const char* end, const std::string& directory, const ReadFileFn& readFile,
                     const FileExistsFn& exists, MeshModel& mesh, std::vector<MaterialRecord>& materials)
{
    return ParseObjInPieces(begin, end, directory, readFile, exists, mesh, materials,
                            ObjThreadsFor(static_cast<size_t>(end - begin)));
}

ObjReadInfo ParseObjInPieces(const char* begin, const char* end, const std::string& directory,
                             const ReadFileFn& readFile, const FileExistsFn& exists, MeshModel& mesh,
                             std::vector<MaterialRecord>& materials, size_t pieceCount)
{
    std::string decoded;
    if (Utf16AsUtf8(begin, end, decoded)) {
        begin = decoded.data();
        end = begin + decoded.size();
    }
    ObjRuns runs(mesh);
    runs.ReserveFor(static_cast<size_t>(end - begin));
    runs.Read(begin, end, pieceCount);
    return ResolveStatements(runs.Statements(), directory, readFile, exists, mesh, materials);
}

bool ReadObjFile(const std::string& path, const std::string& directory, const ReadFileFn& readFile,
                 const FileExistsFn& exists, MeshModel& mesh, std::vector<MaterialRecord>& materials, ObjReadInfo& info,
                 size_t blockBytes, ObjFileAccess access, const ReadProgress& progress)
{
    ObjRuns runs(mesh);
    if (!ReadObjText(path, access, std::max<size_t>(blockBytes, 1), runs, progress)) {
        mesh.Clear();
        info.stopped = runs.Stopped();
        return false;
    }
    info = ResolveStatements(runs.Statements(), directory, readFile, exists, mesh, materials);
    return true;
}
