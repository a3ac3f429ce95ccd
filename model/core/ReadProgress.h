#pragma once
// How far the read of a model file has come, for a user waiting on a big one.

#include <cstdint>
#include <functional>

// Called on the reading thread now and then with the bytes of the file read so far (never
// fewer than at the call before) and the file's size; returning false stops the read, which
// then gives nothing. An empty function costs a test per run of the text.
using ReadProgress = std::function<bool(uint64_t read, uint64_t size)>;
