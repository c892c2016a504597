#version 110
// One-axis blur of tex: nine taps spread over +-blurscale (texture units),
// weights summing to 1, result scaled by bluralpha. Coordinates are clamped
// so the blur never wraps around the picture's edges.
uniform sampler2D tex;
uniform float blurscale;
uniform float bluralpha;
varying vec2 uv;

vec4 tap(float offset, float weight)
{
    vec2 p = clamp(uv + vec2(blurscale, 0.0) * offset, 0.0, 1.0);
    return texture2D(tex, p) * weight;
}

void main()
{
    vec4 sum = tap(-1.0, 0.05) + tap(-0.75, 0.09) + tap(-0.5, 0.12) + tap(-0.25, 0.15) + tap(0.0, 0.18)
             + tap(0.25, 0.15) + tap(0.5, 0.12) + tap(0.75, 0.09) + tap(1.0, 0.05);
    gl_FragColor = sum * bluralpha;
}
