#version 150 compatibility
// Passes every triangle through unchanged: a starting point for geometry experiments.

layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;

// The vertex stage's block in, the fragment stage's out: the same name on both sides, so
// this stage can be left out without renaming anything.
in Surface {
    vec4 colour;
    vec2 texCoord;
} corners[];

out Surface {
    vec4 colour;
    vec2 texCoord;
} surface;

void main()
{
    for (int i = 0; i < 3; ++i) {
        surface.colour = corners[i].colour;
        surface.texCoord = corners[i].texCoord;
        gl_Position = gl_in[i].gl_Position;
        EmitVertex();
    }
    EndPrimitive();
}
