#pragma once
// How an OBJ file's text reaches the runs that read it: a regular file is mapped and read in
// place; anything else is read into memory a block of whole lines at a time. Either way only
// a block of the text is held at a time, not the whole file beside the arrays it fills.

#include <string>

#include "model/core/ObjReader.h"
#include "model/core/ObjRuns.h"
#include "model/core/ReadProgress.h"

// Reads the text of the file at path into runs, in blocks (or, mapped, page stretches) of
// about blockBytes (at least 1), telling progress how far it has come after each run. False
// when the file cannot be opened or read, shrinks while it is read, or progress stops it:
// what runs then hold is not the file.
bool ReadObjText(const std::string& path, ObjFileAccess access, size_t blockBytes, ObjRuns& runs,
                 const ReadProgress& progress = {});
