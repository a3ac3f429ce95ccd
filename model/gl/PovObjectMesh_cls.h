#pragma once
// The model the GL view draws instead of its built-in object while it holds a file name:
// geometry, materials and the file they came from.

#include <cstdint>
#include <functional>
#include <vector>

#include <wx/string.h>

#include "model/core/AsciiReader_cls.h"
#include "model/core/CallBackMaterial_cls.h"
#include "model/core/MeshModel.h"
#include "model/core/ModelFile.h"
#include "model/core/ModelOpening.h"
#include "model/core/TriangleList.h"
#include "model/gl/Material.h"

#include <GL/gl.h>

struct DrawArrays;

class PovObjectMesh_cls : public CallBackMaterial_cls, public AsciiReader_cls {
public:
    PovObjectMesh_cls();

    // Called on the calling thread every 15 ms or so while an open runs, with how far it has
    // come out of a whole: the file's bytes while it is read (on a thread of its own), then a
    // quarter as much again while it is made ready to draw (its triangles there, its buffer
    // objects here, between whose uploads wait is called too); returning false cancels it.
    using ReadWait = ModelOpening::Wait;

    // Reads the model file at path: an OBJ, mesh2, PLY, STL or glTF file, by its extension
    // (ModelKindOfPath), else a mesh2 file by its text; with wait, on a thread of its own
    // while wait is called, and made ready for its first draw before it is shown, so that the
    // first frame only draws. A file that gives nothing to draw (not a model, unreadable, no faces, a
    // cancelled open) leaves the model that was shown, and the result says why. The path
    // already loaded is not read again. Precondition: the view's context is current once the
    // view has drawn (before, the buffers are left to the first draw).
    ModelProblem LoadModel(const wxString& path, const ReadWait& wait = {});
    // What the last read gave, whether its model is shown or not; and what the read of the
    // model shown gave.
    const ModelReadResult& LastRead() const { return m_lastRead; }
    const ModelReadResult& ShownRead() const { return m_shownRead; }

    // Draws the geometry as triangles, so a geometry stage for triangles takes every
    // polygon; polygons, points and lines that name indices outside their arrays are dropped
    // the first time, whatever the file held. Then the points (2 pixels wide) and lines,
    // unlit, each in its material's diffuse colour, or where the file gives it none in the
    // diffuse colour the polygons are lit in (the current colour, gl_Color to a program):
    // through the program in use, or with pointsAndLinesWithoutProgram through the fixed
    // pipeline, as a geometry stage that takes triangles cannot take them, the program put
    // back after. What the points and lines change is put back too. Precondition: the view's
    // context is current.
    void Draw(bool pointsAndLinesWithoutProgram = false);
    void ApplyMaterial(int32_t index) override;
    // Drops materials (with their textures: the context must be current), geometry and file name.
    void Clear();
    // Whether a model was dropped since the last call: its memory is free, and the view gives
    // it back to the system soon after its next frame.
    bool TakeReleased();
    void GenerateNormals() { m_mesh.GenerateNormals(); }
    void ShrinkToFit() { m_mesh.ShrinkToFit(); }
    // The geometry changed outside Draw: check it again before the next draw. Precondition:
    // the view's context is current.
    void GeometryChanged();

    bool HasModel() const { return !m_fileName.empty(); }
    // Whether the model's normals may be chosen: its file gives none for its vertices (they
    // were generated, or an STL file's facets give them).
    bool NormalsChoosable() const;
    // Smooth: each vertex's mean over its polygons; else one normal per facet. A model comes
    // smooth when its normals were generated, and with its facets' own normals from STL.
    bool SmoothNormals() const { return m_smoothNormals; }
    // The normals the model came with are kept aside while the others are shown, and come
    // back as they were. Precondition: the view's context is current.
    void SetSmoothNormals(bool smooth);
    // The triangles of each material run of a model whose attributes share one index go to
    // GL as one indexed call; with this off every corner is sent on its own (the reference
    // the fast path must match, pixel for pixel).
    void SetBatchedDraw(bool on) { m_batched = on; }

    int64_t m_libraryFileSize = 0;
    std::vector<Material> m_materials;
    wxString m_libraryDirectory;
    MeshModel m_mesh;
    bool m_applyColours = false;
    bool m_libraryRead = false;
    wxString m_fileName;
    wxString m_declaredName;

private:
    // What polygons before the first material switch are drawn with: colours 0.5 and the
    // white image, as under any material without an image. With texture object 0 they
    // would sample nothing and draw black.
    Material m_unnamedMaterial;
    void Prepare();
    // What a model's preparing made for drawing (the read's, or Prepare's) becomes its own.
    void TakeArrays(DrawArrays& arrays);
    // Once the index buffer holds the triangle list, only its runs are kept.
    void DropBufferedIndices();
    // Buffer objects for mesh's arrays and the triangle list into buffers (all 0 when there
    // are none to be had, or when the driver had no memory for them); between each upload
    // goOn is asked, and when it says no the buffers made are deleted and false comes back.
    static bool UploadBuffers(const MeshModel& mesh, const std::vector<int32_t>& triangles, GLuint (&buffers)[4],
                              const std::function<bool()>& goOn);
    void EmitCorner(size_t c) const;
    void EmitCorners();
    void DrawTriangleRuns();
    void DrawPointsAndLines(bool withoutProgram);
    void DrawElementRuns(GLenum mode, const std::vector<int32_t>& indices, const std::vector<MaterialRun>& runs,
                         size_t perElement, const GLfloat* unnamed) const;
    const std::vector<int32_t>& TriangleIndices() const;
    void SetClientArrays(bool on) const;
    void DeleteBuffers();
    // Takes over a model read into mesh and records, dropping the one held before.
    void Adopt(const wxString& path, MeshModel& mesh, std::vector<MaterialRecord>& records,
               const ModelReadResult& result);

    bool m_prepared = false;
    bool m_batched = true;
    bool m_unifiedIndices = false;  // every attribute is reached through the position index
    // Buffer objects holding the arrays of a unified model, made once per load: positions,
    // normals, texture coordinates, the triangle list; 0 where there are none.
    GLuint m_buffers[4] = {};
    // The triangles of a unified model; its own index list is dropped once it is in the
    // index buffer.
    TriangleList m_triangles;
    ModelReadResult m_lastRead, m_shownRead;
    bool m_smoothNormals = false;
    // The normals of the look not shown, once it has been asked for.
    std::vector<float> m_otherNormals;
    std::vector<int32_t> m_otherNormalIndices;
    bool m_released = false;
    DrawLayout m_layout;
};
