#include "model/core/Mesh2Reader.h"

// ParseMesh2 in stages over the parts of the declaration (Mesh2Grammar); the vector lists go
// to workers and the face list is read in runs (Mesh2Runs).

#include <algorithm>

#include "model/core/BigPages.h"
#include "model/core/Mesh2Grammar.h"
#include "model/core/Mesh2Runs.h"

namespace {

// One read of a mesh2 text, stage by stage. The vector lists are parsed by workers while the
// stages go on; however the read ends, running out of memory included, the workers finish
// before the text and the arrays they use may go.
class Mesh2Read {
public:
    Mesh2Read(const char* begin, const char* end, MeshModel& mesh) : m_words{begin, begin, end}, m_mesh(mesh) {}
    ~Mesh2Read()
    {
        m_vertices.Wait();
        m_normals.Wait();
    }
    Mesh2Read(const Mesh2Read&) = delete;
    Mesh2Read& operator=(const Mesh2Read&) = delete;

    Mesh2ReadInfo info;

    bool ReadHeader();
    bool StartVertexList();
    void PassVertexList();
    bool ReadNormalList();
    bool ReadFaceList(size_t faceRunBytes, const Mesh2Progress& progress);
    bool FinishVertexList() { return Finish(m_vertices); }
    void StartNormalListPassedOver();
    bool FinishNormalList() { return Finish(m_normals); }
    bool ReadUvVectors();
    bool ReadLaterIndices();

private:
    // Waits for a list's worker; where it met what it cannot read, and nothing before in the
    // text was, that is where the user is sent.
    bool Finish(VectorListWorker& list)
    {
        const bool readable = list.Finish();
        if (!readable && (!info.unreadableAt || list.Stop() < info.unreadableAt))
            info.unreadableAt = list.Stop();
        return readable;
    }
    bool ReadIndexList(std::string_view keyword, std::vector<int32_t>& out);

    Mesh2Words m_words;
    MeshModel& m_mesh;
    Mesh2Header m_header;
    size_t m_vertexCount = 0;
    const char* m_vertexListStart = nullptr;
    bool m_jumpedToFaces = false;
    std::string_view m_list;                // the list keyword met after the vertex list
    const char* m_faceListStart = nullptr;  // after face_indices' count
    const char* m_faceListStop = nullptr;   // where its triples ended, once read whole
    VectorListWorker m_vertices, m_normals;
};

// Up to and with "#declare name"; false when the text declares nothing.
bool Mesh2Read::ReadHeader()
{
    if (!ReadMesh2Header(m_words, m_header))
        return false;
    info.declaredName = m_header.declaredName;
    return true;
}

// vertex_vectors: its count, and its vectors handed to a worker.
bool Mesh2Read::StartVertexList()
{
    if (!m_words.Find("vertex_vectors"))
        return false;
    if (!m_words.Count(m_vertexCount)) {
        info.unreadableAt = m_words.p;
        return false;
    }
    m_vertexListStart = m_words.p;
    m_vertices.Start(m_words.p, m_words.end, m_vertexCount, m_mesh.positions);
    return true;
}

// Past the vertex list to the next list this reader reads. A header that places the faces but
// no normal list lets the reader jump straight to the faces; whether it passed over a normal
// list after all is checked once the vertex worker knows where its list ends.
void Mesh2Read::PassVertexList()
{
    m_jumpedToFaces = m_header.normalOffset < 0 && m_words.JumpTo(m_header.faceOffset, "face_indices");
    info.offsetsUsed = m_jumpedToFaces || m_words.SkipListTo(m_header.normalOffset, "normal_vectors", m_vertexCount);
    m_list = m_words.FindEither("normal_vectors", "face_indices");
}

// normal_vectors, where it comes next: its count, its vectors handed to a worker, and the way
// past them to face_indices. False when its count is not a plain number.
bool Mesh2Read::ReadNormalList()
{
    if (m_list != "normal_vectors")
        return true;
    size_t normalCount = 0;
    if (!m_words.Count(normalCount)) {
        info.unreadableAt = m_words.p;
        return false;
    }
    m_normals.Start(m_words.p, m_words.end, normalCount, m_mesh.normals);
    if (m_words.SkipListTo(m_header.faceOffset, "face_indices", normalCount))
        info.offsetsUsed = true;
    m_list = m_words.Find("face_indices") ? std::string_view("face_indices") : std::string_view();
    return true;
}

// face_indices, where it comes next: its count and its triples, read in runs of about
// faceRunBytes. False when the count or a triple within it is unreadable.
bool Mesh2Read::ReadFaceList(size_t faceRunBytes, const Mesh2Progress& progress)
{
    if (m_list != "face_indices")
        return true;
    size_t faceCount = 0;
    if (!m_words.Count(faceCount)) {
        info.unreadableAt = m_words.p;
        return false;
    }
    const char* const p = m_words.p;
    const char* const end = m_words.end;
    m_faceListStart = p;
    // The array before the runs are planned: where memory runs out, it runs out here, before
    // a scan of the text.
    ReserveLarge(m_mesh.positionIndices, 3 * std::min(faceCount, ElementsThatFit(p, end)));
    const FaceListEnd faces = ReadMesh2Faces(p, end, faceCount, FaceRunStarts(p, end, faceRunBytes),
                                             HelpersBeside(m_vertices, m_normals), m_mesh, progress);
    info.unreadableAt = faces.unreadableAt;
    info.stopped = faces.stopped;
    m_faceListStop = faces.stop;
    return faces.readable && !faces.stopped;
}

// After a jump to the faces: a normal list between the vertex list's end and the faces, which
// the header denied, is read all the same.
void Mesh2Read::StartNormalListPassedOver()
{
    if (!m_jumpedToFaces)
        return;
    const char* const begin = m_words.begin;
    Mesh2Words passed{begin, std::max(m_vertices.Stop(), m_vertexListStart), begin + m_header.faceOffset, true};
    size_t normalCount = 0;
    if (passed.Find("normal_vectors") && passed.Count(normalCount))
        m_normals.Start(passed.p, m_words.end, normalCount, m_mesh.normals);
}

// uv_vectors, which stands between the vector lists and face_indices: the texture
// coordinates. Read here, once the workers know where their lists end.
bool Mesh2Read::ReadUvVectors()
{
    if (!m_faceListStart)
        return true;
    const char* from = std::max(m_vertexListStart, m_vertices.Stop());
    if (m_normals.Stop())
        from = std::max(from, m_normals.Stop());
    Mesh2Words words{m_words.begin, from, m_faceListStart, true};
    size_t count = 0;
    if (!words.Find("uv_vectors"))
        return true;
    if (!words.Count(count)) {
        info.unreadableAt = words.p;
        return false;
    }
    count = std::min(count, ElementsThatFit(words.p, m_words.end));
    m_mesh.texCoords.resize(2 * count);
    bool ok = true;
    const char* stop = nullptr;
    const size_t read = ParseVectorList(words.p, m_words.end, count, m_mesh.texCoords.data(), ok, stop, 2);
    m_mesh.texCoords.resize(2 * read);
    if (!ok)
        info.unreadableAt = stop;
    return ok;
}

// normal_indices and uv_indices after face_indices, in the same mesh2: each corner's own
// normal and texture coordinates. Without them the face indices serve, as in POV-Ray; with no
// vectors to name they are left out, and the model draws as it did without them.
bool Mesh2Read::ReadLaterIndices()
{
    if (!m_faceListStop)
        return true;
    return (m_mesh.normals.empty() || ReadIndexList("normal_indices", m_mesh.normalIndices)) &&
           (m_mesh.texCoords.empty() || ReadIndexList("uv_indices", m_mesh.texCoordIndices));
}

bool Mesh2Read::ReadIndexList(std::string_view keyword, std::vector<int32_t>& out)
{
    const char* p = m_faceListStop;
    if (!FindLaterList(p, m_words.end, keyword))
        return true;
    Mesh2Words words{m_words.begin, p, m_words.end};
    size_t count = 0;
    if (!words.Count(count)) {
        info.unreadableAt = words.p;
        return false;
    }
    p = words.p;
    count = std::min(count, ElementsThatFit(p, m_words.end));
    ReserveLarge(out, 3 * count);
    size_t read = 0;
    if (ReadTriples(p, m_words.end, count, nullptr, out, read) == FacesEnd::Unreadable) {
        info.unreadableAt = p;
        out.clear();
        return false;
    }
    // One index a corner, as the faces have: the corners of a shorter list name nothing, and
    // the checks before drawing mend them.
    out.resize(m_mesh.positionIndices.size(), -1);
    return true;
}

}  // namespace

Mesh2ReadInfo ParseMesh2(const char* begin, const char* end, MeshModel& mesh, size_t faceRunBytes,
                         const Mesh2Progress& progress)
{
    Mesh2Read read(begin, end, mesh);
    if (!read.ReadHeader() || !read.StartVertexList())
        return read.info;
    read.PassVertexList();
    const bool listsOk = read.ReadNormalList() && read.ReadFaceList(faceRunBytes, progress);
    const bool verticesOk = read.FinishVertexList();
    if (verticesOk)
        read.StartNormalListPassedOver();
    const bool normalsOk = read.FinishNormalList();
    read.info.readable = listsOk && verticesOk && normalsOk && read.ReadUvVectors() && read.ReadLaterIndices();
    return read.info;
}
