#version 110
// Lit cube meshes of the Wovenmesh scene (knots and trails). The geometry is in world
// coordinates (the model-view holds only the camera), so the fog distance is
// measured from the world-space camera position.
uniform vec3 cameraposition;
varying vec3 eyeNormal;
varying vec3 eyeVertex;
varying float cameraDistance;

void main()
{
    eyeVertex = (gl_ModelViewMatrix * gl_Vertex).xyz;
    eyeNormal = gl_NormalMatrix * gl_Normal;
    cameraDistance = length(gl_Vertex.xyz - cameraposition);
    gl_Position = ftransform();
}
