// Credits: sliding, fading rectangles and the fading texts of the title,
// the makers and the party line.

#include "scenes/Credits.h"

#include <GL/glew.h>

#include <algorithm>

#include "render/DemoSystem.h"
#include "render/DrawingHelpers.h"
#include "scenes/SceneHelpers.h"
#include "script/ParamManager.h"

namespace democore {

namespace {

// Alignment bits 2 and 8: the position is the text's top-left corner.
constexpr int kTopLeft = 10;
constexpr float kTextSize = 0.4f;
// With "Neon lights" a solid band blooms into a flat pale block that swallows
// the white names: the fill is dimmed to this share and the rectangle's own
// colour is drawn as an outline, which the glow turns into a tube.
constexpr float kNeonFillShare = 0.3f;

std::string numbered(const char* word, int i)
{
    return std::string(word) + static_cast<char>('0' + i);
}

}  // namespace

const Credits::Line Credits::kLines[Credits::kLineCount] = {
    {"vella", 0.0f, 0.0f, 0.35f, 0.5f, true},
    {"plovik and saltmere", 120.0f, 120.0f, 0.35f, 0.65f, false},
    {"tovan", 120.0f, 200.0f, 0.5f, 0.85f, false},
    {"illum", 120.0f, 240.0f, 0.55f, 0.85f, false},
    {"halvor 2013", 120.0f, 280.0f, 0.6f, 0.85f, false},
};

float Credits::lineAlpha(const Line& line, float p)
{
    return line.hold ? fadeHold(p, line.w0, line.w1) : fadeBump(p, line.w0, line.w1);
}

float Credits::rectangleAlpha(int i, float p)
{
    ParamManager& params = getParamManager();
    const float start = params.getFloat("credits", numbered("fadestart", i));
    const float end = params.getFloat("credits", numbered("fadeend", i));
    const float remove = params.getFloat("credits", numbered("remove", i));
    // An empty fade (end <= start) switches the rectangle fully on at its start.
    const float f = end > start ? (p - start) / (end - start) : (p >= start ? 1.0f : -1.0f);
    if (f < 0.0f || remove < p) {
        return -1.0f;
    }
    return std::min(1.0f, f);
}

std::unique_ptr<Scene> Credits::snapshot() const
{
    return std::unique_ptr<Scene>(new Credits(*this));
}

void Credits::update()
{
    eye = Vector3(0.0f, 0.0f, -10.0f);
    target = Vector3(0.0f, 0.0f, 0.0f);
    up = Vector3(0.0f, 1.0f, 0.0f);
}

void Credits::draw()
{
    ParamManager& params = getParamManager();
    params.setCurrentNamespace("Credits");
    setCamera(eye, target, up);
    const float p = progress;
    const bool glow = getDemoSystem().glowEnabled();
    const float fillShare = glow ? kNeonFillShare : 1.0f;

    glDisable(GL_TEXTURE_2D);
    beginTranslucentPass();
    setLineWidth(2.0f);
    glDisable(GL_DEPTH_TEST);
    for (int i = 1; i <= 4; ++i) {
        const float alpha = rectangleAlpha(i, p);
        if (alpha < 0.0f) {
            continue;
        }
        const Vector3 corner = params.getVector3(numbered("pos", i)) + params.getVector3(numbered("movement", i)) * p;
        const float sx = params.getFloat(numbered("sizex", i));
        const float sy = params.getFloat(numbered("sizey", i));
        const Color3 colour = params.getColor3(numbered("col", i));
        sendColour(colour, alpha * fillShare);
        glBegin(GL_QUADS);
        glVertex3f(corner.x, corner.y, corner.z);
        glVertex3f(corner.x + sx, corner.y, corner.z);
        glVertex3f(corner.x + sx, corner.y + sy, corner.z);
        glVertex3f(corner.x, corner.y + sy, corner.z);
        glEnd();
        if (glow) {
            sendColour(colour, alpha);
            glBegin(GL_LINE_LOOP);
            glVertex3f(corner.x, corner.y, corner.z);
            glVertex3f(corner.x + sx, corner.y, corner.z);
            glVertex3f(corner.x + sx, corner.y + sy, corner.z);
            glVertex3f(corner.x, corner.y + sy, corner.z);
            glEnd();
        }
    }

    for (int i = 0; i < kLineCount; ++i) {
        const Line& line = kLines[i];
        float x = line.x;
        float y = line.y;
        if (i == 0) {
            x = params.getFloat("vellax") - 10.0f * p;
            y = params.getFloat("vellay");
        }
        drawFadedText(x, y, line.text, kTextSize, kTopLeft, lineAlpha(line, p));
    }
}

}  // namespace democore
