#version 110
// Reduces tex0 to a target a quarter of tapstep's grid on each side: the
// mean of 4 x 4 bilinear taps tapstep apart around the target texel, then,
// when expfactor is above 0, the exposure curve 1 - e^(-c * expfactor).
uniform sampler2D tex0;
uniform float tapstep;
uniform float expfactor;
varying vec2 uv;

void main()
{
    vec3 sum = vec3(0.0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            sum += texture2D(tex0, uv + vec2(float(x) - 1.5, float(y) - 1.5) * tapstep).rgb;
        }
    }
    vec3 c = sum / 16.0;
    if (expfactor > 0.0) {
        c = vec3(1.0) - exp(-c * expfactor);
    }
    gl_FragColor = vec4(c, 1.0);
}
