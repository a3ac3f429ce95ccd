/*
 * Reads a model file through the held reader, either on a thread of its own while the caller's
 * wait is polled about every 15 ms, or on the calling thread. Read tries ReadAside first when a
 * wait is given, and both paths end in PrepareIfDrawable, so arrays are filled only when the
 * result has no problem. The two threads share the progress counters and a cancel flag through
 * atomics, and a done flag under a mutex.
 */
#include "model/core/ModelOpening.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

DrawArrays PrepareArrays(MeshModel& mesh, size_t materialCount)
{
    DrawArrays arrays;
    arrays.layout = PrepareForDraw(mesh, materialCount);
    const auto sameAsPositions = [&mesh](const std::vector<int32_t>& indices) {
        return indices.empty() || indices == mesh.positionIndices;
    };
    // Unified only when normals, and texture coordinates that come with normals, are empty or use
    // exactly the position indices; only then is a triangle list built.
    arrays.unified = (!arrays.layout.normals || sameAsPositions(mesh.normalIndices)) &&
                     (!arrays.layout.normals || !arrays.layout.texCoords || sameAsPositions(mesh.texCoordIndices));
    if (arrays.unified)
        arrays.triangles = BuildTriangleList(mesh);
    return arrays;
}

const std::vector<int32_t>& TriangleIndicesOf(const MeshModel& mesh, const TriangleList& triangles)
{
    return triangles.positionIndicesServe ? mesh.positionIndices : triangles.indices;
}

uint64_t ModelOpening::Whole(uint64_t fileSize)
{
    // A quarter more for making the model ready to draw: a 1000-byte file gives a whole of 1250.
    return fileSize + fileSize / 4;
}

void ModelOpening::Read(const std::string& path, const Wait& wait)
{
    if (!wait || !ReadAside(path, wait)) {
        result = m_read(path, mesh, records, {});
        PrepareIfDrawable();
    }
}

// Made ready for drawing where it was read, so that the first frame only draws.
void ModelOpening::PrepareIfDrawable()
{
    if (Problem() == ModelProblem::None)
        arrays = PrepareArrays(mesh, records.size());
}

// Waits of at most a frame's time, which end as soon as the read does.
bool ModelOpening::ReadAside(const std::string& path, const Wait& wait)
{
    std::atomic<uint64_t> read{0}, size{0};
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread reader;
    try {
        reader = std::thread([&] {
            result = m_read(path, mesh, records, [&](uint64_t r, uint64_t s) {
                read.store(r, std::memory_order_relaxed);
                size.store(s, std::memory_order_relaxed);
                return !cancelled.load(std::memory_order_relaxed);
            });
            PrepareIfDrawable();
            const std::lock_guard<std::mutex> lock(mutex);
            done = true;
            ended.notify_one();
        });
    } catch (const std::system_error&) {
        return false;
    }
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (ended.wait_for(lock, std::chrono::milliseconds(15), [&] { return done; }))
                break;
        }
        // A false from wait only raises the flag; the reader sees it at its next progress call,
        // and the loop goes on until the thread ends.
        if (!wait(read.load(std::memory_order_relaxed), Whole(size.load(std::memory_order_relaxed))))
            cancelled.store(true, std::memory_order_relaxed);
    }
    reader.join();
    fileSize = size.load(std::memory_order_relaxed);
    return true;
}
