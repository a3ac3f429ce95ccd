#include "model/gl/PovObjectMesh_cls.h"

#include <cassert>

#include "model/core/ModelOpening.h"
#include "render/core/GLEntryPointTable.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

namespace {

constexpr GLfloat kPointSize = 2.0f;

}  // namespace

PovObjectMesh_cls::PovObjectMesh_cls()
{
    m_mesh.materials = this;
}

ModelProblem PovObjectMesh_cls::LoadModel(const wxString& path, const ReadWait& wait)
{
    if (path == m_fileName)
        return ModelProblem::None;
    // Read beside the model shown, which stays if this one cannot be drawn.
    ModelOpening opening;
    opening.Read(std::string(path.fn_str()), wait);
    ModelReadResult& result = m_lastRead;
    result = std::move(opening.result);
    const ModelProblem problem = ProblemOf(result, opening.mesh);
    if (problem != ModelProblem::None)
        return problem;

    // The buffer objects are made while the model shown still stands: a cancel keeps it.
    // Before the view's first frame there are no GL entry points yet; that frame makes them.
    DrawArrays& arrays = opening.arrays;
    const uint64_t fileSize = opening.fileSize;
    GLuint buffers[4] = {};
    const bool uploads = arrays.unified && g_gl.glGenBuffersARB;
    if (uploads) {
        uint64_t uploaded = 0;
        const auto goOn = [&] {
            uploaded += fileSize / 16;
            return !wait || wait(fileSize + uploaded, ModelOpening::Whole(fileSize));
        };
        if (!UploadBuffers(opening.mesh, TriangleIndicesOf(opening.mesh, arrays.triangles), buffers, goOn)) {
            result.read = false;
            result.stopped = true;
            return ModelProblem::Stopped;
        }
    }
    m_shownRead = result;
    Adopt(path, opening.mesh, opening.records, result);
    TakeArrays(arrays);
    std::copy(std::begin(buffers), std::end(buffers), std::begin(m_buffers));
    DropBufferedIndices();
    m_prepared = uploads || !arrays.unified;
    return ModelProblem::None;
}

void PovObjectMesh_cls::Adopt(const wxString& path, MeshModel& mesh, std::vector<MaterialRecord>& records,
                              const ModelReadResult& result)
{
    Clear();
    mesh.materials = this;
    m_mesh = std::move(mesh);
    m_materials.reserve(records.size());
    for (MaterialRecord& record : records)
        m_materials.emplace_back(std::move(record));
    m_libraryDirectory = wxString(FolderOf(std::string(path.fn_str())).c_str(), *wxConvFileName);
    m_libraryRead = result.libraryStatement;
    m_declaredName = wxString(result.declaredName.c_str(), wxConvLibc);
    m_fileName = path;
    m_prepared = false;
    m_smoothNormals = result.normalsGenerated;
}

bool PovObjectMesh_cls::NormalsChoosable() const
{
    return HasModel() && (m_shownRead.normalsGenerated || m_shownRead.kind == ModelKind::Stl);
}

void PovObjectMesh_cls::SetSmoothNormals(bool smooth)
{
    if (!NormalsChoosable() || smooth == m_smoothNormals)
        return;
    std::swap(m_mesh.normals, m_otherNormals);
    std::swap(m_mesh.normalIndices, m_otherNormalIndices);
    if (m_mesh.normals.empty()) {  // asked for the first time
        m_mesh.normalIndices.clear();
        if (smooth)
            m_mesh.GenerateNormals();
        else
            m_mesh.GenerateFacetNormals();
    }
    m_smoothNormals = smooth;
    GeometryChanged();
}

void PovObjectMesh_cls::ApplyMaterial(int32_t index)
{
    if (index >= 0 && static_cast<size_t>(index) < m_materials.size())
        m_materials[index].Apply(m_applyColours);
}

void PovObjectMesh_cls::Clear()
{
    const bool held = HasModel();
    m_materials.clear();
    DeleteBuffers();
    m_mesh.Clear();
    std::vector<float>().swap(m_otherNormals);
    std::vector<int32_t>().swap(m_otherNormalIndices);
    m_triangles = TriangleList{};
    m_fileName.clear();
    m_prepared = false;
    m_released = m_released || held;
}

bool PovObjectMesh_cls::TakeReleased()
{
    return std::exchange(m_released, false);
}

void PovObjectMesh_cls::GeometryChanged()
{
    DeleteBuffers();
    m_prepared = false;
}

void PovObjectMesh_cls::EmitCorner(size_t c) const
{
    const MeshModel& mesh = m_mesh;
    if (m_layout.normals) {
        if (m_layout.texCoords)
            glTexCoord2fv(&mesh.texCoords[2 * size_t(mesh.TexCoordIndex(c))]);
        glNormal3fv(&mesh.normals[3 * size_t(mesh.NormalIndex(c))]);
    }
    glVertex3fv(&mesh.positions[3 * size_t(mesh.positionIndices[c])]);
}

// Every corner on its own, as separate normal or texture-coordinate indices must be sent; one
// glBegin per material run, as a texture cannot be bound between glBegin and glEnd.
void PovObjectMesh_cls::EmitCorners()
{
    m_unnamedMaterial.Apply(m_applyColours);
    bool open = false;
    PolygonCutter cutter;
    for (const CommandEntry& entry : CommandEntries(m_mesh.commands)) {
        if (entry.kind == CommandKind::MaterialSwitch) {
            if (open)
                glEnd();
            open = false;
            ApplyMaterial(entry.material);
            continue;
        }
        if (!open && entry.corners >= 3) {
            glBegin(GL_TRIANGLES);
            open = true;
        }
        cutter.Cut(m_mesh, entry.first, entry.corners);
        for (size_t t = 0; t < cutter.Count(); ++t) {
            for (uint32_t corner : cutter.Triangle(t))
                EmitCorner(entry.first + corner);
        }
    }
    if (open)
        glEnd();
}

const std::vector<int32_t>& PovObjectMesh_cls::TriangleIndices() const
{
    return TriangleIndicesOf(m_mesh, m_triangles);
}

bool PovObjectMesh_cls::UploadBuffers(const MeshModel& mesh, const std::vector<int32_t>& triangles,
                                      GLuint (&buffers)[4], const std::function<bool()>& goOn)
{
    if (!g_gl.glGenBuffersARB)
        return true;
    bool outOfMemory = false;
    const auto upload = [&outOfMemory](GLuint buffer, GLenum target, const auto& array) {
        // Errors from before are not the upload's; a bound, as a lost context reports one for
        // ever.
        for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
        }
        g_gl.glBindBufferARB(target, buffer);
        g_gl.glBufferDataARB(target, GLsizeiptrARB(array.size() * sizeof(array[0])), array.data(), GL_STATIC_DRAW_ARB);
        g_gl.glBindBufferARB(target, 0);
        for (int i = 0; i < 16; ++i) {
            const GLenum error = glGetError();
            if (error == GL_NO_ERROR)
                break;
            outOfMemory = outOfMemory || error == GL_OUT_OF_MEMORY;
        }
    };
    const auto drop = [&buffers] {
        g_gl.glDeleteBuffersARB(4, buffers);
        std::fill(std::begin(buffers), std::end(buffers), 0);
    };
    bool goesOn = true;
    const auto next = [&] {
        goesOn = goesOn && (!goOn || goOn());
        return goesOn;
    };
    g_gl.glGenBuffersARB(4, buffers);
    upload(buffers[0], GL_ARRAY_BUFFER_ARB, mesh.positions);
    if (next())
        upload(buffers[1], GL_ARRAY_BUFFER_ARB, mesh.normals);
    if (next())
        upload(buffers[2], GL_ARRAY_BUFFER_ARB, mesh.texCoords);
    if (next())
        upload(buffers[3], GL_ELEMENT_ARRAY_BUFFER_ARB, triangles);
    next();
    // A buffer the driver had no memory for holds nothing to draw: a model that big is drawn
    // from the arrays instead.
    if (!goesOn || outOfMemory)
        drop();
    return goesOn;
}

void PovObjectMesh_cls::DeleteBuffers()
{
    if (m_buffers[0] != 0 && g_gl.glDeleteBuffersARB)
        g_gl.glDeleteBuffersARB(4, m_buffers);
    std::fill(std::begin(m_buffers), std::end(m_buffers), 0);
}

// With buffer objects the pointers are offsets into them; without, the arrays themselves.
void PovObjectMesh_cls::SetClientArrays(bool on) const
{
    if (!on) {
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        if (m_buffers[0] != 0) {
            g_gl.glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
            g_gl.glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
        }
        return;
    }
    const bool buffers = m_buffers[0] != 0;
    const auto source = [&](int buffer, const float* array) -> const void* {
        if (buffers)
            g_gl.glBindBufferARB(GL_ARRAY_BUFFER_ARB, m_buffers[buffer]);
        return buffers ? nullptr : array;
    };
    // Sent as the per-corner path sends them: texture coordinates only together with normals.
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, source(0, m_mesh.positions.data()));
    if (m_layout.normals) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, source(1, m_mesh.normals.data()));
    }
    if (m_layout.normals && m_layout.texCoords) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, source(2, m_mesh.texCoords.data()));
    }
    if (buffers)
        g_gl.glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, m_buffers[3]);
}

// One indexed call per material run.
void PovObjectMesh_cls::DrawTriangleRuns()
{
    SetClientArrays(true);
    const bool buffers = m_buffers[0] != 0;
    for (const TriangleRun& run : m_triangles.runs) {
        if (run.material == TriangleRun::kNoMaterial)
            m_unnamedMaterial.Apply(m_applyColours);
        else
            ApplyMaterial(run.material);
        if (run.count == 0)
            continue;
        // With the index buffer bound, the pointer is an offset into it.
        const void* first = buffers ? reinterpret_cast<const void*>(run.first * sizeof(GLuint))
                                    : static_cast<const void*>(TriangleIndices().data() + run.first);
        glDrawElements(GL_TRIANGLES, GLsizei(run.count), GL_UNSIGNED_INT, first);
    }
    SetClientArrays(false);
}

// Checks the geometry again after it changed and, for a model whose attributes share the
// position index, makes its triangle list and buffer objects.
void PovObjectMesh_cls::Prepare()
{
    // Draw skips an empty model; prepared, it would upload empty buffers and keep them.
    assert(!m_mesh.positions.empty());
    DrawArrays arrays = PrepareArrays(m_mesh, m_materials.size());
    TakeArrays(arrays);
    if (m_unifiedIndices && m_buffers[0] == 0) {
        UploadBuffers(m_mesh, TriangleIndices(), m_buffers, {});
        DropBufferedIndices();
    }
    m_prepared = true;
}

void PovObjectMesh_cls::TakeArrays(DrawArrays& arrays)
{
    m_layout = arrays.layout;
    m_unifiedIndices = arrays.unified;
    m_triangles = std::move(arrays.triangles);
}

// Drawn from the index buffer from now on; the runs are all that is still needed.
void PovObjectMesh_cls::DropBufferedIndices()
{
    if (m_buffers[0] != 0)
        std::vector<int32_t>().swap(m_triangles.indices);
}

void PovObjectMesh_cls::Draw(bool pointsAndLinesWithoutProgram)
{
    if (m_mesh.positions.empty())
        return;
    m_applyColours = false;
    if (!m_prepared)
        Prepare();
    if (m_layout.texCoords) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    if (m_batched && m_unifiedIndices)
        DrawTriangleRuns();
    else
        EmitCorners();
    DrawPointsAndLines(pointsAndLinesWithoutProgram);
}

// Each run in its material's diffuse colour, or in unnamed's where it has none; in draws GL's
// count can hold.
void PovObjectMesh_cls::DrawElementRuns(GLenum mode, const std::vector<int32_t>& indices,
                                        const std::vector<MaterialRun>& runs, size_t perElement,
                                        const GLfloat* unnamed) const
{
    constexpr size_t kMostIndices = size_t(1) << 30;
    size_t first = 0;  // of the run's first index
    for (const MaterialRun& run : runs) {
        const bool named = run.material >= 0 && size_t(run.material) < m_materials.size();
        glColor4fv(named ? m_materials[size_t(run.material)].diffuse : unnamed);
        const size_t end = std::min(first + run.count * perElement, indices.size());
        for (; first < end; first += std::min(end - first, kMostIndices))
            glDrawElements(mode, GLsizei(std::min(end - first, kMostIndices)), GL_UNSIGNED_INT, &indices[first]);
    }
}

// From the positions' buffer where there is one, else from the array; the indices from memory.
void PovObjectMesh_cls::DrawPointsAndLines(bool withoutProgram)
{
    if (!m_mesh.HasPointsOrLines())
        return;
    GLint program = 0;
    const bool setAside = withoutProgram && g_gl.glUseProgram;
    if (setAside) {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        g_gl.glUseProgram(0);
    }
    // Unit 0 is the active one, as for the polygons; both units' images stay out of a colour.
    const GLboolean lit = glIsEnabled(GL_LIGHTING);
    const int units = g_gl.glActiveTexture ? 2 : 1;
    GLboolean textured[2] = {GL_FALSE, GL_FALSE};
    for (int unit = units - 1; unit >= 0; --unit) {
        if (g_gl.glActiveTexture)
            g_gl.glActiveTexture(GL_TEXTURE0 + unit);
        textured[unit] = glIsEnabled(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_2D);
    }
    GLfloat pointSize = 1.0f, colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glGetFloatv(GL_POINT_SIZE, &pointSize);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    // Where the file gives no material, the colour the polygons are lit in: the unnamed
    // material's grey would be the background's.
    GLfloat unnamed[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, unnamed);
    glDisable(GL_LIGHTING);
    glPointSize(kPointSize);
    const bool buffers = m_buffers[0] != 0;
    if (buffers)
        g_gl.glBindBufferARB(GL_ARRAY_BUFFER_ARB, m_buffers[0]);
    if (g_gl.glBindBufferARB)
        g_gl.glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, buffers ? nullptr : m_mesh.positions.data());
    DrawElementRuns(GL_POINTS, m_mesh.points, m_mesh.pointMaterials, 1, unnamed);
    DrawElementRuns(GL_LINES, m_mesh.lineSegments, m_mesh.lineMaterials, 2, unnamed);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (buffers)
        g_gl.glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    glPointSize(pointSize);
    glColor4fv(colour);
    if (lit)
        glEnable(GL_LIGHTING);
    for (int unit = units - 1; unit >= 0; --unit) {
        if (g_gl.glActiveTexture)
            g_gl.glActiveTexture(GL_TEXTURE0 + unit);
        if (textured[unit])
            glEnable(GL_TEXTURE_2D);
    }
    if (setAside)
        g_gl.glUseProgram(static_cast<GLuint>(program));
}
