#version 110
// Brightens tex0 with an exposure curve: 1 - e^(-c * expfactor). Larger
// factors push mid tones towards white; black stays black.
uniform sampler2D tex0;
uniform float expfactor;
varying vec2 uv;

void main()
{
    vec4 c = texture2D(tex0, uv);
    gl_FragColor = vec4(vec3(1.0) - exp(-c.rgb * expfactor), 1.0);
}
