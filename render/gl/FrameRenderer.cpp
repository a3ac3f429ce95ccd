#include "render/gl/FrameRenderer.h"

#include <GL/glu.h>

#include <cassert>
#include <cstdio>

#include "model/gl/Material.h"
#include "model/gl/PovObjectMesh_cls.h"
#include "model/gl/TextureImage.h"
#include "render/core/Framing.h"
#include "render/core/GLEntryPointTable.h"
#include "render/gl/BuiltInShapes.h"
#include "render/gl/PassRenderer.h"
#include "render/gl/ShaderProgram.h"

namespace {

void SetMaterialColour(GLenum which, const wxColour& colour)
{
    const GLfloat rgba[4] = {colour.Red() / 255.0f, colour.Green() / 255.0f, colour.Blue() / 255.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, which, rgba);
}

void DrawPlane()
{
    static const GLdouble kCorners[6][4] = {
        // x, y, s, t
        {-1, -1, 0, 0}, {1, -1, 1, 0}, {1, 1, 1, 1}, {-1, -1, 0, 0}, {1, 1, 1, 1}, {-1, 1, 0, 1},
    };
    glBegin(GL_TRIANGLES);
    glNormal3d(0, 0, 1);
    for (const auto& c : kCorners) {
        glTexCoord2d(c[2], c[3]);
        glVertex3d(c[0], c[1], 0);
    }
    glEnd();
}

// The camera does not apply: the quad stands in clip space, the whole view from corner to
// corner, texture coordinates 0 to 1 from its bottom left. Nothing lies behind it, so depth
// is neither tested nor written, which the software rasterizer would do for every pixel.
// It is the frame's last draw, and the frame's restore puts back the depth test and both
// matrices, so it needs no matrix push of its own (GL promises only two projection entries).
void DrawScreen()
{
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBegin(GL_TRIANGLE_STRIP);
    glNormal3d(0, 0, 1);
    glTexCoord2d(0, 0);
    glVertex3d(-1, -1, 0);
    glTexCoord2d(1, 0);
    glVertex3d(1, -1, 0);
    glTexCoord2d(0, 1);
    glVertex3d(-1, 1, 0);
    glTexCoord2d(1, 1);
    glVertex3d(1, 1, 0);
    glEnd();
}

void DrawBuiltInObject(int kind)
{
    switch (kind) {
    case kSphereObject: glCallList(g_shapes.sphereList); break;
    case kCubeObject: glCallList(g_shapes.cubeList); break;
    case kPlaneObject: DrawPlane(); break;
    case kScreenObject: DrawScreen(); break;
    default: break;
    }
}

}  // namespace

void CheckGLErrors(const char* stage)
{
#ifndef NDEBUG
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        std::fprintf(stderr, "GL error 0x%04x in the frame's %s\n", static_cast<unsigned>(error), stage);
#else
    (void)stage;
#endif
}

namespace {

// Without a current context every GL call does nothing and glGetString answers null: a frame
// drawn so is lost without a word.
[[maybe_unused]] bool ContextIsCurrent()
{
    return glGetString(GL_VERSION) != nullptr;
}

}  // namespace

void FrameRenderer::Init()
{
    assert(ContextIsCurrent());
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    static const GLubyte kTexels[2][4] = {{255, 255, 255, 255}, {0, 0, 0, 0}};
    glGenTextures(2, m_emptySlotTextures);
    for (int slot = 0; slot < 2; ++slot) {
        glBindTexture(GL_TEXTURE_2D, m_emptySlotTextures[slot]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, kTexels[slot]);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    m_ready = true;
    CheckGLErrors("start");
}

void FrameRenderer::Release()
{
    if (!m_ready)
        return;
    glDeleteTextures(2, m_emptySlotTextures);
    m_emptySlotTextures[0] = m_emptySlotTextures[1] = 0;
    m_ready = false;
}

void FrameRenderer::Draw(const FrameDescription& frame, const FrameResources& res) const
{
    assert(m_ready && "Init first, in the context that draws");
    assert(ContextIsCurrent());
    assert(res.program && res.textures[0] && res.textures[1] && res.model);

    // ---- Set up ----
    // Culling is set before anything is saved, so it is the one setting the frame leaves as
    // it made it (the header lists what a frame leaves changed).
    if (frame.cullMode == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(frame.cullMode == 1 ? GL_BACK : GL_FRONT);
    }

    // Saved for the restore stage: the attribute groups (enables, lighting, materials, texture
    // units with their bindings and the active unit, viewport, matrix mode), the client arrays
    // with the buffer bindings, both matrices, and the current program, which no group holds.
    GLint programBefore = 0;
    if (g_gl.glUseProgram)
        glGetIntegerv(GL_CURRENT_PROGRAM, &programBefore);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // A model draws with the client arrays it enables and no others, and one drawn from its
    // arrays, not from buffer objects, takes its pointers as addresses only while no buffer
    // is bound.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (g_gl.glBindBufferARB) {
        g_gl.glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
        g_gl.glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    }

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const int width = frame.width, height = frame.height;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfViewDegrees, height > 0 ? double(width) / height : 1.0, frame.nearPlane, frame.farPlane);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const ViewState& v = frame.view;
    glMultMatrixd(ViewRotation(v).data());
    glTranslated(-v.eye.x, -v.eye.y, -v.eye.z);
    CheckGLErrors("camera");

    SetUpLightAndMaterial(frame);
    // An unlinked program cannot be made current; the fixed pipeline draws instead, with no
    // program current whatever the caller had in use.
    ShaderProgram& program = *res.program;
    const bool useProgram = frame.useShader && program.Linked();
    SetUpTextureUnits(frame, res, useProgram);
    CheckGLErrors("light, material and texture units");

    if (useProgram) {
        program.m_parameter0 = frame.parameter0;
        program.m_parameter1 = frame.parameter1;
        g_gl.glUseProgram(program.m_program);
        program.ApplyUniforms();
        program.ApplyFrameUniforms(frame.frameInputs);
        if (res.channels) {
            BindChannels(*res.channels, res.channelStandIn);
            program.ApplyChannels(res.channels->Uniforms());
        }
        CheckGLErrors("program and uniforms");
    } else if (g_gl.glUseProgram) {
        g_gl.glUseProgram(0);
    }

    // ---- Draw ----
    DrawObject(frame, res, useProgram);
    CheckGLErrors("object");

    // ---- Restore ----
    // Everything saved in the set-up, in the reverse order; the attribute pop comes last, as
    // it puts back the matrix mode that the matrix pops change. No attribute group holds the
    // samplers: the channels' are let go of here.
    if (useProgram && res.channels)
        UnbindChannelSamplers();
    if (g_gl.glUseProgram)
        g_gl.glUseProgram(static_cast<GLuint>(programBefore));
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    CheckGLErrors("restore");
}

void FrameRenderer::SetUpLightAndMaterial(const FrameDescription& frame) const
{
    // Given after the view matrix, so the directional light stays fixed in the world.
    static const GLfloat kLightPosition[4] = {2.0f, 1.5f, 1.0f, 0.0f};
    static const GLfloat kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_POSITION, kLightPosition);
    glLightfv(GL_LIGHT0, GL_AMBIENT, kWhite);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, kWhite);
    glLightfv(GL_LIGHT0, GL_SPECULAR, kWhite);

    SetMaterialColour(GL_AMBIENT, frame.ambient);
    SetMaterialColour(GL_DIFFUSE, frame.diffuse);
    SetMaterialColour(GL_SPECULAR, frame.specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, kShininess);
}

void FrameRenderer::SetUpTextureUnits(const FrameDescription& frame, const FrameResources& res, bool program) const
{
    // Both units follow the texture toggle; without a second unit only slot 0 is shown.
    // Unit 0 is left active, as the draw expects. An empty slot gives shaders its stand-in
    // (a texture with no image would read as black); the fixed pipeline leaves its unit off.
    const int units = g_gl.glActiveTexture ? 2 : 1;
    for (int unit = units - 1; unit >= 0; --unit) {
        if (g_gl.glActiveTexture)
            g_gl.glActiveTexture(GL_TEXTURE0 + unit);
        const TextureImage& texture = *res.textures[unit];
        const bool hasImage = texture.Name() != 0;
        if (frame.textureOn && (hasImage || program))
            glEnable(GL_TEXTURE_2D);
        else
            glDisable(GL_TEXTURE_2D);
        if (hasImage)
            glBindTexture(texture.Target(), texture.Name());
        else
            glBindTexture(GL_TEXTURE_2D, m_emptySlotTextures[unit]);
    }
}

void FrameRenderer::DrawObject(const FrameDescription& frame, const FrameResources& res, bool useProgram) const
{
    // Texturing and textureMode stand as SetUpTextureUnits and ApplyUniforms left them; a
    // model then sets texturing for its own materials.
    const bool pointsAndLinesAside = useProgram && res.program->HasGeometryStage();
    if (useProgram && res.program->DrawsWholeView()) {
        DrawScreen();
        return;
    }
    if (res.model->HasModel() && frame.upAxis == UpAxis::Z) {
        glPushMatrix();
        glRotated(-90.0, 1.0, 0.0, 0.0);  // the model's +z up the screen
        res.model->Draw(pointsAndLinesAside);
        glPopMatrix();
    } else if (res.model->HasModel()) {
        res.model->Draw(pointsAndLinesAside);
    } else
        DrawBuiltInObject(frame.objectKind);
    if (pointsAndLinesAside && res.model->HasModel() && res.model->m_mesh.HasPointsOrLines())
        res.program->NotePointsAndLinesDrawnWithout();
}
