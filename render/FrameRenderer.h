#pragma once
// The GL work of one frame: projection, camera, light, material, texture units, the program
// and its uniforms, and the object, into whatever framebuffer is bound in the current context.
// The GL view draws through it; so can a program without a window (an offscreen context).
//
// It owns the stand-in textures of empty slots and nothing else: the program, the slot
// textures and the model belong to the caller, who keeps them alive across the frame.

#include <GL/gl.h>

#include <wx/colour.h>

#include "render/FrameUniforms.h"
#include "render/ViewState.h"

class PovObjectMesh_cls;
class ShaderProgram;
class TextureImage;

// Object kinds: sphere 0, cube 1, plane 2, and a quad covering the whole view.
enum BuiltInObject { kSphereObject = 0, kCubeObject = 1, kPlaneObject = 2, kScreenObject = 3 };

// Everything a frame reads, as plain values.
struct FrameDescription {
    int width = 0, height = 0;  // the viewport, in pixels
    ViewState view;
    double nearPlane = 0.03, farPlane = 150.0;
    int objectKind = kSphereObject;
    int cullMode = 0;  // 0 none, 1 back faces, 2 front faces
    bool useShader = false;
    bool textureOn = false;
    wxColour ambient, diffuse, specular;
    float parameter0 = 0, parameter1 = 0;
    FrameInputs frameInputs;
};

// What the frame draws with; the model is drawn instead of objectKind when it holds one.
struct FrameResources {
    ShaderProgram* program = nullptr;
    const TextureImage* textures[2] = {nullptr, nullptr};
    PovObjectMesh_cls* model = nullptr;
};

class FrameRenderer {
public:
    // The context's start state and the stand-in textures. Precondition: the context that
    // will draw is current and the entry points are loaded (GLEntryPointTable.h).
    void Init();
    // Deletes the stand-in textures. Precondition: the same context is current.
    void Release();
    bool Ready() const { return m_ready; }

    // One frame into the bound framebuffer's back or only buffer, without swapping. Only part
    // of the GL state it changes is put back: the attribute groups (enables, lighting,
    // materials, texture units and their bindings, viewport, matrix mode) and the model-view
    // matrix are pushed before the frame and popped after it. Left as the frame set them:
    // face culling (set before the push), the projection matrix and the program's uniforms;
    // no program in use after a frame drawn with one; after a model, no client array enabled
    // and no buffer object bound. Precondition: Init ran in the current context, whose matrix
    // mode is the model-view (the push and the pop are on that stack).
    void Draw(const FrameDescription& frame, const FrameResources& resources) const;

private:
    void SetUpLightAndMaterial(const FrameDescription& frame) const;
    void SetUpTextureUnits(const FrameDescription& frame, const FrameResources& resources, bool program) const;
    void DrawObject(const FrameDescription& frame, const FrameResources& resources) const;

    bool m_ready = false;
    // What a sampler of an empty slot reads: opaque white in slot 0, transparent black in 1.
    GLuint m_emptySlotTextures[2] = {0, 0};
};

// In debug builds, reports to stderr any GL error raised since the last check, naming the
// stage of the frame that raised it; nothing in release builds. A frame that raises errors
// usually still draws something, so nothing else would say that a stage went wrong.
void CheckGLErrors(const char* stage);
