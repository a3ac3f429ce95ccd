#pragma once
// Opening a model file beside the thread that waits for it: the file is read on a thread of its
// own while the waiting thread is told how far it has come and may cancel, and made ready to
// draw there too, so that the first frame only draws. No GL here: what the model in the view
// does with the result (its buffer objects) is left to it.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/core/MeshModel.h"
#include "model/core/ModelFile.h"
#include "model/core/MtlReader.h"
#include "model/core/ReadProgress.h"
#include "model/core/TriangleList.h"

// The part of making a model ready to draw that needs no GL, for any thread: what a corner
// sends, whether every attribute is reached through the position index, and for such a
// model its triangle list.
struct DrawArrays {
    DrawLayout layout;
    bool unified = false;
    TriangleList triangles;
};

// Checks mesh for drawing (PrepareForDraw) and makes its arrays.
DrawArrays PrepareArrays(MeshModel& mesh, size_t materialCount);

// The index list a triangle list is drawn from: the model's own position indices where they
// serve, else the list's.
const std::vector<int32_t>& TriangleIndicesOf(const MeshModel& mesh, const TriangleList& triangles);

class ModelOpening {
public:
    // Called on the opening thread every 15 ms or so while the file is read elsewhere, with the
    // bytes read so far and the whole of the open (Whole of the file's size; 0 before the read
    // has told the size); returning false cancels the read.
    using Wait = std::function<bool(uint64_t done, uint64_t whole)>;
    // How the file is read: ReadModelFile's contract, progress included.
    using Reader = std::function<ModelReadResult(const std::string& path, MeshModel& mesh,
                                                 std::vector<MaterialRecord>& materials, const ReadProgress& progress)>;

    // A test may read through a reader that holds the read back, to see the waits between.
    explicit ModelOpening(Reader read = ReadModelFile) : m_read(std::move(read)) {}

    // The whole of an open as the wait is told it: the file's bytes, and a quarter as much again
    // for making the model ready to draw (on the bunny tiled 18 times, about a fifth of the
    // open's time before its first frame). The caller tells the part after the read.
    static uint64_t Whole(uint64_t fileSize);

    // Reads the model file at path into the members below and, when it gives a model to draw,
    // prepares its arrays. With wait, on a thread of its own while wait is called here; without,
    // or when no thread can be had, here, with no progress told. Once for each opening.
    void Read(const std::string& path, const Wait& wait = {});
    // Why the file gave nothing to draw, or None.
    ModelProblem Problem() const { return ProblemOf(result, mesh); }

    // What the read gave, for the caller to take over; arrays are made only for a file that
    // gave a model to draw.
    MeshModel mesh;
    std::vector<MaterialRecord> records;
    ModelReadResult result;
    DrawArrays arrays;
    // The file's size as the read on the thread last told it; 0 from a read here.
    uint64_t fileSize = 0;

private:
    // False, with nothing read, when no thread can be had.
    bool ReadAside(const std::string& path, const Wait& wait);
    void PrepareIfDrawable();

    Reader m_read;
};
