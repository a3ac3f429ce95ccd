#pragma once
// The GL work of one frame: projection, camera, light, material, texture units, the program
// and its uniforms, and the object, into whatever framebuffer is bound in the current context.
// The GL view draws through it; so can a program without a window (an offscreen context).
//
// It owns the stand-in textures of empty slots and nothing else: the program, the slot
// textures and the model belong to the caller, who keeps them alive across the frame.

#include <GL/gl.h>

#include "render/images/FrameDescription.h"

class PovObjectMesh_cls;
class ShaderProgram;
class TextureImage;

struct ChannelSet;

// What the frame draws with; the model is drawn instead of objectKind when it holds one, and
// neither when the program draws the whole view (a gallery text). channels, when given, are
// what the program's iChannel0-3 read (units 2 to 6), channelStandIn what an input of nothing
// reads.
struct FrameResources {
    ShaderProgram* program = nullptr;
    const TextureImage* textures[2] = {nullptr, nullptr};
    PovObjectMesh_cls* model = nullptr;
    const ChannelSet* channels = nullptr;
    GLuint channelStandIn = 0;
};

class FrameRenderer {
public:
    // The context's start state and the stand-in textures. Precondition: the context that
    // will draw is current and the entry points are loaded (GLEntryPointTable.h).
    void Init();
    // Deletes the stand-in textures. Precondition: the same context is current.
    void Release();

    // One frame into the bound framebuffer's back or only buffer, without swapping.
    //
    // Besides the pixels it draws and the GL objects a model or a material makes on its first
    // draw (buffers, textures), a frame leaves changed on purpose these, and nothing else:
    //  - face culling: GL_CULL_FACE on or off and glCullFace, as frame.cullMode says;
    //  - the program object's uniforms, when the frame draws with the program (and the
    //    program's m_parameter0 and m_parameter1, which it writes them from);
    //  - with channels, the sampler objects of units 2 to 6, left unbound (0).
    // A program with a geometry stage takes triangles: a model's points and lines are drawn
    // through the fixed pipeline then, and the first such frame after a build has the
    // program report its build again with a line that says so.
    // Put back as they were before the frame: everything in the attribute groups (every
    // enable, among them lighting, depth test, blending and each unit's 2-D texturing; the
    // light and material values; the texture bound to each unit and the active unit; the
    // matrix mode; the viewport), the current program, the projection and model-view
    // matrices, the client arrays and the array and element buffer bindings. What a caller
    // set up around a frame for its own drawing, it finds as it left it.
    // Whatever program, buffers and client arrays the caller has bound or enabled, the frame
    // draws with its own, or with none.
    //
    // Precondition: Init ran in the current context. The frame needs room for one more entry
    // on the attribute, client attribute, projection and model-view stacks.
    void Draw(const FrameDescription& frame, const FrameResources& resources) const;

private:
    void SetUpLightAndMaterial(const FrameDescription& frame) const;
    void SetUpTextureUnits(const FrameDescription& frame, const FrameResources& resources, bool program) const;
    void DrawObject(const FrameDescription& frame, const FrameResources& resources, bool useProgram) const;

    bool m_ready = false;
    // What a sampler of an empty slot reads: opaque white in slot 0, transparent black in 1.
    GLuint m_emptySlotTextures[2] = {0, 0};
};

// In debug builds, reports to stderr any GL error raised since the last check, naming the
// stage of the frame that raised it; nothing in release builds. A frame that raises errors
// usually still draws something, so nothing else would say that a stage went wrong.
void CheckGLErrors(const char* stage);
