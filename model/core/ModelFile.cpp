#include "model/core/ModelFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <new>

#include <sys/stat.h>

#include "model/core/AsciiReader_cls.h"
#include "model/core/MappedFile.h"
#include "model/core/Mesh2Reader.h"
#include "model/core/ObjReader.h"
#include "model/core/PlyReader.h"
#include "model/core/StlReader.h"

namespace {

std::string ExtensionOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot + 1 == path.size())
        return {};
    // A leading dot names a hidden file, not an extension.
    if (dot == 0 || (slash != std::string::npos && dot == slash + 1))
        return {};
    return path.substr(dot + 1);
}

bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ReadBytes(const std::string& path, std::vector<char>& bytes)
{
    AsciiReader_cls reader;
    return IsRegularFile(path) && reader.ReadWholeFile(path, bytes);
}

// The file's text is as large as the arrays read from it, or larger; what follows the parse
// (normals, draw checks, trimming) allocates more, so the text goes first.
void ReleaseBytes(std::vector<char>& bytes)
{
    std::vector<char>().swap(bytes);
}

// The line of the text [begin, at) ends on, counted from 1.
size_t LineAt(const char* begin, const char* at)
{
    return 1 + static_cast<size_t>(std::count(begin, at, '\n'));
}

size_t FileSize(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
}

}  // namespace

ModelKind ModelKindOfPath(const std::string& path)
{
    const std::string ext = ExtensionOf(path);
    if (ext == "obj" || ext == "OBJ")
        return ModelKind::Obj;
    if (ext == "pov" || ext == "POV")
        return ModelKind::Mesh2;
    if (ext == "ply" || ext == "PLY")
        return ModelKind::Ply;
    if (ext == "stl" || ext == "STL")
        return ModelKind::Stl;
    if (ext == "gltf" || ext == "glb" || ext == "GLTF" || ext == "GLB")
        return ModelKind::Gltf;
    return ModelKind::None;
}

ModelKind ModelKindOf(const std::string& path, std::string_view head)
{
    const ModelKind byName = ModelKindOfPath(path);
    if (byName != ModelKind::None)
        return byName;
    for (size_t at = head.find("mesh2"); at != std::string_view::npos; at = head.find("mesh2", at + 1)) {
        // A word of its own ("mymesh2" is a name), then "{" after any blanks.
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(head[at - 1])) || head[at - 1] == '_'))
            continue;
        size_t next = at + 5;
        while (next < head.size() && std::isspace(static_cast<unsigned char>(head[next])))
            ++next;
        if (next < head.size() && head[next] == '{')
            return ModelKind::Mesh2;
    }
    return ModelKind::None;
}

ModelKind ModelKindOfFile(const std::string& path)
{
    const ModelKind byName = ModelKindOfPath(path);
    if (byName != ModelKind::None)
        return byName;
    if (!IsRegularFile(path))
        return ModelKind::None;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return ModelKind::None;
    std::string head(64 * 1024, '\0');
    head.resize(std::fread(head.data(), 1, head.size(), file));
    std::fclose(file);
    return ModelKindOf(path, head);
}

ModelProblem ProblemOf(const ModelReadResult& result, const MeshModel& mesh)
{
    if (!result.read) {
        if (result.stopped)
            return ModelProblem::Stopped;
        if (result.kind == ModelKind::None)
            return ModelProblem::NotAModel;
        if (result.outOfMemory)
            return ModelProblem::OutOfMemory;
        return result.opened ? ModelProblem::Unreadable : ModelProblem::CannotOpen;
    }
    if (mesh.HasPointsOrLines())
        return ModelProblem::None;
    for (const CommandEntry& entry : CommandEntries(mesh.commands)) {
        if (entry.kind == CommandKind::Polygon && entry.corners >= 3)
            return ModelProblem::None;
    }
    return ModelProblem::NoFaces;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

namespace {

// Normals serve polygons alone: a file of nothing but points and lines is drawn unlit, and a
// point cloud of millions of points would hold as many normals for nothing.
bool NeedsNormals(const MeshModel& mesh)
{
    return !mesh.HasPointsOrLines() || mesh.PolygonCount() > 0;
}

ModelReadResult ReadModel(const std::string& path, MeshModel& mesh, std::vector<MaterialRecord>& materials,
                          const ReadProgress& progress)
{
    ModelReadResult result;
    mesh.Clear();
    materials.clear();
    const ModelKind kind = ModelKindOfFile(path);
    result.kind = kind;
    if (kind == ModelKind::None || !IsRegularFile(path))
        return result;
    const size_t size = FileSize(path);
    if (progress && !progress(0, size)) {
        result.stopped = true;
        return result;
    }
    if (kind == ModelKind::Obj) {
        // Read a block at a time, so the file's text never sits in memory beside the whole model.
        ObjReadInfo info;
        if (!ReadObjFile(path, FolderOf(path), ReadBytes, IsRegularFile, mesh, materials, info, kObjBlockBytes,
                         ObjFileAccess::Mapped, progress)) {
            mesh.Clear();
            materials.clear();
            result.stopped = info.stopped;
            return result;
        }
        result.opened = true;
        result.libraryStatement = info.libraryStatement;
        result.unknownMaterials = info.unknownMaterials;
        AddDefaultMaterial(materials);
        if (mesh.normals.empty() && NeedsNormals(mesh)) {
            // Generated normals follow the positions; normal indices in the faces named
            // normals the file never gave.
            mesh.normalIndices.clear();
            mesh.GenerateNormals();
            result.normalsGenerated = true;
        }
    } else {
        // mesh2, PLY, STL and glTF: parsed where the page cache holds it when the file can be mapped, else
        // copied in.
        MappedFile mapped;
        std::vector<char> bytes;
        const bool inPlace = mapped.Open(path);
        if (!inPlace && !ReadBytes(path, bytes))
            return result;
        result.opened = true;
        const char* text = inPlace ? mapped.begin() : bytes.data();
        const char* textEnd = inPlace ? mapped.end() : bytes.data() + bytes.size();
        // What the reader of the file's kind gives: whether it read the file, and where it met
        // what it cannot read.
        bool readable = false, stopped = false;
        const char* unreadableAt = nullptr;
        std::string declaredName;
        if (kind == ModelKind::Mesh2) {
            Mesh2Progress told;
            if (progress)
                told = [&](const char* readUpTo) { return progress(static_cast<uint64_t>(readUpTo - text), size); };
            const Mesh2ReadInfo info = ParseMesh2(text, textEnd, mesh, kFaceRunBytes, told);
            readable = info.readable;
            unreadableAt = info.unreadableAt;
            stopped = info.stopped;
            declaredName = info.declaredName;
        } else if (kind == ModelKind::Ply) {
            const PlyReadInfo info = ParsePly(text, textEnd, mesh);
            readable = info.readable;
            unreadableAt = info.unreadableAt;
            result.unknownHeaderLines = info.unknownHeaderLines;
            result.firstUnknownHeaderLine = info.firstUnknownHeaderLine;
        } else if (kind == ModelKind::Stl) {
            const StlReadInfo info = ParseStl(text, textEnd, mesh);
            readable = info.readable;
            unreadableAt = info.unreadableAt;
        } else {
            const GltfReadInfo info = ParseGltf(text, textEnd, path, mesh, materials);
            readable = info.readable;
            result.readerError = info.error;
            result.gltfLeftOut = info.leftOut;
            result.gltfUnreadExtensions = info.unreadExtensions;
            result.gltfNotJson = info.notJson;
            result.gltfJsonStopsAt = info.jsonStopsAt;
            result.normalsGenerated = info.normalsGenerated;
        }
        if (!readable || mapped.Changed()) {  // shortened under the reader: not the file
            if (unreadableAt && !mapped.Changed())
                result.unreadableLine = LineAt(text, unreadableAt);
            result.stopped = stopped;
            ReleaseBytes(bytes);
            mesh.Clear();
            materials.clear();
            return result;
        }
        ReleaseBytes(bytes);
        result.declaredName = declaredName;
        AddDefaultMaterial(materials);
        if (kind == ModelKind::Ply && mesh.normals.empty() && NeedsNormals(mesh)) {
            mesh.GenerateNormals();
            result.normalsGenerated = true;
        }
    }
    PrepareForDraw(mesh, materials.size(), &result.repairs);
    result.read = true;
    mesh.ShrinkToFit();
    if (progress)
        progress(size, size);
    return result;
}

}  // namespace

ModelReadResult ReadModelFile(const std::string& path, MeshModel& mesh, std::vector<MaterialRecord>& materials,
                              const ReadProgress& progress)
{
    try {
        return ReadModel(path, mesh, materials, progress);
    } catch (const std::bad_alloc&) {
        // A model too big for the memory left is a file that cannot be read, not the end of
        // the session and the shader texts in it.
        mesh.Clear();
        materials.clear();
        ModelReadResult result;
        result.opened = true;
        result.outOfMemory = true;
        return result;
    }
}
