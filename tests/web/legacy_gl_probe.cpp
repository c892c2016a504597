// Draws a set of small fixed-function pictures the way the engine draws them (immediate mode,
// vertex buffers, lit and derivative shaders, wide lines, mipmaps, render to texture) and
// prints each one's pixels as hex, so the same source built natively and for the browser
// can be compared picture by picture (tests/web/legacy_gl.sh).

#include <GL/glew.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <SDL/SDL.h>
#else
#include <SDL2/SDL.h>
#endif

namespace {

// Runs a table of draw functions in one small OpenGL window; main clears the picture, calls the
// function, reads the pixels back and writes them as one text line with the GL error code. The
// functions share the one GL context, so its state is what ties them together: each sets its own
// camera and puts back the blending, widths, smoothing and shader it changed, while clearPicture
// turns the depth test off. Programs, textures and buffers are created at first use and kept in
// static variables, so a context must be current before any picture is drawn. This side length is
// used for the window, both cameras, the render target and the readback alike.
const int kSide = 128;

// Compiles and links one vertex and fragment shader pair; the null length arrays mean that the
// sources are zero-terminated. Only the link status is tested, since a shader that did not compile
// makes the link fail too. In that case both shader logs go to standard output and the program
// handle is still returned.
GLuint buildProgram(const char* vertexSource, const char* fragmentSource)
{
    const GLuint vertex = glCreateShaderObjectARB(GL_VERTEX_SHADER);
    const GLuint fragment = glCreateShaderObjectARB(GL_FRAGMENT_SHADER);
    glShaderSourceARB(vertex, 1, &vertexSource, nullptr);
    glCompileShaderARB(vertex);
    glShaderSourceARB(fragment, 1, &fragmentSource, nullptr);
    glCompileShaderARB(fragment);
    const GLuint program = glCreateProgramObjectARB();
    glAttachObjectARB(program, vertex);
    glAttachObjectARB(program, fragment);
    glLinkProgramARB(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[2000];
        glGetShaderInfoLog(vertex, sizeof log, nullptr, log);
        printf("vertex shader: %s\n", log);
        glGetShaderInfoLog(fragment, sizeof log, nullptr, log);
        printf("fragment shader: %s\n", log);
    }
    return program;
}

// The lit mesh shaders' way of reading the light, the material and the fog colour.
const char* kLitVertex = "#version 110\n"
                         "uniform vec3 cameraposition;\n"
                         "varying vec3 eyeNormal;\n"
                         "varying vec3 eyeVertex;\n"
                         "varying float cameraDistance;\n"
                         "void main() {\n"
                         "    eyeVertex = (gl_ModelViewMatrix * gl_Vertex).xyz;\n"
                         "    eyeNormal = gl_NormalMatrix * gl_Normal;\n"
                         "    cameraDistance = length(gl_Vertex.xyz - cameraposition);\n"
                         "    gl_Position = ftransform();\n"
                         "}\n";
// Lights per pixel from the fixed-function state that sendLightAndMaterial sets. A light with w 0
// is a direction, otherwise a point in eye space. The diffuse factor never drops below 0.3, and
// the exponent is held at 1 or more so that pow is not asked for zero to the power zero. Fog is
// linear in the distance: with fogstart 3 and fogend 8, a distance of 5.5 gives 2.5 / 5 = 0.5, an
// even mix with the fog colour. The 0.0001 keeps equal fog limits from dividing by zero.
const char* kLitFragment =
    "#version 110\n"
    "uniform float fogstart;\n"
    "uniform float fogend;\n"
    "varying vec3 eyeNormal;\n"
    "varying vec3 eyeVertex;\n"
    "varying float cameraDistance;\n"
    "void main() {\n"
    "    vec3 n = normalize(eyeNormal);\n"
    "    if (!gl_FrontFacing) n = -n;\n"
    "    vec4 lp = gl_LightSource[0].position;\n"
    "    vec3 l = lp.w == 0.0 ? normalize(lp.xyz) : normalize(lp.xyz - eyeVertex);\n"
    "    float diffuse = 0.3 + 0.7 * max(dot(n, l), 0.0);\n"
    "    vec3 h = normalize(l + normalize(-eyeVertex));\n"
    "    float specular = pow(max(dot(n, h), 0.0), max(gl_FrontMaterial.shininess, 1.0));\n"
    "    vec3 colour = gl_FrontLightProduct[0].ambient.rgb + gl_FrontLightProduct[0].diffuse.rgb * diffuse\n"
    "                + gl_FrontLightProduct[0].specular.rgb * specular + gl_FrontMaterial.emission.rgb;\n"
    "    float fog = clamp((cameraDistance - fogstart) / max(fogend - fogstart, 0.0001), 0.0, 1.0);\n"
    "    gl_FragColor = vec4(mix(colour, gl_Fog.color.rgb, fog), 1.0);\n"
    "}\n";
// Passes the eye-space position on for the fragment shader to differentiate; no normal is read, so
// those sent by drawCube have no effect here.
const char* kFacetVertex = "#version 110\n"
                           "varying vec3 eyeVertex;\n"
                           "void main() {\n"
                           "    eyeVertex = (gl_ModelViewMatrix * gl_Vertex).xyz;\n"
                           "    gl_FrontColor = gl_Color;\n"
                           "    gl_Position = ftransform();\n"
                           "}\n";
// The screen derivatives of the eye position are two vectors lying in the face, so their cross
// product is the face's normal, constant over a flat face. Taking abs makes the result independent
// of the sign of the normal, and the scaling puts each channel between 0.1 and 0.9.
const char* kFacetFragment = "#version 110\n"
                             "varying vec3 eyeVertex;\n"
                             "void main() {\n"
                             "    vec3 n = normalize(cross(dFdx(eyeVertex), dFdy(eyeVertex)));\n"
                             "    gl_FragColor = vec4(abs(n) * 0.8 + 0.1, gl_Color.a);\n"
                             "}\n";
// Hands the glColor value on through gl_FrontColor, which lets the caller tint the blurred
// picture.
const char* kBlurVertex = "#version 110\n"
                          "varying vec2 uv;\n"
                          "void main() {\n"
                          "    uv = gl_MultiTexCoord0.xy;\n"
                          "    gl_FrontColor = gl_Color;\n"
                          "    gl_Position = ftransform();\n"
                          "}\n";
// A horizontal box blur of nine equal samples, 0.01 apart in texture coordinates. On a texture 128
// wide that is 1.28 texels a step, reaching 5.12 texels to either side. Samples beyond the border
// are clamped to it, so the edge colour is repeated and the divisor stays 9.
const char* kBlurFragment = "#version 110\n"
                            "uniform sampler2D tex;\n"
                            "varying vec2 uv;\n"
                            "void main() {\n"
                            "    vec4 sum = vec4(0.0);\n"
                            "    for (int i = -4; i <= 4; ++i)\n"
                            "        sum += texture2D(tex, clamp(uv + vec2(float(i) * 0.01, 0.0), 0.0, 1.0));\n"
                            "    gl_FragColor = sum / 9.0 * gl_Color;\n"
                            "}\n";

// Loads both matrices afresh, as gluPerspective and gluLookAt multiply onto the current one, and
// leaves the model-view matrix selected. The aspect of 1 suits the square picture. The eye point
// (2, 1.5, 4) is repeated as cameraposition in bindLitProgram, and the two must change together or
// the fog distance is wrong.
void perspectiveCamera()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60, 1, 0.5, 50);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(2, 1.5, 4, 0, 0, 0, 0, 1, 0);
}

// One unit is one pixel with the origin at the bottom left, so pixel centres lie at half units
// such as 40.5.
void pixelCamera()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kSide, 0, kSide, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// The program must already be in use, because glUniform1fARB writes to the current program and the
// argument only serves to find the location. A name that the program lacks gives location -1,
// which GL ignores without an error.
void setUniform(GLuint program, const char* name, float value)
{
    glUniform1fARB(glGetUniformLocationARB(program, name), value);
}

// A unit cube of quads, one normal given before each face's vertices.
void drawCube()
{
    // The faces lie at distance 1 from the origin, so the cube reaches from -1 to 1 on each axis.
    const float normals[6][3] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    glBegin(GL_QUADS);
    for (const auto& n : normals) {
        // Rotating the components of an axis normal gives a vector at right angles to it, and v is
        // the cross product of n and u. For n = (0, 0, 1) this makes u = (0, 1, 0) and v = (-1, 0,
        // 0).
        const float u[3] = {n[1], n[2], n[0]};
        const float v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
        glNormal3f(n[0], n[1], n[2]);
        for (int k = 0; k < 4; ++k) {
            // The signs run (-1,-1), (1,-1), (1,1), (-1,1), walking round the face instead of
            // crossing it. For n = (0, 0, 1) the corners are (1,-1,1), (1,1,1), (-1,1,1) and
            // (-1,-1,1), counter-clockwise from outside, so gl_FrontFacing is true there.
            const float su = (k == 0 || k == 3) ? -1.0f : 1.0f;
            const float sv = k < 2 ? -1.0f : 1.0f;
            glVertex3f(n[0] + su * u[0] + sv * v[0], n[1] + su * u[1] + sv * v[1], n[2] + su * u[2] + sv * v[2]);
        }
    }
    glEnd();
}

// Call this after the camera is set: GL transforms the light position and spot direction by the
// model-view matrix current at the call, and kLitFragment expects the position in eye space.
// Fixed-function lighting itself is never enabled; the shader reads these values as built-in
// uniforms. It takes the products of light and material, for example a diffuse red of 0.9 * 0.3 =
// 0.27.
void sendLightAndMaterial(const GLfloat position[4])
{
    const GLfloat diffuse[4] = {0.9f, 0.8f, 0.7f, 1}, ambient[4] = {0.2f, 0.2f, 0.3f, 1}, white[4] = {1, 1, 1, 1};
    const GLfloat spot[4] = {0, 0, 1, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, spot);
    glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 0);
    glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 1);
    const GLfloat materialDiffuse[4] = {0.3f, 0.6f, 0.9f, 1}, grey[4] = {0.5f, 0.5f, 0.5f, 1};
    // The fog colour equals the clear colour in clearPicture, so distant surfaces fade into the
    // background.
    const GLfloat emission[4] = {0.05f, 0, 0, 1}, fog[4] = {0.1f, 0.1f, 0.2f, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, materialDiffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, grey);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, grey);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 20);
    glFogfv(GL_FOG_COLOR, fog);
}

// Links the program on the first call and shares it between drawLitCube and drawVertexBuffers. It
// leaves the program in use, and the caller has to switch back to program 0 after drawing.
GLuint bindLitProgram()
{
    static const GLuint program = buildProgram(kLitVertex, kLitFragment);
    glUseProgramObjectARB(program);
    setUniform(program, "fogstart", 3);
    setUniform(program, "fogend", 8);
    glUniform3fARB(glGetUniformLocationARB(program, "cameraposition"), 2, 1.5f, 4);
    return program;
}

// Two quads that meet at a right angle along x = -1, z = 0. The white one is drawn last, yet its
// half with negative z lies behind the coloured one as seen from the camera, so the picture
// depends on the depth test. drawRenderToTexture draws this same scene into its texture.
void drawCameraAndColours()
{
    perspectiveCamera();
    glEnable(GL_DEPTH_TEST);
    glBegin(GL_QUADS);
    glColor3f(1, 0, 0);
    glVertex3f(-1, -1, 0);
    glColor3f(0, 1, 0);
    glVertex3f(1, -1, 0);
    glColor3f(0, 0, 1);
    glVertex3f(1, 1, 0);
    glColor3f(1, 1, 0);
    glVertex3f(-1, 1, 0);
    glColor3f(1, 1, 1);
    glVertex3f(-1, -1, -1);
    glVertex3f(-1, 1, -1);
    glVertex3f(-1, 1, 1);
    glVertex3f(-1, -1, 1);
    glEnd();
}

// The colour is set once, inside glBegin but ahead of the first vertex, and has to hold for all
// three vertices.
void drawColourBeforeVertices()
{
    pixelCamera();
    glBegin(GL_TRIANGLES);
    glColor4f(0.9f, 0.5f, 0.2f, 1);
    glVertex2f(10, 10);
    glVertex2f(118, 20);
    glVertex2f(60, 110);
    glEnd();
}

// The angle step of 1.0472 is a sixth of a turn, giving a hexagon of radius 30 around (40, 40).
// The five vertex pairs of the strip make four quads, each 12 wide, from x = 70 to 118, with
// colours blended between pairs; the middle pair is (0.5, 0.3, 0.5).
void drawPolygonAndQuadStrip()
{
    pixelCamera();
    glColor3f(0.2f, 0.8f, 0.4f);
    glBegin(GL_POLYGON);
    for (int i = 0; i < 6; ++i)
        glVertex2f(40 + 30 * cosf(i * 1.0472f), 40 + 30 * sinf(i * 1.0472f));
    glEnd();
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i < 5; ++i) {
        glColor3f(i / 4.0f, 0.3f, 1 - i / 4.0f);
        glVertex2f(70 + i * 12, 80);
        glVertex2f(70 + i * 12, 120);
    }
    glEnd();
}

// Sets the width outside glBegin, where GL allows it, and returns it to 1 at the end so that later
// pictures do not inherit it.
void drawWideLines()
{
    pixelCamera();
    glColor3f(1, 1, 1);
    glLineWidth(4);
    glBegin(GL_LINE_LOOP);
    glVertex2f(20, 20);
    glVertex2f(108, 30);
    glVertex2f(64, 100);
    glEnd();
    glLineWidth(2);
    glColor3f(1, 0.3f, 0.3f);
    glBegin(GL_LINES);
    glVertex2f(10, 120);
    glVertex2f(120, 110);
    glEnd();
    glLineWidth(1);
}

// Blended, smoothed lines in perspective, from thinner than a pixel to two pixels wide, over
// a light square.
void drawSmoothLines()
{
    // The light square is drawn in pixel units before the camera changes to perspective. With the
    // depth test off it only serves as a background and cannot hide the lines.
    pixelCamera();
    glColor3f(0.9f, 0.9f, 0.85f);
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(kSide, 0);
    glVertex2f(kSide, kSide);
    glVertex2f(0, kSide);
    glEnd();
    perspectiveCamera();
    // Line smoothing delivers edge coverage through alpha, so it shows as soft edges only while
    // blending is on.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LINE_SMOOTH);
    const float widths[3] = {0.6f, 1.0f, 2.0f};
    for (int k = 0; k < 3; ++k) {
        glLineWidth(widths[k]);
        glColor4f(0.1f, 0.1f, 0.2f, 0.9f);
        glBegin(GL_LINE_LOOP);
        for (int i = 0; i < 7; ++i) {
            // A seventh of a turn per corner. The three heptagons are shifted by k: the thinnest
            // is centred at (-0.5, -0.7, 0), the middle one at (0, 0, 0.4) and the widest at (0.5,
            // 0.7, 0.8).
            const float a = i * 0.8976f;
            glVertex3f(1.3f * cosf(a) + 0.5f * (k - 1), 1.3f * sinf(a) + 0.7f * (k - 1), 0.4f * k);
        }
        glEnd();
    }
    glLineWidth(1);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_BLEND);
}

// The order matters: the camera comes first because the light position is transformed on sending,
// and the program is bound before the cube is drawn.
void drawLitCube()
{
    perspectiveCamera();
    glEnable(GL_DEPTH_TEST);
    const GLfloat position[4] = {3, 4, 2, 1};
    sendLightAndMaterial(position);
    bindLitProgram();
    drawCube();
    glUseProgramObjectARB(0);
}

void drawFacets()
{
    static const GLuint program = buildProgram(kFacetVertex, kFacetFragment);
    perspectiveCamera();
    glEnable(GL_DEPTH_TEST);
    glUseProgramObjectARB(program);
    glColor4f(1, 1, 1, 1);
    drawCube();
    glUseProgramObjectARB(0);
}

// Texture coordinate (0, 0) goes to (x0, y0), the lower left under pixelCamera, so a texture that
// was rendered into appears upright.
void drawTexturedQuad(float x0, float y0, float x1, float y1)
{
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(x0, y0);
    glTexCoord2f(1, 0);
    glVertex2f(x1, y0);
    glTexCoord2f(1, 1);
    glVertex2f(x1, y1);
    glTexCoord2f(0, 1);
    glVertex2f(x0, y1);
    glEnd();
}

// Draws one 64 x 64 texture at two sizes to use both filters. The 32-pixel quad halves it, which
// selects the first reduced level, while the 72-pixel quad enlarges it by 1.125 and uses plain
// linear filtering.
void drawMipmaps()
{
    static GLuint texture = 0;
    if (!texture) {
        std::vector<unsigned char> pixels(64 * 64 * 4);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                unsigned char* p = &pixels[(y * 64 + x) * 4];
                // Squares of 4 x 4 texels: (4, 0) gives 1 + 0 and is on, (4, 4) gives 1 + 1 and is
                // off. The blue channel is a ramp across the width that ends at 63 * 4 = 252,
                // still within a byte.
                const bool on = ((x / 4) + (y / 4)) & 1;
                p[0] = on ? 255 : 20;
                p[1] = on ? 200 : 40;
                p[2] = static_cast<unsigned char>(x * 4);
                p[3] = 255;
            }
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Builds the levels down to 1 x 1. The mipmapped minifying filter needs the whole set, or
        // the texture counts as incomplete.
        gluBuild2DMipmaps(GL_TEXTURE_2D, 4, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    pixelCamera();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor4f(1, 1, 1, 1);
    drawTexturedQuad(8, 8, 40, 40);
    drawTexturedQuad(48, 48, 120, 120);
    glDisable(GL_TEXTURE_2D);
}

// Square points, then blended, smoothed ones (round on a desktop driver) of growing size,
// opaque and translucent.
void drawPoints()
{
    // The square points are centred on pixel centres, so a size of 5 covers whole pixels: the
    // first spans x = 12 to 17. The smoothed points further down sit off the centres at .3 and .7,
    // which makes their rims depend on partial coverage.
    pixelCamera();
    glPointSize(5);
    glColor3f(1, 1, 0);
    glBegin(GL_POINTS);
    for (int i = 0; i < 8; ++i)
        glVertex2f(14.5f + i * 14, 40.5f);
    glEnd();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POINT_SMOOTH);
    // Opaque, then translucent: the desktop driver raises the alpha inside the rim.
    const float alphas[2] = {1.0f, 0.4f};
    for (int row = 0; row < 2; ++row) {
        glColor4f(0.9f, 0.9f, 1, alphas[row]);
        for (int i = 0; i < 8; ++i) {
            // The point size cannot change between glBegin and glEnd, so each point gets its own
            // pair. Sizes run from 2 to 12.5 and stay below the spacing of 14, so neighbours do
            // not overlap.
            glPointSize(2.0f + i * 1.5f);
            glBegin(GL_POINTS);
            glVertex2f(12.3f + i * 14, 84.7f + row * 26);
            glEnd();
        }
    }
    glDisable(GL_POINT_SMOOTH);
    glDisable(GL_BLEND);
    glPointSize(1);
}

// A cone in three vertex buffers (positions, texture coordinates, normals), drawn with
// client state as the engine's meshes are.
void drawVertexBuffers()
{
    static GLuint buffers[3] = {0, 0, 0};
    static int count = 0;
    if (!buffers[0]) {
        std::vector<float> positions, texCoords, normals;
        for (int i = 0; i < 24; ++i) {
            // The step is a twenty-fourth of a turn, so the last triangle closes the ring. Each
            // one joins the apex to two points on the rim; the cone has no base.
            const float a0 = i * 0.2618f, a1 = (i + 1) * 0.2618f;
            const float q[3][3] = {{0, 1.2f, 0}, {cosf(a0), -0.6f, sinf(a0)}, {cosf(a1), -0.6f, sinf(a1)}};
            const float u[3] = {q[1][0] - q[0][0], q[1][1] - q[0][1], q[1][2] - q[0][2]};
            const float v[3] = {q[2][0] - q[0][0], q[2][1] - q[0][1], q[2][2] - q[0][2]};
            const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
            const float length = sqrtf(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            for (const auto& corner : q) {
                positions.insert(positions.end(), corner, corner + 3);
                texCoords.insert(texCoords.end(), {0.0f, 0.0f});
                // The cross product of u and v points into the cone, so it is negated as well as
                // divided by its length. All three corners share the result, which makes the
                // shading flat per triangle.
                normals.insert(normals.end(), {-n[0] / length, -n[1] / length, -n[2] / length});
            }
        }
        // Three floats make a position, so 24 triangles give 72 vertices. The count is static
        // because the vectors exist only during the first call.
        count = static_cast<int>(positions.size() / 3);
        glGenBuffersARB(3, buffers);
        const std::vector<float>* arrays[3] = {&positions, &texCoords, &normals};
        for (int i = 0; i < 3; ++i) {
            glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffers[i]);
            glBufferDataARB(GL_ARRAY_BUFFER_ARB, arrays[i]->size() * sizeof(float), arrays[i]->data(),
                            GL_STATIC_DRAW_ARB);
        }
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    }
    perspectiveCamera();
    glEnable(GL_DEPTH_TEST);
    const GLfloat position[4] = {-3, 4, 2, 1};
    sendLightAndMaterial(position);
    bindLitProgram();
    glEnableClientState(GL_VERTEX_ARRAY);
    // Each pointer call records the buffer bound at that moment, and the null pointer is an offset
    // of zero into it. Every bind must therefore come directly before its own pointer call.
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffers[0]);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffers[1]);
    glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
    glEnableClientState(GL_NORMAL_ARRAY);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffers[2]);
    glNormalPointer(GL_FLOAT, 0, nullptr);
    glDrawArrays(GL_TRIANGLES, 0, count);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    // With a buffer still bound, a later pointer to client memory would be taken as an offset into
    // that buffer.
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    glUseProgramObjectARB(0);
}

// Acts on whichever framebuffer is bound, which drawRenderToTexture uses to clear its texture as
// well as the window. Turning the depth test off here lets a picture that needs it simply enable
// it.
void clearPicture()
{
    glClearColor(0.1f, 0.1f, 0.2f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
}

// The first picture drawn into a texture (with a depth texture tried first, as the engine
// picks its depth format, then a depth renderbuffer), then blurred onto the screen.
void drawRenderToTexture()
{
    static GLuint framebuffer = 0, colour = 0, program = 0;
    if (!framebuffer) {
        program = buildProgram(kBlurVertex, kBlurFragment);
        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        // The default minifying filter expects mipmaps, and this texture has a single level, so a
        // filter without them is needed for it to be complete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The target has the window's size, so the viewport can stay as it is when the framebuffer
        // is switched.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffersEXT(1, &framebuffer);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, colour, 0);
        GLuint depthTexture = 0;
        glGenTextures(1, &depthTexture);
        glBindTexture(GL_TEXTURE_2D, depthTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSide, kSide, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE,
                     nullptr);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D, depthTexture, 0);
        printf("depth texture complete %d\n",
               glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT);
        // Detaches the depth texture once its status is printed, then a renderbuffer takes its
        // place and is what the picture uses. Both status lines are printed from inside the first
        // draw, and so come before this picture's own line in the output.
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D, 0, 0);
        GLuint depth = 0;
        glGenRenderbuffersEXT(1, &depth);
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depth);
        glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, kSide, kSide);
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depth);
        printf("depth renderbuffer complete %d\n",
               glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    clearPicture();
    drawCameraAndColours();
    // The window has to be bound again before the texture is sampled, since reading a texture
    // while rendering into it is undefined. The second clearPicture also turns off the depth test
    // that drawCameraAndColours enabled.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    clearPicture();
    pixelCamera();
    glUseProgramObjectARB(program);
    glUniform1i(glGetUniformLocationARB(program, "tex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, colour);
    glColor4f(1, 0.9f, 0.8f, 1);
    drawTexturedQuad(0, 0, kSide, kSide);
    glUseProgramObjectARB(0);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// A draw function is called with a freshly cleared window and the depth test off, and has to
// choose its own camera. The name is printed as one field of a line separated by spaces, so it
// contains none.
struct Picture {
    const char* name;
    void (*draw)();
};

// Pictures are drawn and printed in this order.
const Picture kPictures[] = {
    {"camera_and_colours", drawCameraAndColours},
    {"colour_before_vertices", drawColourBeforeVertices},
    {"polygon_and_quad_strip", drawPolygonAndQuadStrip},
    {"wide_lines", drawWideLines},
    {"smooth_lines", drawSmoothLines},
    {"lit_shader", drawLitCube},
    {"derivatives", drawFacets},
    {"mipmaps", drawMipmaps},
    {"points", drawPoints},
    {"vertex_buffers", drawVertexBuffers},
    {"render_to_texture", drawRenderToTexture},
};

}  // namespace

// Returns 1 only when no window or context could be made on the native side; GL errors appear as
// numbers in the output and do not change the exit code.
int main()
{
    SDL_Init(SDL_INIT_VIDEO);
#ifdef __EMSCRIPTEN__
    SDL_SetVideoMode(kSide, kSide, 32, SDL_OPENGL);
#else
    SDL_Window* window = SDL_CreateWindow("probe", 0, 0, kSide, kSide, SDL_WINDOW_OPENGL);
    if (!window || !SDL_GL_CreateContext(window)) {
        printf("no OpenGL window: %s\n", SDL_GetError());
        return 1;
    }
#endif
    // Loads the GL entry points and therefore needs the context created above.
    glewInit();
    std::vector<unsigned char> pixels(kSide * kSide * 4);
    for (const Picture& picture : kPictures) {
        clearPicture();
        picture.draw();
        glFinish();
        // Reads rows from the bottom up. The buffers are never swapped, so the picture is still in
        // the one it was drawn to. Four bytes per pixel keep each row a multiple of four, which
        // suits GL's default row alignment without padding.
        glReadPixels(0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // glGetError also clears the error it reports. The value covers the drawing and the
        // readback, and for a picture that builds its objects on first use, that setup too. The
        // pixels follow as six hex digits each without alpha, 128 * 128 * 6 = 98304 digits in all.
        printf("PICTURE %s %d ", picture.name, static_cast<int>(glGetError()));
        for (int i = 0; i < kSide * kSide; ++i)
            printf("%02x%02x%02x", pixels[i * 4], pixels[i * 4 + 1], pixels[i * 4 + 2]);
        printf("\n");
    }
    // Printed after the last picture, so output lacking this line comes from a run that ended
    // early.
    printf("DONE\n");
    return 0;
}
