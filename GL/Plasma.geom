#version 150 compatibility
// Plasma, the geometry stage: every triangle breathes out along its own face normal and
// back, each a little later than the one before, so the surface ripples with time.

layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;

uniform float u_time;
uniform float parameter0;   // how far a triangle moves out (0: not at all)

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
    // In clip space the face normal is not a direction of the object, so the offset is
    // applied to the projected corners, scaled by their w to keep the same size on screen.
    vec3 a = gl_in[0].gl_Position.xyz / gl_in[0].gl_Position.w;
    vec3 b = gl_in[1].gl_Position.xyz / gl_in[1].gl_Position.w;
    vec3 c = gl_in[2].gl_Position.xyz / gl_in[2].gl_Position.w;
    vec3 normal = normalize(cross(b - a, c - a));
    float breath = parameter0 * (0.5 + 0.5 * sin(u_time * 3.0 - float(gl_PrimitiveIDIn) * 0.05));
    for (int i = 0; i < 3; ++i) {
        surface.colour = corners[i].colour;
        surface.texCoord = corners[i].texCoord;
        gl_Position = gl_in[i].gl_Position + vec4(normal * breath, 0.0) * gl_in[i].gl_Position.w;
        EmitVertex();
    }
    EndPrimitive();
}
