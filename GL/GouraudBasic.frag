#version 150 compatibility
// Colours each pixel with the interpolated lighting. With texturing on, image 0 tints the
// surface and image 1 is added on top (an empty slot adds nothing).

uniform int textureMode;
uniform sampler2D textureImage0;
uniform sampler2D textureImage1;
uniform float parameter1;   // number of bright bands across the texture's t direction

// From the geometry stage, or straight from the vertex stage when that one is left out.
in Surface {
    vec4 colour;
    vec2 texCoord;
} surface;

out vec4 fragColour;

void main()
{
    vec4 result = surface.colour;
    if (textureMode == 1) {
        result *= texture(textureImage0, surface.texCoord);
        result.rgb += texture(textureImage1, surface.texCoord).rgb;
    }
    if (parameter1 > 0.0)
        result.rgb *= 0.75 + 0.25 * step(0.5, fract(surface.texCoord.t * parameter1));
    fragColour = result;
}
