// The reference of lumora-render: what a program written for this one job does. It makes a
// surfaceless EGL context, compiles the three default shader files, draws the built-in sphere
// (the same triangles, from ShapeGeometry) with the same light and material at 512 x 512 into
// a framebuffer object and reads the pixels back. It writes nothing; scripts/bench-process.py
// times it as a whole process beside lumora-render.
//
//   minimal_egl VERT GEOM FRAG    (exit status 0 when the pixels were read)

#define GL_GLEXT_PROTOTYPES 1
// Both defines make the headers declare the extension entry points as functions, so calls such as
// glGenRenderbuffers and eglGetPlatformDisplay are made directly and not looked up at run time.
#define EGL_EGLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "render/core/ShapeGeometry.h"

namespace {

// One side of the square target, used for both renderbuffers, the viewport and the read-back: 512
// x 512 x 3 = 786432 bytes of RGB.
constexpr int kSize = 512;

std::string ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Only the link status is checked in main, so a stage that fails to compile shows up there as a
// failed link.
GLuint Compile(GLenum type, const char* path)
{
    const std::string text = ReadFile(path);
    // source points into text, which lives until the return; glShaderSource copies the string, so
    // the shader does not depend on it afterwards.
    const char* source = text.c_str();
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

bool MakeContext()
{
    const EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_API))
        return false;
    // No surface is ever made: the context is made current with EGL_NO_SURFACE, so all drawing
    // goes to the framebuffer object that main builds.
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // A count below 1 means no config matched, and then config would still be null.
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1)
        return false;
    const EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    return context != EGL_NO_CONTEXT && eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
}

void Vertex(const Vec3d& v)
{
    // The normal is the position's direction, as for a sphere about the origin; normal and texture
    // coordinate must be set before glVertex3d, which takes the current ones.
    const Vec3d n = Normalise(v);
    const TexCoord tc = PlanarTexCoord(v);
    glNormal3d(n.x, n.y, n.z);
    glTexCoord2d(tc.s, tc.t);
    glVertex3d(v.x, v.y, v.z);
}

}  // namespace

int main(int argc, char** argv)
{
    // The argument count is tested first, so no context is made for a wrong command line.
    if (argc != 4 || !MakeContext())
        return 1;
    GLuint buffers[2], framebuffer;
    glGenRenderbuffers(2, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSize, kSize);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kSize, kSize);
    glGenFramebuffers(1, &framebuffer);
    // This framebuffer stays bound, so the clear, the draw and glReadPixels all use it.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);

    const GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, argv[1]));
    glAttachShader(program, Compile(GL_GEOMETRY_SHADER, argv[2]));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, argv[3]));
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
        return 1;

    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    gluPerspective(35.0, 1.0, 0.03, 150.0);
    glMatrixMode(GL_MODELVIEW);
    gluLookAt(0, 0, 5, 0, 0, 0, 0, 1, 0);
    // A w of 0 makes light 0 directional, shining from (2, 1.5, 1).
    const GLfloat light[4] = {2.0f, 1.5f, 1.0f, 0.0f}, white[4] = {1, 1, 1, 1};
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glLightfv(GL_LIGHT0, GL_AMBIENT, white);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    const GLfloat ambient[4] = {127 / 255.0f, 51 / 255.0f, 25 / 255.0f, 1};
    const GLfloat diffuse[4] = {51 / 255.0f, 127 / 255.0f, 204 / 255.0f, 1};
    const GLfloat specular[4] = {127 / 255.0f, 127 / 255.0f, 127 / 255.0f, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 20.0f);
    // glUniform1i below acts on the program in use, so that program must be bound first.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "lightNumber"), 1);
    // Rescales normals after the modelview transform, so lighting still sees unit normals.
    glEnable(GL_NORMALIZE);
    glBegin(GL_TRIANGLES);
    for (const Triangle& t : SphereTriangles()) {
        Vertex(t.a);
        Vertex(t.b);
        Vertex(t.c);
    }
    glEnd();

    std::vector<unsigned char> pixels(size_t(kSize) * kSize * 3);
    // Each row is 512 x 3 = 1536 bytes; an alignment of 1 adds no row padding, so the buffer size
    // above holds for any kSize.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSize, kSize, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // The centre is the sphere, not the grey background: the frame was drawn.
    const unsigned char* centre = &pixels[(size_t(kSize / 2) * kSize + kSize / 2) * 3];
    // Index (256 x 512 + 256) x 3 = 393984; a 0.5 clear in each channel reads back as 128 from an
    // 8-bit buffer.
    return centre[0] == 128 && centre[1] == 128 && centre[2] == 128 ? 1 : 0;
}
