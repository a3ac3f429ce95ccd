#version 150 compatibility
// Gouraud shading: the lighting of light 0 and the front material is computed per vertex
// and interpolated across each triangle.

uniform int lightNumber;
uniform float parameter0;   // pushes every vertex out along its normal (0 = the plain object)

// Matched by its block name, so the same block reaches the geometry stage or, when that
// stage is left out, the fragment stage.
out Surface {
    vec4 colour;
    vec2 texCoord;
} surface;

void main()
{
    vec4 position = gl_Vertex + vec4(normalize(gl_Normal) * parameter0, 0.0);
    vec4 eyePosition = gl_ModelViewMatrix * position;
    vec3 n = normalize(gl_NormalMatrix * gl_Normal);
    vec3 v = normalize(-eyePosition.xyz);

    vec4 colour = gl_FrontMaterial.emission + gl_LightModel.ambient * gl_FrontMaterial.ambient;
    if (lightNumber > 0) {
        // Light 0 is directional: its position is a direction, already in eye space.
        vec3 l = normalize(gl_LightSource[0].position.xyz);
        vec3 h = normalize(l + v);
        float diffuse = max(dot(n, l), 0.0);
        float specular = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), gl_FrontMaterial.shininess) : 0.0;
        colour += gl_LightSource[0].ambient * gl_FrontMaterial.ambient
                + gl_LightSource[0].diffuse * gl_FrontMaterial.diffuse * diffuse
                + gl_LightSource[0].specular * gl_FrontMaterial.specular * specular;
    }
    surface.colour = vec4(colour.rgb, gl_FrontMaterial.diffuse.a);
    surface.texCoord = gl_MultiTexCoord0.st;
    gl_Position = gl_ProjectionMatrix * eyePosition;
}
