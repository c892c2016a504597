#version 110
// One-axis blur of tex in a single pass: 16 bilinear taps at offsets[i]
// texels along direction (texture units per texel), weighted by weights[i]
// (unused taps weigh 0). Coordinates are clamped so the blur never wraps
// around the picture's edges. A fixed tap count lets the compiler unroll
// the loop.
uniform sampler2D tex;
uniform vec2 direction;
uniform float offsets[16];
uniform float weights[16];
varying vec2 uv;

void main()
{
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 16; ++i) {
        sum += texture2D(tex, clamp(uv + direction * offsets[i], 0.0, 1.0)) * weights[i];
    }
    gl_FragColor = sum;
}
