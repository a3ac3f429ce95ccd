// The least a moving picture asks of a frame: one uniform, one colour for every pixel.
uniform float u_time;
void main() { gl_FragColor = vec4(fract(u_time), 0.5, 0.5, 1.0); }
