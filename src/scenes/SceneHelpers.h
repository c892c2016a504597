#pragma once
// Habits shared by every scene: palette picks, remembered sync counts, the
// scene light, the fogged mesh shaders, the camera, translucent passes, fade
// windows and faded text. Each scene makes its own namespace current before
// calling anything here that reads a parameter. No OpenGL types appear here;
// the drawing helpers are implemented in SceneHelpers.cpp.

#include <memory>
#include <string>

#include "math/Color3.h"
#include "math/Vector3.h"

namespace democore {

class Light;
class Material;
class Shader;

// π as the scenes use it in their angles.
constexpr float kScenePi = 3.141592f;
// A quarter turn.
constexpr float kQuarterTurn = 1.570796f;

// One randomInt(4) draw; returns the Color3 parameter "color1" … "color4" of
// the current namespace for 0 … 3.
Color3 pickPaletteColour();

// The cyclic variant: no random draw. Its counter belongs to the scene that
// owns the cycle (0 when the scene is built) and is incremented before use,
// so successive picks give "color2", "color3", "color4", "color1", "color2", …
class PaletteCycle {
public:
    Color3 pick();

private:
    int count = 0;
};

// A remembered trigger or beat count, a member of its scene: 0 when the scene
// is built and kept across init. changed(count) is true once for every count
// that differs from the remembered one (going backwards counts too) and
// remembers it.
class CountWatcher {
public:
    bool changed(int count)
    {
        if (count == last) {
            return false;
        }
        last = count;
        return true;
    }
    int get() const { return last; }
    void set(int count) { last = count; }

private:
    int last = 0;
};

// A container of owned objects (unique_ptr) that copies them one by one when
// it is copied, so a scene holding its content this way can be copied whole
// for its snapshot; otherwise the container itself.
template <class Container>
struct OwnedCopies : Container {
    OwnedCopies() = default;
    OwnedCopies(const OwnedCopies& other) : Container()
    {
        for (const auto& item : other)
            this->push_back(std::make_unique<typename Container::value_type::element_type>(*item));
    }
    OwnedCopies(OwnedCopies&&) = default;
    OwnedCopies& operator=(const OwnedCopies&) = delete;
    OwnedCopies& operator=(OwnedCopies&&) = default;
};

// Resets the light to its defaults and takes ambient, diffuse and specular
// from "lightambient", "lightdiffuse", "lightspecular" (alpha 1) and the
// position from "lightposition" (w = 1) of the current namespace.
void setupSceneLight(Light& light);

// Fetches and binds a scene shader and sets "fogstart" and "fogend" from the
// current namespace and "cameraposition" to eye. The fog colour the shaders
// blend towards is the background colour (white, black with "Neon lights"),
// handed over as the fixed-function fog colour. Null (logged by the shader
// store) when the shader is missing; nothing is bound then.
Shader* bindFogShader(const std::string& name, const Vector3& eye);
// Unbinds the current shader when one is bound.
void unbindSceneShader();

// Applies a material with all five components; false for a null material
// (a missing name was already logged by the mesh store).
bool applyMaterial(Material* material);

// Loads identity into the model-view matrix and looks from eye at target.
void setCamera(const Vector3& eye, const Vector3& target, const Vector3& up);

// Blending with (source alpha, one minus source alpha) and smooth lines with
// the nicest hint: the set-up of every translucent pass.
void beginTranslucentPass();

// Fills that their outlines are drawn on are pushed back in depth between
// these two, so every pixel of an outline up to four pixels wide wins the
// depth test against its own fill instead of winning or losing by rounding,
// which dashes the outline and makes it flicker.
void beginFillUnderOutlines();
void endFillUnderOutlines();

// glColor4f of a Color3 with an alpha.
void sendColour(const Color3& colour, float alpha);

// Blending on for a translucent alpha, off for an opaque one (1 or more). An
// opaque source over anything gives the same pixels either way; without
// blending the rasteriser does not read the target back, a large share of
// the cost of a fill.
void blendUnlessOpaque(float alpha);

// position += (goal − position) · speed: the camera's glide, once per step.
void approach(Vector3& position, const Vector3& goal, float speed);

// v rotated by Matrix3::rotation(ax, ay, az).
Vector3 rotated(const Vector3& v, float ax, float ay, float az);

// The integer part of a float (truncation towards zero), clamped to
// ±1,000,000,000 so an absurd script value cannot overflow; NaN gives 0.
int integerPart(float value);

// Fade windows over a progress p. bump: sin(π·(p − w0)/(w1 − w0)) inside
// [w0, w1], else 0. hold: 0 before w0, sin(π/2·(p − w0)/(w1 − w0)) inside,
// 1 after w1. An empty or reversed window (w1 ≤ w0) has no inside: bump
// gives 0 and hold jumps from 0 to 1 at w0.
float fadeBump(float p, float w0, float w1);
float fadeHold(float p, float w0, float w1);

// The height the scenes' screen texts are laid out for: positions and sizes
// are in pixels of a picture this high, scaled to the picture drawn, so a
// 4K video shows the texts a 720p one does.
constexpr float kTextLayoutHeight = 720.0f;

// Draws text with the font "tailue" through the shader "font" ("tex0" = 0,
// "alpha"), colour (1, 1, 1, alpha), in layout pixels (origin top left, see
// kTextLayoutHeight). The shader's "ink" is black on the white background
// and white with "Neon lights", where a dark rim keeps the text readable
// over pale shapes. A missing font draws nothing; a missing shader draws the
// plain texture.
void drawFadedText(float x, float y, const std::string& text, float size, int flags, float alpha);

}  // namespace democore
