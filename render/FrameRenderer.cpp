#include "render/FrameRenderer.h"

#include <GL/glu.h>

#include <cassert>
#include <cstdio>

#include "model/Material.h"
#include "model/PovObjectMesh_cls.h"
#include "model/TextureImage.h"
#include "render/BuiltInShapes.h"
#include "render/Framing.h"
#include "render/GLEntryPointTable.h"
#include "render/ShaderProgram.h"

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
// (The frame's attribute push puts the depth test back.)
void DrawScreen()
{
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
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
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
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
    if (frame.cullMode == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(frame.cullMode == 1 ? GL_BACK : GL_FRONT);
    }

    // The pops at the end undo what the frame changes in these groups and the model-view
    // matrix; what else it leaves changed, the header lists.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushMatrix();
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
    // An unlinked program cannot be made current; the fixed pipeline draws instead.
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
        CheckGLErrors("program and uniforms");
    }
    DrawObject(frame, res);
    CheckGLErrors("object");
    if (useProgram)
        g_gl.glUseProgram(0);

    glPopMatrix();
    glPopAttrib();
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

void FrameRenderer::DrawObject(const FrameDescription& frame, const FrameResources& res) const
{
    // Texturing and textureMode stand as SetUpTextureUnits and ApplyUniforms left them; a
    // model then sets texturing for its own materials.
    if (res.model->HasModel())
        res.model->Draw();
    else
        DrawBuiltInObject(frame.objectKind);
}
