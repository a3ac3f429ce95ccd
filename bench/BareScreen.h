#pragma once
// The Screen object's moving picture as the least a GL program does to draw it, for the
// references of draw_bench and minimal_gl_app: the vertex and fragment texts of a bench
// script compiled into one program (its geometry text is empty), and the view's quad, corner
// to corner in clip space, sent in immediate mode under identity matrices.

#include <GL/gl.h>

#include <string>

// The script both sides draw (NAME.vert, NAME.geom, NAME.frag), from the project root: it uses
// u_time only, so Lumora's view draws it frame after frame.
constexpr const char* kScreenScript = "bench/shaders/ScreenTime";

// The file's bytes; empty when it cannot be read.
std::string ReadBenchFile(const std::string& path);

// One shader of the text, compiled; 0 when it does not compile. Precondition: a GL 2.0
// context is current.
GLuint CompileBareStage(GLenum type, const std::string& text);

struct BareScreenProgram {
    GLuint program = 0;  // 0 when a stage did not compile or the program did not link
    GLint timeLocation = -1;
};

// Precondition: a GL 2.0 context is current.
BareScreenProgram BuildBareScreenProgram(const std::string& vertex, const std::string& fragment);

// Clears the colour and depth buffers of a width x height viewport and draws the quad through
// the program with u_time set; the caller swaps. Precondition: the program's context is current.
void DrawBareScreenFrame(const BareScreenProgram& screen, int width, int height, float time);
