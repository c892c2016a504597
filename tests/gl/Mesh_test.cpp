// Meshes under a real context: a lit cube read back (the face towards the
// light is brighter than the one it grazes), the vertex buffer drawing the
// same picture as immediate mode, and the draw and material counters.

#include <GL/glew.h>
#include <GL/glu.h>

#include "RenderTestSupport.h"

#include "render/Light.h"
#include "render/Material.h"
#include "render/Mesh.h"
#include "render/ObjLoader.h"
#include "render/RenderStatistics.h"
#include "render/VertexBuffer.h"

using namespace democore;
using rendertest::LogCapture;
using rendertest::readPixel;

namespace {

// Camera on the diagonal between +x and +z, light far out on +x: the +x face
// faces the light, the +z face is grazed by it.
void setUpLitScene()
{
    glViewport(0, 0, rendertest::kWindowWidth, rendertest::kWindowHeight);
    getDemoSystem().setPerspective();
    // gluLookAt multiplies onto the current matrix instead of replacing it, so this relies on
    // setPerspective leaving a fresh modelview; otherwise the camera would pile up when one test
    // calls the helper several times.
    gluLookAt(4.0, 1.0, 4.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    Light light;
    light.setPosition(Vector3(50.0f, 0.0f, 0.0f));
    // OpenGL transforms a light position by the modelview current at the time it is set. Applying
    // the light after the camera is what makes (50, 0, 0) a world position.
    light.apply(GL_LIGHT0);
    Material material;
    material.ambient.set(0.0f, 0.0f, 0.0f, 1.0f);
    material.apply();
}

// Undoes just the lighting switches. Matrices, material, disabled texturing and the drawn pixels
// stay, so a test can still read the picture afterwards.
void tearDownLitScene()
{
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
}

// Window position (origin bottom left) of a point under the current matrices.
std::array<int, 2> project(double x, double y, double z)
{
    // The matrices are read live from OpenGL, so call this while the camera that drew the picture
    // is still set. Hidden points get a position too, since the depth in wz is dropped.
    GLdouble model[16];
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble wx = 0;
    GLdouble wy = 0;
    GLdouble wz = 0;
    gluProject(x, y, z, model, projection, viewport, &wx, &wy, &wz);
    return {static_cast<int>(wx), static_cast<int>(wy)};
}

int brightness(const std::array<int, 4>& pixel)
{
    // Ranges from 0 to 765. Alpha is left out because the background is cleared with alpha 1 and
    // would otherwise not count as black.
    return pixel[0] + pixel[1] + pixel[2];
}

// Lit pixels in a 300 x 300 square around a window position.
int litPixelsAround(const std::array<int, 2>& centre)
{
    const int side = 300;
    std::vector<unsigned char> pixels(side * side * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The whole square has to lie inside the window, as pixels read from outside it are undefined.
    glReadPixels(centre[0] - side / 2, centre[1] - side / 2, side, side, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        lit += (pixels[i] + pixels[i + 1] + pixels[i + 2]) > 0 ? 1 : 0;
    }
    return lit;
}

}  // namespace

TEST(MeshGL, LitCubeFaceTowardsTheLightIsBrighter)
{
    VELLA_REQUIRE_WINDOW();
    auto cube = createCube(Matrix4());
    // Cleared before setUpLitScene, so the helper's own material.apply() falls inside the counted
    // span and the single bound material expected below covers it as well as the draw.
    resetRenderStatistics();
    setUpLitScene();
    cube->draw(0);
    const auto lit = project(1.0, 0.0, 0.0);
    const auto grazed = project(0.0, 0.0, 1.0);
    const auto outside = project(0.0, 3.0, 0.0);
    const int litValue = brightness(readPixel(lit[0], lit[1]));
    const int grazedValue = brightness(readPixel(grazed[0], grazed[1]));
    tearDownLitScene();

    EXPECT_GT(litValue, 300) << "the lit face should be bright";
    EXPECT_GT(grazedValue, 0) << "the grazed face is still drawn";
    // The margin keeps a nearly flat shading from passing: 350 against 250 would still fail.
    EXPECT_GT(litValue, grazedValue + 100);
    EXPECT_EQ(brightness(readPixel(outside[0], outside[1])), 0);
    EXPECT_EQ(getRenderStatistics().meshesDrawn, 1);
    EXPECT_EQ(getRenderStatistics().materialsBound, 1);
}

TEST(MeshGL, VertexBufferDrawsWhatImmediateModeDraws)
{
    VELLA_REQUIRE_WINDOW();
    // At full size the top face would sit at y 1, level with the camera, and be seen edge-on.
    // Scaled to 0.8 it is just visible and can be probed.
    auto cube = createCube(Matrix4::scale(0.8f, 0.8f, 0.8f));
    std::vector<std::array<int, 2>> probes;
    setUpLitScene();
    for (double y : {-0.5, 0.0, 0.5}) {
        probes.push_back(project(0.8, y, 0.3));
        probes.push_back(project(0.3, y, 0.8));
        // On the top face y is fixed at 0.8, so the loop value serves as z here. The three rounds
        // give nine probes over the three visible faces.
        probes.push_back(project(0.2, 0.8, y));
    }
    cube->draw(0);
    std::vector<std::array<int, 4>> immediate;
    for (const auto& probe : probes) {
        immediate.push_back(readPixel(probe[0], probe[1]));
    }

    // Created after the immediate mode pixels are stored, so the same mesh supplies both pictures.
    cube->createVertexBuffer();
    ASSERT_TRUE(cube->hasVertexBuffer());
    ASSERT_TRUE(cube->getVertexBuffer()->hasData());
    // 6 faces of 2 triangles with 3 vertices each make 36.
    EXPECT_EQ(cube->getVertexBuffer()->getVertexCount(), 36);
    // Clears the first picture; without this, a buffer draw that produced nothing would be
    // compared with the old pixels and pass.
    setUpLitScene();
    cube->draw(0);
    for (size_t i = 0; i < probes.size(); ++i) {
        const auto buffered = readPixel(probes[i][0], probes[i][1]);
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(buffered[channel], immediate[i][channel], 2) << "probe " << i;
        }
        // Two black pictures would also agree, so the probes must be lit as well.
        EXPECT_GT(brightness(buffered), 0) << "probe " << i;
    }
    // The buffer draw leaves no array buffer bound behind it.
    GLint bound = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);

    // Wireframe falls back to immediate mode: only the edges are drawn.
    const int filled = litPixelsAround(project(0.0, 0.0, 0.0));
    // Wipes the filled cube, whose pixels had to be counted before this call.
    setUpLitScene();
    cube->draw(MESH_WIREFRAME);
    const int wire = litPixelsAround(project(0.0, 0.0, 0.0));
    EXPECT_GT(wire, 0);
    // The outline must cover less than a fifth of the filled area: with 50000 filled pixels, fewer
    // than 10000.
    EXPECT_LT(wire * 5, filled);
    GLint polygonMode[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    // A polygon mode left on lines would turn later filled drawing into outlines.
    EXPECT_EQ(polygonMode[0], GL_FILL);
    tearDownLitScene();
}

TEST(MeshGL, EmptyMeshBufferIsLoggedAtCreationAndOnDraw)
{
    VELLA_REQUIRE_WINDOW();
    LogCapture log;
    // One vertex position and no face, so there is nothing to put into a buffer.
    auto mesh = parseObj("empty.obj", "v 0 0 0\n");
    mesh->createVertexBuffer();
    mesh->draw(0);
    mesh->draw(0);
    EXPECT_TRUE(log.contains("    Trying to create a VBO with no data for mesh empty.obj!"));
    // The message repeats per draw, so two draws give two entries.
    EXPECT_EQ(log.count("trying to render a VBO that has no vertices"), 2);
}

TEST(MeshGL, LightAndMaterialReachTheFixedFunctionState)
{
    VELLA_REQUIRE_WINDOW();
    glMatrixMode(GL_MODELVIEW);
    // Light positions are stored in eye coordinates; (1, 2, 3) reads back unchanged only under an
    // identity modelview.
    glLoadIdentity();
    Light light;
    light.setPosition(Vector3(1.0f, 2.0f, 3.0f));
    light.setDiffuse(Color3(0.5f, 0.25f, 0.125f), 1.0f);
    light.setAmbient(0.1f, 0.2f, 0.3f, 0.4f);
    light.setSpecular(Vector3(0.7f, 0.8f, 0.9f), 1.0f);
    light.linearAttenuation = 0.5f;
    light.spotExponent = 3.0f;
    light.apply(GL_LIGHT1);
    const struct {
        GLenum property;
        float expected[4];
    } lightCases[] = {
        {GL_POSITION, {1.0f, 2.0f, 3.0f, 1.0f}},
        {GL_DIFFUSE, {0.5f, 0.25f, 0.125f, 1.0f}},
        {GL_AMBIENT, {0.1f, 0.2f, 0.3f, 0.4f}},
        {GL_SPECULAR, {0.7f, 0.8f, 0.9f, 1.0f}},
        {GL_LINEAR_ATTENUATION, {0.5f}},
        {GL_CONSTANT_ATTENUATION, {1.0f}},
        {GL_SPOT_EXPONENT, {3.0f}},
    };
    for (const auto& c : lightCases) {
        GLfloat value[4] = {};
        glGetLightfv(GL_LIGHT1, c.property, value);
        // Colours and the position have four components, the other properties one. Comparing four
        // for those would test the zero padding of the table.
        const int count = c.property == GL_POSITION || c.property == GL_DIFFUSE || c.property == GL_AMBIENT ||
                                  c.property == GL_SPECULAR
                              ? 4
                              : 1;
        for (int i = 0; i < count; ++i) {
            EXPECT_FLOAT_EQ(value[i], c.expected[i]) << "light property " << c.property << " component " << i;
        }
    }

    Material dark;
    dark.ambient.set(0.0f, 0.0f, 0.0f, 1.0f);
    // Sets a known ambient of 0, distinct from OpenGL's default of 0.2, so the last check can tell
    // whether the next apply touched it.
    dark.apply();
    Material material;
    material.diffuse.set(1.0f, 0.5f, 0.0f, 1.0f);
    material.specular.fade = 0.5f;  // alpha goes out as a * fade
    material.shininess = 20.0f;
    material.apply(true, false, true, false, true);
    GLfloat diffuse[4] = {};
    GLfloat ambient[4] = {};
    GLfloat specular[4] = {};
    GLfloat shininess = 0.0f;
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    // Specular is read from the back face and the rest from the front, so a material applied to
    // one side alone would fail.
    glGetMaterialfv(GL_BACK, GL_SPECULAR, specular);
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_FLOAT_EQ(diffuse[1], 0.5f);
    EXPECT_FLOAT_EQ(specular[3], 0.5f);
    EXPECT_FLOAT_EQ(shininess, 20.0f);
    // The ambient flag was clear: the dark material's ambient stays.
    EXPECT_FLOAT_EQ(ambient[0], 0.0f);
}
