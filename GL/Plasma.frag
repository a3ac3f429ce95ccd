#version 150 compatibility
// Plasma, the fragment stage: sums of sine waves over the texture coordinates, drifting with
// u_time, coloured through a cosine palette and shaded by the vertex stage's light. On the
// Screen object it fills the whole view.

uniform float u_time;
uniform float parameter1;   // the size of the waves: 0 gives the default, larger is finer

in Surface {
    vec4 colour;
    vec2 texCoord;
} surface;

out vec4 fragColour;

void main()
{
    vec2 p = surface.texCoord * (parameter1 > 0.0 ? parameter1 : 8.0);
    float v = sin(p.x + u_time)
            + sin(p.y + u_time * 1.3)
            + sin((p.x + p.y) * 0.7 + u_time * 0.7)
            + sin(length(p - 4.0) - u_time * 2.0);
    vec3 plasma = 0.5 + 0.5 * cos(3.14159 * v * 0.5 + vec3(0.0, 2.1, 4.2));
    fragColour = vec4(plasma * surface.colour.rgb, 1.0);
}
