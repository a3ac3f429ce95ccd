#version 150 compatibility
// Passes every triangle through unchanged: a starting point for geometry experiments.

layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;

in vec4 vertexColour[];
in vec2 vertexTexCoord[];

out vec4 colour;
out vec2 texCoord;

void main()
{
    for (int i = 0; i < 3; ++i) {
        colour = vertexColour[i];
        texCoord = vertexTexCoord[i];
        gl_Position = gl_in[i].gl_Position;
        EmitVertex();
    }
    EndPrimitive();
}
