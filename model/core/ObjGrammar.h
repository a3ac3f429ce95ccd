#pragma once
// The OBJ statements Lumora reads, one function a statement kind: v, vt, vn, f (corners v,
// v/t, v//n, v/t/n; an index left empty, as in "v//" or "v/t/", is absent), p and l (of whose
// references only the position is kept), mtllib and usemtl; comments, groups, objects and
// smoothing groups are passed over. A statement may go on over lines ended by a backslash.
// The geometry goes straight into a mesh. The library and material statements are only
// gathered, in file order: a material switch names a material by its place in the list that
// the libraries before it build, which a run read apart from the runs before it cannot know,
// so the caller acts on them once the geometry is read.

#include <string>
#include <vector>

#include "model/core/MeshModel.h"
#include "model/core/ParallelRuns.h"
#include "model/core/TextScan.h"

struct ObjStatement {
    bool library;      // mtllib; otherwise usemtl
    size_t command;    // usemtl: where its material index goes in the command list
    std::string text;  // the library names or the material name
};

// A statement goes on over a line end that a backslash stands right before ("\\" then a line
// feed, or a carriage return and a line feed): the lines are read joined, without the backslash
// and the line end. Whether the line feed at feed is one of those; nothing before text is
// looked at.
inline bool ObjLineContinues(const char* text, const char* feed)
{
    if (feed > text && feed[-1] == '\r')
        --feed;
    return feed > text && feed[-1] == '\\';
}

// The line feed (or end) that ends the statement whose line holds p: the first after p that
// does not continue it. Runs of lines are cut after these, so no statement is split.
inline const char* ObjStatementEnd(const char* text, const char* p, const char* end)
{
    p = ToLineFeed(p, end);
    while (p < end && ObjLineContinues(text, p))
        p = ToLineFeed(p + 1, end);
    return p;
}

// While a text is read, the material runs of its points and lines name the command-list entry
// where the index of the material in force goes (ObjStatement::command of the usemtl before
// them); MaterialRun::kNoMaterial before any usemtl; and kMaterialBeforeTheseLines before the
// first usemtl of lines read apart, whose material is that of the lines before them.
constexpr int32_t kMaterialBeforeTheseLines = -2;

// The command-list entry of the last usemtl among statements, or none where there is none.
int32_t SwitchInForce(const std::vector<ObjStatement>& statements, int32_t none);

// Reads the statements of [begin, end), whole statements, into mesh and statements. Indices are
// stored zero-based; relative (negative) ones count back from the elements read so far, which
// only a mesh that holds every element read before these lines knows (holdsWhatCameBefore).
// Without it, a relative index stops the read with NeedsEarlierRuns, leaving a part read that
// the caller drops. Otherwise the outcome is Kept.
RunOutcome ReadObjLines(const char* begin, const char* end, MeshModel& mesh, std::vector<ObjStatement>& statements,
                        bool holdsWhatCameBefore);
