#version 150 compatibility
// Plasma, the vertex stage: plain diffuse light from light 0 and the texture coordinates,
// which the fragment stage turns into moving colour. Opens with File > Open; Play/Pause and
// Restart time in the View menu run it.

// The same block as the default shaders', so any of their stages can stand beside these.
out Surface {
    vec4 colour;
    vec2 texCoord;
} surface;

void main()
{
    vec3 n = normalize(gl_NormalMatrix * gl_Normal);
    vec3 l = normalize(gl_LightSource[0].position.xyz);
    surface.colour = vec4(vec3(0.35 + 0.65 * max(dot(n, l), 0.0)), 1.0);
    surface.texCoord = gl_MultiTexCoord0.st;
    gl_Position = ftransform();
}
