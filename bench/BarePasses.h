#pragma once
// A gallery project of four buffer passes and the Image pass as the least a GL program does
// to run it, for the references of draw_bench and minimal_gl_app: each pass's text wrapped in
// a GLSL ES 3.00 prologue of the uniforms it reads (iResolution, iTime, iFrame, iChannel0)
// after the Common text, drawn as one quad from a vertex buffer; each buffer into one of its
// two RGBA 32-bit float targets while the other is read, then swapped. Buffer A reads Buffer D
// (the frame before's), B reads A, C reads B, D reads C, and the Image pass reads D, into
// whatever framebuffer was bound when Frame was called (the back buffer).

#include <GL/gl.h>

#include <string>

// The script both sides run, from the project root: NAME.common.glsl, NAME.bufferA.glsl ...
// NAME.bufferD.glsl and the Image pass NAME.frag, as a project names its pass files.
constexpr const char* kPassesScript = "bench/shaders/Passes";

struct BarePassTexts {
    std::string common;
    std::string buffers[4];
    std::string image;
};

// The texts of kPassesScript; empty where a file cannot be read.
BarePassTexts ReadBarePassTexts();

class BarePasses {
public:
    // Compiles and links the five programs and makes the vertex buffer; false when any failed.
    // Precondition: a context with GLSL ES 3.00, framebuffer objects and float textures is
    // current.
    bool Build(const BarePassTexts& texts);
    // One frame: the four buffers in turn, each into its target of width x height (made, and
    // cleared, at the first frame and on a change of size), then the Image pass into the
    // framebuffer bound before. The caller swaps.
    void Frame(int width, int height, float time, int frame);
    // Every target back to zero, as a restart of time does.
    void Clear();
    // Deletes every GL object. Precondition: the same context is current.
    void Delete();

private:
    struct Program {
        GLuint id = 0;
        GLint resolution = -1, time = -1, frame = -1, channel0 = -1;
    };
    void MakeTargets(int width, int height);
    void Draw(const Program& program, GLuint input, int width, int height, float time, int frame) const;

    Program m_programs[5];  // buffers A to D, then Image
    GLuint m_corners = 0;
    GLuint m_textures[4][2] = {};
    GLuint m_framebuffers[4][2] = {};
    int m_read[4] = {};
    int m_width = 0, m_height = 0;
};
