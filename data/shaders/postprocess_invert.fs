#version 110
// tex mixed with its inverse: 0 keeps the picture, 1 inverts it fully.
uniform sampler2D tex;
uniform float blendfactor;
varying vec2 uv;

void main()
{
    vec4 c = texture2D(tex, uv);
    gl_FragColor = vec4(mix(c.rgb, vec3(1.0) - c.rgb, blendfactor), c.a);
}
