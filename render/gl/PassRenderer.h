#pragma once
// The passes of a gallery project on the GPU: each buffer pass's program and its two targets
// (RGBA 32-bit float textures of the view's size, one read while the other is drawn, swapped
// after each draw), the inputs the passes read (images of their own, the keyboard, a
// transparent black stand-in for nothing), and the sampler objects that say how each input is
// read. The Image pass is the view's own program, drawn by FrameRenderer with the channels
// this gives it.
//
// Texture units, the same for every feature: 0 and 1 the texture slots, 2 to 5 a pass's
// channels 0 to 3, 6 the keyboard.

#include <GL/gl.h>

#include <array>
#include <memory>
#include <vector>

#include <wx/string.h>

#include "model/gl/TextureImage.h"
#include "render/core/FrameUniforms.h"
#include "render/core/KeyboardState.h"
#include "render/core/PassProject.h"
#include "render/gl/ShaderProgram.h"

constexpr int kFirstChannelUnit = 2;
constexpr int kKeyboardUnit = 6;

// What a pass's channels read this frame, ready to bind.
struct ChannelSet {
    struct Input {
        GLuint texture = 0;  // 0: the stand-in for nothing
        GLuint sampler = 0;  // 0: the texture's own parameters
        int width = 0, height = 0;
        bool keyboard = false;  // read through the keyboard's unit
    };
    std::array<Input, kChannelCount> inputs{};
    GLuint keyboardTexture = 0;

    ChannelUniforms Uniforms() const;
};

// Binds a channel set's textures and samplers to units 2 to 6, leaving unit 0 active; the
// stand-in texture is bound where an input has none. UnbindChannelSamplers gives units 2 to 6
// back their textures' own parameters. Precondition: the context is current.
void BindChannels(const ChannelSet& channels, GLuint standIn);
void UnbindChannelSamplers();

class PassRenderer {
public:
    PassRenderer();
    ~PassRenderer();
    PassRenderer(const PassRenderer&) = delete;
    PassRenderer& operator=(const PassRenderer&) = delete;

    // The stand-in, the samplers and the keyboard texture. Precondition: the context that will
    // draw is current, with the framebuffer and pass entry points loaded.
    void Init();
    // Deletes every GL object. Precondition: the same context is current.
    void Release();
    bool Ready() const { return m_ready; }
    // Whether this context can run buffer passes: framebuffers, float targets and samplers.
    static bool Supported();

    // The project's inputs, and the folder its image paths are relative to. Images are
    // (re)loaded here; those that cannot be read are named in the returned notes.
    std::vector<wxString> SetInputs(const PassProject& project, const wxString& folder);
    // Builds the program of every buffer pass the texts hold (an empty text: no such pass)
    // with Common in front. A pass whose text (or Common) changed since its last build gets
    // its targets cleared; the others keep theirs. Each pass's outcome goes to report during
    // this call, in order A to D, with the pass named in its messages.
    void Build(const std::array<wxString, kBufferPassCount>& texts, const wxString& common,
               ShaderProgram::BuildKind kind, const ShaderProgram::ReportFunction& report);
    bool HasBuffers() const;
    // Some buffer pass draws: its picture may change at every step, so time steps it.
    bool Moves() const;

    // One time step of the buffer passes, A to D, each into its target of width x height
    // (targets of another size are made anew, cleared). Leaves the framebuffer binding, the
    // viewport, the current program and every attribute as it found them.
    void Step(const FrameInputs& inputs, const TextureImage* const slots[2]);
    // Every buffer back to zero: time restarted.
    void Clear();

    // What the Image pass's channels read now: its inputs as the project sets them, or, when
    // the project is a plain script, the texture slots on channels 0 and 1 where they hold
    // an image.
    ChannelSet ImageChannels(const TextureImage* const slots[2]) const;
    GLuint StandIn() const { return m_standIn; }

    KeyboardState& Keyboard() { return m_keyboard; }
    // The latest frame of buffer index as RGBA floats, bottom row first; for tests.
    std::vector<float> ReadBuffer(int index) const;

private:
    struct Buffer;
    ChannelSet ChannelsOf(const Pass& pass, const TextureImage* const slots[2]) const;
    GLuint SamplerFor(const ChannelInput& input) const;
    void NoteMipmapReaders();
    static void DeleteBuffer(std::unique_ptr<Buffer>& buffer);
    void UploadKeyboard();
    void MakeTargets(Buffer& buffer, int width, int height);
    void ClearTargets(Buffer& buffer);

    std::array<std::unique_ptr<Buffer>, kBufferPassCount> m_buffers;
    wxString m_common;
    PassProject m_project;
    // Images of the inputs: per pass (Image, then buffers A-D) and channel.
    std::array<std::array<TextureImage, kChannelCount>, 1 + kBufferPassCount> m_images;
    KeyboardState m_keyboard;
    GLuint m_keyboardTexture = 0;
    GLuint m_standIn = 0;
    // By filter (nearest, linear, mipmap) and wrap (clamp, repeat).
    GLuint m_samplers[3][2] = {};
    bool m_ready = false;
};
