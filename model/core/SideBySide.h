#pragma once
// Work split into parts that run at once, one thread each: the passes over a whole model
// after it is read (normals, the checks before drawing), which would otherwise leave every
// core but one idle.

#include <cstddef>
#include <functional>

// Runs work(part) for every part in [0, parts): part 0 on the calling thread, the others on
// threads of their own, and returns when all are done. A part that no thread can be had for
// runs on the calling thread after its own. work must not throw.
void RunSideBySide(size_t parts, const std::function<void(size_t part)>& work);

// How many parts a pass over items elements is worth: one per core, but none smaller than
// minimumPerPart, as starting a thread costs more than a small part saves.
size_t PartsFor(size_t items, size_t minimumPerPart);
