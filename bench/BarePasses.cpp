// Runs a chain of four buffer passes and one image pass on plain GL for the benchmarks. Each pass
// text, read from files named after kPassesScript, is wrapped with the common text in a fixed
// prologue and epilogue and linked into one of five programs. Each frame, buffers A to D draw in
// turn into ping-pong float textures, each reading the previous buffer's newest output through
// iChannel0; the image pass then draws D's output into whatever framebuffer was bound on entry.
// Build comes before Frame; Frame remakes the targets when the size changes, and Delete frees
// everything and resets the object.
#define GL_GLEXT_PROTOTYPES 1  // a bare program calls libGL's GL 3.0 functions directly
#include "bench/BarePasses.h"

#include <GL/glext.h>

#include "bench/BareScreen.h"

namespace {

const char* const kBufferSuffixes[4] = {".bufferA.glsl", ".bufferB.glsl", ".bufferC.glsl", ".bufferD.glsl"};

const char kVertex[] =
    "#version 300 es\n"
    "in vec2 corner;\n"
    "void main() { gl_Position = vec4(corner, 0.0, 1.0); }\n";

const char kPrologue[] =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "uniform vec3 iResolution;\n"
    "uniform float iTime;\n"
    "uniform int iFrame;\n"
    "uniform sampler2D iChannel0;\n"
    "out vec4 outColour;\n";

const char kEpilogue[] = "\nvoid main() { mainImage(outColour, gl_FragCoord.xy); }\n";

// Returns 0 when either stage fails to compile or the link fails; the stage objects are deleted
// either way, since a linked program keeps what it needs.
GLuint Link(const std::string& fragment)
{
    const GLuint shaders[2] = {CompileBareStage(GL_VERTEX_SHADER, kVertex),
                               CompileBareStage(GL_FRAGMENT_SHADER, fragment)};
    GLuint program = 0;
    if (shaders[0] && shaders[1]) {
        program = glCreateProgram();
        glAttachShader(program, shaders[0]);
        glAttachShader(program, shaders[1]);
        // Bound before linking so that corner sits at attribute 0, which Frame's vertex pointer
        // uses.
        glBindAttribLocation(program, 0, "corner");
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) {
            glDeleteProgram(program);
            program = 0;
        }
    }
    for (GLuint shader : shaders)
        if (shader)
            glDeleteShader(shader);
    return program;
}

}  // namespace

BarePassTexts ReadBarePassTexts()
{
    const std::string base = kPassesScript;
    BarePassTexts texts;
    texts.common = ReadBenchFile(base + ".common.glsl");
    for (int b = 0; b < 4; ++b)
        texts.buffers[b] = ReadBenchFile(base + kBufferSuffixes[b]);
    texts.image = ReadBenchFile(base + ".frag");
    return texts;
}

bool BarePasses::Build(const BarePassTexts& texts)
{
    // Programs 0 to 3 are buffers A to D and 4 is the image; a failed pass ends the build, leaving
    // the earlier programs for Delete to free.
    for (int p = 0; p < 5; ++p) {
        const std::string& text = p < 4 ? texts.buffers[p] : texts.image;
        Program& program = m_programs[p];
        program.id = Link(kPrologue + texts.common + "\n" + text + kEpilogue);
        if (!program.id)
            return false;
        // A uniform that a pass does not use has location -1, and GL ignores glUniform calls on
        // it.
        program.resolution = glGetUniformLocation(program.id, "iResolution");
        program.time = glGetUniformLocation(program.id, "iTime");
        program.frame = glGetUniformLocation(program.id, "iFrame");
        program.channel0 = glGetUniformLocation(program.id, "iChannel0");
    }
    // A four-corner triangle strip that covers all of clip space.
    static const GLfloat kCorners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenBuffers(1, &m_corners);
    glBindBuffer(GL_ARRAY_BUFFER, m_corners);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kCorners), kCorners, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

void BarePasses::MakeTargets(int width, int height)
{
    // Names are made once, on the first call; later calls only give the existing textures storage
    // of the new size.
    if (m_textures[0][0] == 0) {
        glGenTextures(8, &m_textures[0][0]);
        glGenFramebuffers(8, &m_framebuffers[0][0]);
    }
    for (int b = 0; b < 4; ++b) {
        for (int t = 0; t < 2; ++t) {
            glBindTexture(GL_TEXTURE_2D, m_textures[b][t]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
            glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffers[b][t]);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_textures[b][t], 0);
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_width = width;
    m_height = height;
    // Fresh storage has undefined contents, so every target is zeroed and each buffer starts by
    // reading half 0.
    Clear();
}

void BarePasses::Clear()
{
    // The caller's framebuffer binding is put back afterwards.
    GLint before = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &before);
    glClearColor(0, 0, 0, 0);
    for (int b = 0; b < 4; ++b) {
        m_read[b] = 0;
        for (GLuint framebuffer : m_framebuffers[b]) {
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(before));
}

void BarePasses::Draw(const Program& program, GLuint input, int width, int height, float time, int frame) const
{
    glUseProgram(program.id);
    glUniform3f(program.resolution, float(width), float(height), 1.0f);
    glUniform1f(program.time, time);
    glUniform1i(program.frame, frame);
    glUniform1i(program.channel0, 0);
    glBindTexture(GL_TEXTURE_2D, input);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void BarePasses::Frame(int width, int height, float time, int frame)
{
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    if (width != m_width || height != m_height)
        MakeTargets(width, height);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glBindBuffer(GL_ARRAY_BUFFER, m_corners);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glActiveTexture(GL_TEXTURE0);
    for (int b = 0; b < 4; ++b) {
        // (b + 3) % 4 is the buffer before: A reads D from the last frame, and B reads the A just
        // drawn.
        const int before = (b + 3) % 4;
        // Writes the half not being read, then flips: read 0 means write 1, and 1 is read next.
        const int write = 1 - m_read[b];
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffers[b][write]);
        Draw(m_programs[b], m_textures[before][m_read[before]], width, height, time, frame);
        m_read[b] = write;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    Draw(m_programs[4], m_textures[3][m_read[3]], width, height, time, frame);
    // Unbinding leaves the caller's state as it was found, apart from the viewport and the depth
    // test.
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glDisableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void BarePasses::Delete()
{
    for (Program& program : m_programs) {
        if (program.id)
            glDeleteProgram(program.id);
        program = {};
    }
    if (m_textures[0][0]) {
        glDeleteFramebuffers(8, &m_framebuffers[0][0]);
        glDeleteTextures(8, &m_textures[0][0]);
    }
    if (m_corners)
        glDeleteBuffers(1, &m_corners);
    *this = BarePasses();
}
