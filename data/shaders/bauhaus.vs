#version 110
// Wall panels of the Bauhaus scene. The panels are sent in world
// coordinates without normals (the model-view holds only the camera); the
// fragment shader takes the face normal from the screen-space derivatives.
uniform vec3 cameraposition;
varying vec3 eyeVertex;
varying float cameraDistance;

void main()
{
    eyeVertex = (gl_ModelViewMatrix * gl_Vertex).xyz;
    cameraDistance = length(gl_Vertex.xyz - cameraposition);
    gl_FrontColor = gl_Color;
    gl_Position = ftransform();
}
