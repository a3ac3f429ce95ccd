// Buffer A of the Feedback example: each frame keeps most of the frame before (iChannel0 is
// this buffer itself) and adds a light that moves with time, so it leaves a trail.
void mainImage(out vec4 fragColor, in vec2 fragCoord)
{
    vec3 before = texture(iChannel0, fragCoord / iResolution.xy).rgb;
    vec2 p = (2.0 * fragCoord - iResolution.xy) / iResolution.y;
    vec2 light = 0.65 * vec2(cos(1.3 * iTime), sin(2.1 * iTime));
    float glow = 0.002 / (0.0005 + dot(p - light, p - light));
    fragColor = vec4(before * 0.975 + glow * vec3(0.9, 0.45, 0.15), 1.0);
}
