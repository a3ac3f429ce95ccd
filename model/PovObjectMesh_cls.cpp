/*
 * Holds one loaded model and draws it with legacy OpenGL, either corner by corner or from vertex
 * arrays. LoadModel reads into a separate mesh and adopts it only when no problem is found, so a
 * failed load leaves the shown model in place. The first Draw after Adopt or GeometryChanged runs
 * PrepareForDraw, which decides the layout. When every index array it sends matches the position
 * indices, that Draw also uploads four buffer objects. Each Draw walks the command list, applying
 * materials and sending polygons; m_prepared and m_buffers are the state that Clear and
 * GeometryChanged reset.
 */
#include "model/PovObjectMesh_cls.h"

#include "render/GLEntryPoints.h"

#include <algorithm>
#include <iterator>

PovObjectMesh_cls::PovObjectMesh_cls()
{
    // The mesh points back at this object as its material source.
    m_mesh.materials = this;
}

ModelProblem PovObjectMesh_cls::LoadModel(const wxString& path)
{
    // Loading the same path again does nothing until Clear empties m_fileName.
    if (path == m_fileName)
        return ModelProblem::None;
    // Read beside the model shown, which stays if this one cannot be drawn.
    MeshModel mesh;
    std::vector<MaterialRecord> records;
    const ModelReadResult result = ReadModelFile(std::string(path.fn_str()), mesh, records);
    const ModelProblem problem = ProblemOf(result, mesh);
    // On any problem, the mesh and records read here are dropped when this returns.
    if (problem == ModelProblem::None)
        Adopt(path, mesh, records, result);
    return problem;
}

void PovObjectMesh_cls::Adopt(const wxString& path, MeshModel& mesh, std::vector<MaterialRecord>& records,
                              const ModelReadResult& result)
{
    // Old buffers and materials go first, and m_prepared is set false below, so the next Draw
    // prepares and uploads the new mesh.
    Clear();
    // Set before the move so that m_mesh ends up pointing at this object.
    mesh.materials = this;
    m_mesh = std::move(mesh);
    m_droppedPolygons = result.droppedPolygons;
    m_materials.reserve(records.size());
    for (MaterialRecord& record : records)
        m_materials.emplace_back(std::move(record));
    m_libraryDirectory = wxString(FolderOf(std::string(path.fn_str())).c_str(), *wxConvFileName);
    m_libraryRead = result.libraryStatement;
    m_declaredName = wxString(result.declaredName.c_str(), wxConvLibc);
    m_fileName = path;
    m_prepared = false;
}

void PovObjectMesh_cls::ApplyMaterial(int32_t index)
{
    // A negative or out-of-range index is ignored, and the material already applied stays in
    // effect.
    if (index >= 0 && static_cast<size_t>(index) < m_materials.size())
        m_materials[index].Apply(m_applyColours);
}

void PovObjectMesh_cls::Clear()
{
    m_materials.clear();
    DeleteBuffers();
    m_mesh.Clear();
    m_fileName.clear();
    m_prepared = false;
}

void PovObjectMesh_cls::GeometryChanged()
{
    // The buffers still hold the old arrays; deleting them lets the next preparation upload the
    // new ones.
    DeleteBuffers();
    m_prepared = false;
}

void PovObjectMesh_cls::EmitPolygon(GLenum mode, size_t offset, size_t k) const
{
    const MeshModel& mesh = m_mesh;
    glBegin(mode);
    for (size_t c = offset; c < offset + k; ++c) {
        // Texture coordinates are sent only together with normals, matching SetClientArrays. Each
        // attribute is set before glVertex3fv, which emits the corner with the current state.
        if (m_layout.normals) {
            if (m_layout.texCoords)
                glTexCoord2fv(&mesh.texCoords[2 * size_t(mesh.TexCoordIndex(c))]);
            glNormal3fv(&mesh.normals[3 * size_t(mesh.NormalIndex(c))]);
        }
        glVertex3fv(&mesh.positions[3 * size_t(mesh.positionIndices[c])]);
    }
    glEnd();
}

void PovObjectMesh_cls::UploadBuffers()
{
    // Nothing is done when the extension is missing or the buffers already exist; a nonzero first
    // entry marks all four.
    if (!g_gl.glGenBuffersARB || m_buffers[0] != 0)
        return;
    const auto upload = [](GLuint buffer, GLenum target, const auto& array) {
        g_gl.glBindBufferARB(target, buffer);
        g_gl.glBufferDataARB(target, GLsizeiptrARB(array.size() * sizeof(array[0])), array.data(), GL_STATIC_DRAW_ARB);
        g_gl.glBindBufferARB(target, 0);
    };
    // Errors from before are not the upload's; a bound, as a lost context reports one for ever.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    g_gl.glGenBuffersARB(4, m_buffers);
    upload(m_buffers[0], GL_ARRAY_BUFFER_ARB, m_mesh.positions);
    upload(m_buffers[1], GL_ARRAY_BUFFER_ARB, m_mesh.normals);
    upload(m_buffers[2], GL_ARRAY_BUFFER_ARB, m_mesh.texCoords);
    // Only the position indices get a buffer: uploads happen only when the other index arrays add
    // nothing to them.
    upload(m_buffers[3], GL_ELEMENT_ARRAY_BUFFER_ARB, m_mesh.positionIndices);
    // A buffer the driver had no memory for holds nothing to draw: a model that big is drawn
    // from the arrays here instead.
    bool outOfMemory = false;
    // Up to 16 pending errors are read; if any is GL_OUT_OF_MEMORY, all four buffers are deleted.
    for (int i = 0; i < 16; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            break;
        outOfMemory = outOfMemory || error == GL_OUT_OF_MEMORY;
    }
    if (outOfMemory)
        DeleteBuffers();
}

void PovObjectMesh_cls::DeleteBuffers()
{
    if (m_buffers[0] != 0 && g_gl.glDeleteBuffersARB)
        g_gl.glDeleteBuffersARB(4, m_buffers);
    // Zero means no buffers, which is what UploadBuffers, SetClientArrays and DrawRun test.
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
        // With a buffer bound, the gl*Pointer calls take their pointer as an offset, so null means
        // the start of that buffer.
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
    // Binding the element buffer makes the offsets DrawRun passes index into it.
    if (buffers)
        g_gl.glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, m_buffers[3]);
}

// Draws the run of equal triangles or quads that starts at commands[command] with one indexed
// call; returns the corners drawn and sets end to the command after the run.
size_t PovObjectMesh_cls::DrawRun(size_t command, size_t offset, size_t& end)
{
    const std::vector<int32_t>& commands = m_mesh.commands;
    const int32_t k = commands[command];
    end = command;
    // The run ends at the first entry with a different corner count, which includes a material
    // switch (-1). Example: commands 3,3,3,4 starting at 0 give end 3 and 9 corners.
    while (end < commands.size() && commands[end] == k)
        ++end;
    const size_t corners = (end - command) * size_t(k);
    const void* first = m_mesh.positionIndices.data() + offset;
    if (m_buffers[0] != 0)
        first = reinterpret_cast<const void*>(offset * sizeof(GLuint));  // an offset into the index buffer
    glDrawElements(k == 3 ? GL_TRIANGLES : GL_QUADS, GLsizei(corners), GL_UNSIGNED_INT, first);
    return corners;
}

void PovObjectMesh_cls::Draw()
{
    // With no positions, nothing is drawn and no preparation is done.
    if (m_mesh.positions.empty())
        return;
    m_applyColours = false;
    if (!m_prepared) {
        m_layout = PrepareForDraw(m_mesh, m_materials.size());
        const MeshModel& mesh = m_mesh;
        const auto sameAsPositions = [&mesh](const std::vector<int32_t>& indices) {
            return indices.empty() || indices == mesh.positionIndices;
        };
        // Indices are unified when each array that will be sent is either empty (it reuses the
        // position index) or equal to the position indices. Example: normals sent, normalIndices
        // empty, texture coordinates not sent gives true.
        m_unifiedIndices = (!m_layout.normals || sameAsPositions(mesh.normalIndices)) &&
                           (!m_layout.normals || !m_layout.texCoords || sameAsPositions(mesh.texCoordIndices));
        m_prepared = true;
        if (m_unifiedIndices)
            UploadBuffers();
    }
    // Batching also needs unified indices; otherwise every polygon goes corner by corner.
    const bool batched = m_batched && m_unifiedIndices;
    if (m_layout.texCoords) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    if (batched)
        SetClientArrays(true);
    size_t offset = 0;
    const std::vector<int32_t>& commands = m_mesh.commands;
    for (size_t i = 0; i < commands.size(); ++i) {
        if (commands[i] == kMaterialSwitch) {
            // The ++i consumes the operand, which PrepareForDraw has made sure exists.
            ApplyMaterial(commands[++i]);
            continue;
        }
        const size_t k = static_cast<size_t>(commands[i]);
        // Other corner counts, including 0 and polygons of five or more corners, go through
        // EmitPolygon.
        if (batched && (k == 3 || k == 4)) {
            size_t end = i;
            offset += DrawRun(i, offset, end);
            // The loop's ++i then lands on end, the first command after the run.
            i = end - 1;
            continue;
        }
        EmitPolygon(k == 3 ? GL_TRIANGLES : k == 4 ? GL_QUADS : GL_POLYGON, offset, k);
        offset += k;
    }
    // Client states are switched off and buffers unbound so that later drawing does not read this
    // model's arrays.
    if (batched)
        SetClientArrays(false);
}
