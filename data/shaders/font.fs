#version 110
// Bitmap text: the glyph page's coverage (its alpha) times alpha, in the ink
// colour tinted by the current colour. The scenes set ink to black on the
// white background and to white on the black one of "Neon lights".
uniform sampler2D tex0;
uniform float alpha;
uniform vec3 ink;
varying vec2 uv;

void main()
{
    float coverage = texture2D(tex0, uv).a;
    gl_FragColor = vec4(ink * gl_Color.rgb, coverage * alpha);
}
