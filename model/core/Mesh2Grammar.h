#pragma once
// The parts of a POV-Ray mesh2 declaration Lumora reads, one function a part: the header's
// offsets ("//normal_start_at", "//index_start_at"), the declaration's name, a list's head
// (its keyword and count), the vectors of vertex_vectors and normal_vectors, and the triples
// of face_indices, the pairs of uv_vectors and the triples of normal_indices and uv_indices.
// texture_list is passed over word by word while the next list is looked for.
// Vectors may be constant expressions; lists holding anything else (loops, identifiers,
// macros) are unreadable.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How many list elements [from, end) can hold at most: counts are trusted only this far.
size_t ElementsThatFit(const char* from, const char* end);

// The words of a mesh2 text, between blanks, line ends and "=", ",", "{", "}".
struct Mesh2Words {
    const char* begin;
    const char* p;
    const char* end;
    bool skipComments = false;  // the header's "//" words are read; after it they are comments

    // The next word, or an empty one at the end of the text.
    std::string_view Next();
    // Moves to the next word equal to word; false at the end of the text.
    bool Find(std::string_view word);
    // Moves past the next word that is one of a or b, and returns it; empty at the end.
    std::string_view FindEither(std::string_view a, std::string_view b);
    // A plain non-negative count; false for anything else (an identifier, an expression).
    bool Count(size_t& count);
    // Whether the word at offset is word.
    bool WordAt(int64_t offset, std::string_view word) const;
    // Moves to offset when the word there is word and lies ahead; true when it moved.
    bool JumpTo(int64_t offset, std::string_view word);
    // Steps over a list of count elements: in one jump where the header's offset points at
    // the word that follows the list, else element by element. True when it jumped.
    bool SkipListTo(int64_t offset, std::string_view nextWord, size_t count);
    // Steps over a list of count elements by their closing ">", or to the "}" that closes
    // a list holding fewer.
    void SkipList(size_t count);
};

// The header before "#declare": where it says normal_vectors and face_indices stand (-1
// where it does not say), then the declared name.
struct Mesh2Header {
    int64_t normalOffset = -1;
    int64_t faceOffset = -1;
    std::string declaredName;
};

// Reads the header and "#declare name", leaving words after the name with comments skipped
// from there on; false when the text declares nothing.
bool ReadMesh2Header(Mesh2Words& words, Mesh2Header& header);

// Moves past the next word keyword ("vertex_vectors", "face_indices") and reads the count
// after it; false when there is no such word or the count is not a plain number.
bool ReadListHead(Mesh2Words& words, std::string_view keyword, size_t& count);

// Parses up to count vectors "<x, y, z>" (or "<u, v>" with components 2) from [start, end)
// into out (room for components * count floats); only blanks and commas may stand between
// them. Returns how many were read; false in ok when the list holds anything else, such as
// expressions or identifiers. stop is where the reading ended: after the last vector read, or
// at what it could not read.
size_t ParseVectorList(const char* start, const char* end, size_t count, float* out, bool& ok, const char*& stop,
                       int components = 3);

// Reads one vector written as a constant expression: numbers, x, y and z, unary minus and
// plus, *, /, +, - and parentheses, and <a, b[, c]> whose components may be expressions too;
// a number stands for a vector of itself in every component, and vectors combine component by
// component, as in POV-Ray. Writes components floats to out and returns the position after
// the expression; null for anything else (identifiers, functions, a vector of another size).
const char* ParseVectorExpression(const char* p, const char* end, int components, float* out);

// From inside a list of a mesh2 (after its last element, before its closing "}"), moves past
// the word keyword where it heads one of the lists that follow in the same mesh2. False when
// the mesh2 closes (or the text ends) first: a list of a later mesh2 is not this one's. Blocks
// between (a texture, a modifier) are passed over whole, comments too.
bool FindLaterList(const char*& p, const char* end, std::string_view keyword);

// How a stretch of face triples ended.
enum class FacesEnd {
    Count,       // as many as counted were read
    Text,        // the list or the text ended first: those read are kept
    Unreadable,  // an element that is not three plain integers
    Handover,    // the next triple starts where a later run does
};

// Reads up to count triples "<a, b, c>" from p into out, stopping early at the end of the
// list or of the text, at an element that is not three plain integers, or where the next
// triple starts at handover. read says how many were read; p is left where reading stopped.
FacesEnd ReadTriples(const char*& p, const char* end, size_t count, const char* handover, std::vector<int32_t>& out,
                     size_t& read);
