// Shared scene habits: palette picks, the scene light, fogged shader binding,
// camera, translucent passes, fade windows and faded text.

#include "scenes/SceneHelpers.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "math/Matrix3.h"
#include "math/Random.h"
#include "render/DemoSystem.h"
#include "render/Font.h"
#include "render/FontManager.h"
#include "render/Light.h"
#include "render/Material.h"
#include "render/Shader.h"
#include "render/ShaderManager.h"
#include "script/ParamManager.h"

namespace democore {

namespace {

// Both pickers index this table with 0 to 3, so its length must stay in step with randomInt(4) and
// count % 4.
const char* const kPaletteNames[4] = {"color1", "color2", "color3", "color4"};

}  // namespace

Color3 pickPaletteColour()
{
    const int index = randomInt(4);
    return getParamManager().getColor3(kPaletteNames[index]);
}

Color3 PaletteCycle::pick()
{
    // Incremented before use: the first cyclic pick is "color2".
    ++count;
    return getParamManager().getColor3(kPaletteNames[count % 4]);
}

void setupSceneLight(Light& light)
{
    ParamManager& params = getParamManager();
    // Must precede the setters, which it would otherwise wipe out; nothing set on the light
    // earlier survives.
    light = Light();
    const Color3 ambient = params.getColor3("lightambient");
    const Color3 diffuse = params.getColor3("lightdiffuse");
    const Color3 specular = params.getColor3("lightspecular");
    light.setAmbient(ambient.r, ambient.g, ambient.b, 1.0f);
    light.setDiffuse(diffuse.r, diffuse.g, diffuse.b, 1.0f);
    light.setSpecular(specular.r, specular.g, specular.b, 1.0f);
    light.setPosition(params.getVector3("lightposition"));
}

Shader* bindFogShader(const std::string& name, const Vector3& eye)
{
    Shader* shader = getShaderManager().getShader(name);
    // Returns before any GL state changes, so callers must check for null before they set uniforms
    // of their own.
    if (!shader) {
        return nullptr;
    }
    const float background = getDemoSystem().glowEnabled() ? 0.0f : 1.0f;
    const GLfloat fogColour[4] = {background, background, background, 1.0f};
    glFogfv(GL_FOG_COLOR, fogColour);
    ParamManager& params = getParamManager();
    // The shader is still bound on return; unbindSceneShader is the counterpart once drawing is
    // done.
    shader->bind();
    shader->setUniform1f("fogstart", params.getFloat("fogstart"));
    shader->setUniform1f("fogend", params.getFloat("fogend"));
    shader->setUniform3f("cameraposition", eye.x, eye.y, eye.z);
    return shader;
}

void unbindSceneShader()
{
    ShaderManager& shaders = getShaderManager();
    if (shaders.getCurrentShader()) {
        shaders.unbindShader();
    }
}

bool applyMaterial(Material* material)
{
    if (!material) {
        return false;
    }
    material->apply(true, true, true, true, true);
    return true;
}

void setCamera(const Vector3& eye, const Vector3& target, const Vector3& up)
{
    // gluLookAt multiplies onto the current matrix, hence the identity first. An up vector
    // parallel to the line of sight gives no usable view. Model-view remains the current matrix
    // mode.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y, up.z);
}

void beginTranslucentPass()
{
    // Line smoothing works through alpha, so it needs this blending. Nothing here is undone
    // afterwards.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
}

void beginFillUnderOutlines()
{
    // By four times the fill's steepest depth slope per pixel (a line keeps
    // the depth of its middle across its width, while the fill's changes by
    // up to √2 times that slope per pixel in any direction), and by four
    // depth units where the fill faces the camera.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(4.0f, 4.0f);
}

void endFillUnderOutlines()
{
    // The offset applies to filled polygons, not lines, so outlines may follow this call; fills
    // drawn before it are pushed back too.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void sendColour(const Color3& colour, float alpha)
{
    glColor4f(colour.r, colour.g, colour.b, alpha);
}

void blendUnlessOpaque(float alpha)
{
    // Switches only the flag: the blend function must already be set, and after an opaque fill the
    // caller has to re-enable blending for smooth outlines, as Sextuplet::drawTiles does.
    if (alpha >= 1.0f) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
    }
}

void approach(Vector3& position, const Vector3& goal, float speed)
{
    // Each call leaves (1 − speed) of the distance: from 0 towards 10 at speed 0.1 the steps give
    // 1, 1.9, 2.71. A speed between 0 and 1 never overshoots.
    position += (goal - position) * speed;
}

Vector3 rotated(const Vector3& v, float ax, float ay, float az)
{
    return v * Matrix3::rotation(ax, ay, az);
}

int integerPart(float value)
{
    constexpr float limit = 1.0e9f;
    // Only NaN differs from itself. Without this test the clamp below would turn it into
    // 1,000,000,000.
    if (!(value == value)) {
        return 0;
    }
    // Clamped before the cast, because converting a float outside int's range is undefined. 2.7
    // gives 2 and −2.7 gives −2.
    return static_cast<int>(std::max(-limit, std::min(limit, value)));
}

float fadeBump(float p, float w0, float w1)
{
    // Rejecting an empty window first also keeps the division below from dividing by zero.
    if (!(w1 > w0) || p < w0 || p > w1) {
        return 0.0f;
    }
    // For the window 0.2 to 0.6, p = 0.3 gives sin(π/4), about 0.71, and p = 0.4 gives the peak of
    // 1.
    return std::sin(kScenePi * (p - w0) / (w1 - w0));
}

float fadeHold(float p, float w0, float w1)
{
    // Tested before the empty window, so with w0 = w1 = 0.5 a p of 0.4 gives 0 and 0.5 gives 1.
    if (p < w0) {
        return 0.0f;
    }
    if (!(w1 > w0) || p > w1) {
        return 1.0f;
    }
    return std::sin(0.5f * kScenePi * (p - w0) / (w1 - w0));
}

void drawFadedText(float x, float y, const std::string& text, float size, int flags, float alpha)
{
    Font* font = getFontManager().getFont("tailue");
    if (!font) {
        return;
    }
    DemoSystem& system = getDemoSystem();
    Shader* shader = getShaderManager().getShader("font");
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    system.setOrthoScreen();
    // At a height of 1080 the scale is 1.5, so x = 100 lands on pixel 150. The scaling must follow
    // setOrthoScreen to act on its projection set-up.
    const float scale = static_cast<float>(system.getViewport().getHeight()) / kTextLayoutHeight;
    glScalef(scale, scale, 1.0f);
    const bool glow = system.glowEnabled();
    const auto pass = [&](float ink, float dx, float dy) {
        if (shader) {
            shader->bind();
            shader->setUniform1i("tex0", 0);
            shader->setUniform1f("alpha", alpha);
            shader->setUniform3f("ink", ink, ink, ink);
        }
        glColor4f(1.0f, 1.0f, 1.0f, alpha);
        font->drawText(x + dx, y + dy, text, size, flags, false);
        if (shader) {
            getShaderManager().unbindShader();
        }
    };
    // Drawn before the white text so that the last pass covers its middle and leaves only the
    // edges dark.
    if (glow) {
        // The rim: the text in black, moved by two layout pixels each way.
        for (const float d : {-2.0f, 2.0f}) {
            pass(0.0f, d, 0.0f);
            pass(0.0f, 0.0f, d);
        }
    }
    pass(glow ? 1.0f : 0.0f, 0.0f, 0.0f);
    // Ends the screen projection for whatever is drawn next; blending stays enabled.
    system.setPerspective();
}

}  // namespace democore
