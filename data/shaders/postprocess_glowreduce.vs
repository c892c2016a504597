#version 110
// Full-screen pass: passes the unit-0 texture coordinate and the colour on.
varying vec2 uv;

void main()
{
    uv = gl_MultiTexCoord0.xy;
    gl_FrontColor = gl_Color;
    gl_Position = ftransform();
}
