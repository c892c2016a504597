#version 110
// Light 0 and the front material, softened so faces turned away from the
// light keep some of their colour, blended towards the fog colour between
// fogstart and fogend units from the camera. fadeout (0 = fully visible,
// 1 = gone) dissolves the trails into the fog colour and transparency.
uniform float fogstart;
uniform float fogend;
uniform float fadeout;
varying vec3 eyeNormal;
varying vec3 eyeVertex;
varying float cameraDistance;

void main()
{
    vec3 n = normalize(eyeNormal);
    if (!gl_FrontFacing)
        n = -n;
    vec4 lightPosition = gl_LightSource[0].position;
    vec3 l = lightPosition.w == 0.0 ? normalize(lightPosition.xyz) : normalize(lightPosition.xyz - eyeVertex);
    float diffuse = 0.35 + 0.65 * max(dot(n, l), 0.0);
    vec3 h = normalize(l + normalize(-eyeVertex));
    float specular = pow(max(dot(n, h), 0.0), max(gl_FrontMaterial.shininess, 1.0));
    vec3 colour = gl_FrontLightProduct[0].ambient.rgb + gl_FrontLightProduct[0].diffuse.rgb * diffuse +
                  gl_FrontLightProduct[0].specular.rgb * specular + gl_FrontMaterial.emission.rgb;
    float fog = clamp((cameraDistance - fogstart) / max(fogend - fogstart, 0.0001), 0.0, 1.0);
    float gone = clamp(fadeout, 0.0, 1.0);
    gl_FragColor = vec4(mix(colour, gl_Fog.color.rgb, max(fog, gone)), 1.0 - gone);
}
