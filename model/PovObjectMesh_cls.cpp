#include "model/PovObjectMesh_cls.h"

#include "model/ModelFile.h"

PovObjectMesh_cls::PovObjectMesh_cls()
{
    m_mesh.materials = this;
}

void PovObjectMesh_cls::LoadModel(const wxString& path)
{
    switch (ModelKindOfPath(std::string(path.fn_str()))) {
    case ModelKind::Obj: ReadObj(path); break;
    case ModelKind::Mesh2: ReadMesh2(path); break;
    case ModelKind::None: break;
    }
}

// An OBJ that would not open is remembered, so the same path is not tried again; a mesh2
// file that failed can be tried again.
bool PovObjectMesh_cls::ReadObj(const wxString& path)
{
    return Read(path, true);
}

bool PovObjectMesh_cls::ReadMesh2(const wxString& path)
{
    return Read(path, false);
}

bool PovObjectMesh_cls::Read(const wxString& path, bool rememberUnopenedPath)
{
    if (path == m_fileName)
        return false;
    Clear();
    const std::string file(path.fn_str());
    std::vector<MaterialRecord> records;
    const ModelReadResult result = ReadModelFile(file, m_mesh, records);
    m_droppedPolygons = result.droppedPolygons;
    if (!result.read) {
        if (rememberUnopenedPath && !result.opened)
            m_fileName = path;
        return false;
    }
    m_materials.reserve(records.size());
    for (MaterialRecord& record : records)
        m_materials.emplace_back(std::move(record));
    m_libraryDirectory = wxString(FolderOf(file).c_str(), *wxConvFileName);
    m_libraryRead = result.libraryStatement;
    m_declaredName = wxString(result.declaredName.c_str(), wxConvLibc);
    m_fileName = path;
    m_prepared = false;
    return true;
}

void PovObjectMesh_cls::ApplyMaterial(int32_t index)
{
    if (index >= 0 && static_cast<size_t>(index) < m_materials.size())
        m_materials[index].Apply(m_applyColours);
}

void PovObjectMesh_cls::Clear()
{
    m_materials.clear();
    m_mesh.Clear();
    m_fileName.clear();
    m_prepared = false;
}

void PovObjectMesh_cls::EmitPolygon(GLenum mode, size_t offset, size_t k) const
{
    const MeshModel& mesh = m_mesh;
    glBegin(mode);
    for (size_t c = offset; c < offset + k; ++c) {
        if (m_layout.normals) {
            if (m_layout.texCoords)
                glTexCoord2fv(&mesh.texCoords[2 * size_t(mesh.texCoordIndices[c])]);
            glNormal3fv(&mesh.normals[3 * size_t(mesh.normalIndices[c])]);
        }
        glVertex3fv(&mesh.positions[3 * size_t(mesh.positionIndices[c])]);
    }
    glEnd();
}

void PovObjectMesh_cls::Draw()
{
    if (m_mesh.positions.empty())
        return;
    m_applyColours = false;
    if (!m_prepared) {
        m_layout = PrepareForDraw(m_mesh, m_materials.size());
        m_prepared = true;
    }
    if (m_layout.texCoords) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    size_t offset = 0;
    const std::vector<int32_t>& commands = m_mesh.commands;
    for (size_t i = 0; i < commands.size(); ++i) {
        if (commands[i] == kMaterialSwitch) {
            ApplyMaterial(commands[++i]);
            continue;
        }
        const size_t k = static_cast<size_t>(commands[i]);
        EmitPolygon(k == 3 ? GL_TRIANGLES : k == 4 ? GL_QUADS : GL_POLYGON, offset, k);
        offset += k;
    }
}
