#pragma once
// Reads the subset of Wavefront OBJ that Lumora draws, from a buffer: v, vt, vn, f (forms
// v, v/t, v//n, v/t/n), p and l (points and polylines, each with the material in force),
// mtllib and usemtl, over lines a backslash continues too. A text that starts with UTF-16's
// byte order mark is read as the same text in UTF-8, and so are the libraries it names. No GL,
// no window.

#include <functional>
#include <string>
#include <vector>

#include "model/core/MeshModel.h"
#include "model/core/MtlReader.h"
#include "model/core/ReadProgress.h"

// Reads a material library by its path into bytes; false when it cannot be read.
using ReadFileFn = std::function<bool(const std::string& path, std::vector<char>& bytes)>;

struct ObjReadInfo {
    bool libraryStatement = false;  // a mtllib line was met
    size_t unknownMaterials = 0;    // material switches naming no material of the libraries before them
    bool stopped = false;           // progress stopped the read
};

// Fills mesh (which must be empty) and appends to materials. directory is the OBJ file's
// folder ending in "/", where libraries are looked for. Indices are stored zero-based;
// relative (negative) ones are resolved against the elements read so far; index 0 and
// indices that name nothing are kept as invalid entries for the draw preparation to drop.
ObjReadInfo ParseObj(const char* begin, const char* end, const std::string& directory, const ReadFileFn& readFile,
                     const FileExistsFn& exists, MeshModel& mesh, std::vector<MaterialRecord>& materials);

// ParseObj with the file read in runs of whole lines side by side on pieceCount threads, the
// calling one included (ParseObj picks the count from the size and the cores). The result is
// the same for every count.
ObjReadInfo ParseObjInPieces(const char* begin, const char* end, const std::string& directory,
                             const ReadFileFn& readFile, const FileExistsFn& exists, MeshModel& mesh,
                             std::vector<MaterialRecord>& materials, size_t pieceCount);

// What ParseObj gives for the file at path. A regular file is mapped and read in place, its
// pages given back blockBytes at a time as they are read; anything else (or with Blocks) is
// read into memory in blocks of whole lines of blockBytes. Either way only a block of the text
// is held at a time, not the whole file beside the arrays it fills. progress hears how far the
// read has come. False when the file cannot be opened or read, shrinks while it is read, or
// progress stops the read (info.stopped); mesh then holds nothing worth keeping.
constexpr size_t kObjBlockBytes = size_t(4) << 20;
enum class ObjFileAccess { Mapped, Blocks };
bool ReadObjFile(const std::string& path, const std::string& directory, const ReadFileFn& readFile,
                 const FileExistsFn& exists, MeshModel& mesh, std::vector<MaterialRecord>& materials, ObjReadInfo& info,
                 size_t blockBytes = kObjBlockBytes, ObjFileAccess access = ObjFileAccess::Mapped,
                 const ReadProgress& progress = {});

// Appends one unnamed material (no map: it shows "Resource/White.png") when the list is
// empty, so every material switch has a material to name.
void AddDefaultMaterial(std::vector<MaterialRecord>& materials);

// The index of the first material named name, or 0 when none is (and then, with found, says
// so).
int32_t FindMaterial(const std::vector<MaterialRecord>& materials, const std::string& name, bool* found = nullptr);
