#version 110
// The sharp capture (tex0) plus its blurred, brightened copy (tex1).
uniform sampler2D tex0;
uniform sampler2D tex1;
varying vec2 uv;

void main()
{
    vec3 sharp = texture2D(tex0, uv).rgb;
    vec3 glow = texture2D(tex1, uv).rgb;
    gl_FragColor = vec4(sharp + glow, 1.0);
}
