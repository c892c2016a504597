#version 110
// The sharp capture (tex0) plus the blurred copy (tex1) weighted by bluralpha.
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform float bluralpha;
varying vec2 uv;

void main()
{
    vec3 sharp = texture2D(tex0, uv).rgb;
    vec3 blurred = texture2D(tex1, uv).rgb;
    gl_FragColor = vec4(sharp + blurred * bluralpha, 1.0);
}
