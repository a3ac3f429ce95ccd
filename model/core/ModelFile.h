#pragma once
// Reading a model file whole into a MeshModel and its material records, chosen by the
// file's extension, with no GL and no window: what the view's LoadModel and
// lumora-meshinfo share.

#include <string>
#include <string_view>
#include <vector>

#include "model/core/GltfReader.h"
#include "model/core/MeshModel.h"
#include "model/core/MtlReader.h"
#include "model/core/ReadProgress.h"

enum class ModelKind { None, Obj, Mesh2, Ply, Stl, Gltf };

// "obj" or "OBJ", "pov" or "POV", "ply" or "PLY", "stl" or "STL" and "gltf", "glb", "GLTF" or
// "GLB", exactly; anything else (such as "Obj") is no model.
ModelKind ModelKindOfPath(const std::string& path);
// The kind by the extension where it names one, else by the text: a file that declares a
// mesh2 (the word "mesh2" followed by "{") is one, whatever its name (exported POV-Ray meshes
// are usually ".inc" files). head is the start of the file; the declaration is looked for
// there only.
ModelKind ModelKindOf(const std::string& path, std::string_view head);
// ModelKindOf with the first 64 KB of the file; None when it cannot be read.
ModelKind ModelKindOfFile(const std::string& path);

struct ModelReadResult {
    ModelKind kind = ModelKind::None;
    bool read = false;    // the file was opened and understood
    bool opened = false;  // the file could be opened at all
    bool libraryStatement = false;
    std::string declaredName;  // mesh2
    bool normalsGenerated = false;
    DrawRepairs repairs;          // what was dropped or mended to make the model safe to draw
    size_t unknownMaterials = 0;  // material switches naming materials no library defines
    size_t unreadableLine =
        0;  // mesh2, PLY, ASCII STL: the line of the first list element or value that is not a plain number
    bool outOfMemory = false;  // too big for the memory left: not read, and nothing kept
    bool stopped = false;      // progress stopped the read: nothing kept
    std::string readerError;   // glTF: why the file could not be read, in tinygltf's or Lumora's words
    GltfLeftOut gltfLeftOut;   // glTF: what the file holds that is not drawn
    // glTF refused: the extensions it requires that Lumora does not read, or JSON whose parse
    // stops at a byte of the file.
    std::vector<std::string> gltfUnreadExtensions;
    bool gltfNotJson = false;
    size_t gltfJsonStopsAt = 0;
    // PLY: header lines that start with no keyword, passed over; the first one's line.
    size_t unknownHeaderLines = 0, firstUnknownHeaderLine = 0;
};

// Reads the file at path. An OBJ gets generated normals when it has none (but not when it
// holds only points and lines, which are drawn unlit), and at least one material; a mesh2
// file exactly one. A polygon, point or line that names positions outside the array is
// dropped; a polygon whose normal or texture indices name nothing is mended (PrepareForDraw).
// progress hears how far the read has come, from 0 to the file's size at the end of a read
// that succeeds, and may stop it. On failure, running out of memory included, the mesh and
// materials are left empty.
ModelReadResult ReadModelFile(const std::string& path, MeshModel& mesh, std::vector<MaterialRecord>& materials,
                              const ReadProgress& progress = {});

// Why a file gave no model to draw, for the user.
enum class ModelProblem { None, NotAModel, CannotOpen, OutOfMemory, Unreadable, NoFaces, Stopped };
// NoFaces: read, but nothing in it can be drawn (a text file named ".obj", a list of vertices
// that no face, point or line uses).
ModelProblem ProblemOf(const ModelReadResult& result, const MeshModel& mesh);

// The folder of path, ending in "/" ("./" for a bare file name).
std::string FolderOf(const std::string& path);
