#version 110
// Light 0 and the front material on a flat panel (both sides lit alike),
// blended towards the fog colour between fogstart and fogend units from the
// camera. The alpha is the vertex colour's: the scene fades panels with it.
uniform float fogstart;
uniform float fogend;
varying vec3 eyeVertex;
varying float cameraDistance;

void main()
{
    vec3 n = normalize(cross(dFdx(eyeVertex), dFdy(eyeVertex)));
    vec3 toEye = normalize(-eyeVertex);
    if (dot(n, toEye) < 0.0)
        n = -n;
    vec4 lightPosition = gl_LightSource[0].position;
    vec3 l = lightPosition.w == 0.0 ? normalize(lightPosition.xyz) : normalize(lightPosition.xyz - eyeVertex);
    float diffuse = 0.35 + 0.65 * abs(dot(n, l));
    vec3 h = normalize(l + toEye);
    float specular = pow(max(dot(n, h), 0.0), max(gl_FrontMaterial.shininess, 1.0));
    vec3 colour = gl_FrontLightProduct[0].ambient.rgb + gl_FrontLightProduct[0].diffuse.rgb * diffuse +
                  gl_FrontLightProduct[0].specular.rgb * specular + gl_FrontMaterial.emission.rgb;
    float fog = clamp((cameraDistance - fogstart) / max(fogend - fogstart, 0.0001), 0.0, 1.0);
    gl_FragColor = vec4(mix(colour, gl_Fog.color.rgb, fog), gl_Color.a);
}
