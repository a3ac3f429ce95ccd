#pragma once
// What the readers share about reading a text in runs side by side: where the runs begin, and
// what reading one apart from the runs before it gave. The turns in which the runs are taken
// and put together are RunsInTurn's.

#include <cstddef>
#include <vector>

// What reading a run apart from the runs before it gave, for the calling thread to act on
// when the run's turn comes.
enum class RunOutcome {
    Kept,              // read whole: append what it read
    NeedsEarlierRuns,  // met what only the runs before it settle: read it again in sequence
    OutOfMemory,       // a helper ran out of memory: read it again where that is reported
};

// Where the runs after the first start when [begin, end) is cut into up to count runs of about
// the same size: at each cut, the first mark byte after the previous start's mark, and past
// bytes beyond it (1 to start after a line feed, 0 to start on a "<"). Fewer starts when the
// marks run out; a run is never empty.
std::vector<const char*> RunStarts(const char* begin, const char* end, size_t count, char mark, size_t past);
