// The Image pass of the Feedback example: Buffer A's trail (iChannel0), its brightness
// brought into the screen's range.
void mainImage(out vec4 fragColor, in vec2 fragCoord)
{
    vec3 trail = texture(iChannel0, fragCoord / iResolution.xy).rgb;
    fragColor = vec4(1.0 - exp(-1.5 * trail), 1.0);
}
