// Builds and draws the bare reference for the moving Screen program. Script files are read whole
// into strings and each stage is compiled on its own. A vertex and a fragment stage are linked
// into one program whose u_time location is kept. Each frame clears, resets both matrices and
// sends one quad through that program in immediate mode.
#define GL_GLEXT_PROTOTYPES 1  // a bare program calls libGL's GL 2.0 functions directly
#include "bench/BareScreen.h"

#include <GL/glext.h>

#include <fstream>
#include <iterator>

std::string ReadBenchFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened leaves the stream failed, so the iterator range is empty and so
    // is the string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

GLuint CompileBareStage(GLenum type, const std::string& text)
{
    const GLuint shader = glCreateShader(type);
    const GLchar* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    // A stage that fails is deleted at once and reported only as 0; its log is not read.
    if (!compiled) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

BareScreenProgram BuildBareScreenProgram(const std::string& vertex, const std::string& fragment)
{
    BareScreenProgram screen;
    const GLuint shaders[2] = {CompileBareStage(GL_VERTEX_SHADER, vertex),
                               CompileBareStage(GL_FRAGMENT_SHADER, fragment)};
    // The program is linked only when both stages compiled; otherwise screen.program stays 0.
    if (shaders[0] && shaders[1]) {
        screen.program = glCreateProgram();
        glAttachShader(screen.program, shaders[0]);
        glAttachShader(screen.program, shaders[1]);
        glLinkProgram(screen.program);
        GLint linked = 0;
        glGetProgramiv(screen.program, GL_LINK_STATUS, &linked);
        if (!linked) {
            glDeleteProgram(screen.program);
            screen.program = 0;
        }
    }
    // The stages are released whether or not the link worked; GL frees attached ones along with
    // the program.
    for (GLuint shader : shaders) {
        if (shader)
            glDeleteShader(shader);
    }
    if (screen.program)
        screen.timeLocation = glGetUniformLocation(screen.program, "u_time");
    return screen;
}

void DrawBareScreenFrame(const BareScreenProgram& screen, int width, int height, float time)
{
    glViewport(0, 0, width, height);
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Identity matrices make the quad's corners at -1 and 1 clip space, so it covers the whole
    // viewport.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glUseProgram(screen.program);
    glUniform1f(screen.timeLocation, time);
    // The view's quad, corner for corner.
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
    // Unbound so fixed-function drawing after this frame is not run through the program.
    glUseProgram(0);
}
