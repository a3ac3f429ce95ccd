#pragma once
// Display lists of the built-in sphere and cube, compiled once per process.

#include <GL/gl.h>

struct BuiltInShapes {
    bool built = false;
    GLuint sphereList = 0;
    GLuint cubeList = 0;
};

extern BuiltInShapes g_shapes;

// Compiles both lists unless they exist. Precondition: a GL context is current; needs only
// OpenGL 1.1. The lists belong to that context and go with it.
void BuildShapeLists();
