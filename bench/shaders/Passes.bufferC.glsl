// Buffer C: half of what the buffer before it drew (Buffer A: the frame before's Buffer D),
// half a noise of its own that drifts with time.
void mainImage(out vec4 fragColor, in vec2 fragCoord)
{
    vec4 before = texture(iChannel0, fragCoord / iResolution.xy);
    vec2 p = fragCoord / iResolution.y * 4.0 + vec2(9.7, 4.1) + vec2(0.3 * iTime, 0.0);
    fragColor = 0.5 * before + 0.5 * vec4(vec3(0.6, 0.3, 1.0) * Octaves(p), 1.0);
}
