// Fivefold: nested pentagrams zooming for ever. Figures are built once and
// only rescaled per step; drawing transforms their points on the CPU.

#include "scenes/Fivefold.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cmath>

#include "math/Random.h"
#include "render/DemoSystem.h"
#include "render/DrawingHelpers.h"
#include "scenes/SceneHelpers.h"
#include "script/ParamManager.h"
#include "sync/SyncManager.h"

namespace democore {

namespace {

// 1 − 1/φ: where the star's lines cut each other.
constexpr float kTipFraction = 0.38196602f;
// φ², the size ratio of successive figures.
constexpr float kGoldenSquare = 2.6180341243743896f;
constexpr float kTwoPi = 2.0f * kScenePi;

// The point stands on the left of the matrix, so in a product such as figure->transform * r the
// left factor acts first.
void sendPoint(const Vector3& p, const Matrix4& t)
{
    const Vector3 v = p * t;
    glVertex3f(v.x, v.y, v.z);
}

}  // namespace

// The vertices lie on the unit circle, starting at the top (0, 1), and update() scales them
// through transform. Joining each vertex to the second next one gives the star: 0-2, 1-3, 2-4,
// 3-0, 4-1.
Pentagram::Pentagram(int n, bool flip, bool white) : number(n), flipped(flip)
{
    for (int k = 0; k < 5; ++k) {
        const float a = kTwoPi * static_cast<float>(k) / 5.0f;
        vertices[k] = Vector3(std::sin(a), std::cos(a), 0.0f);
    }
    const Color3 lineColour = white ? Color3(1.0f, 1.0f, 1.0f) : Color3(0.0f, 0.0f, 0.0f);
    for (int k = 0; k < 5; ++k) {
        edges[k] = Edge{vertices[k], vertices[(k + 2) % 5], lineColour};
    }
    // Both colours are picked before white is looked at, so a white figure uses up as many palette
    // draws as a coloured one.
    Color3 triangleColour = pickPaletteColour();
    pickPaletteColour();  // the second colour of the pair is drawn but unused
    if (white) {
        triangleColour = Color3(1.0f, 1.0f, 1.0f);
    }
    for (int k = 0; k < 5; ++k) {
        const Vector3& v = vertices[k];
        // A tip is the vertex plus the first crossing on each of the two star lines that leave it,
        // 0.382 of the way along.
        tips[k].points[0] = v;
        tips[k].points[1] = v + (vertices[(k + 2) % 5] - v) * kTipFraction;
        tips[k].points[2] = v + (vertices[(k + 3) % 5] - v) * kTipFraction;
        tips[k].colour = triangleColour;
    }
    // Decided once per figure: a later change of the glow setting affects only figures built after
    // it.
    hasExtras = getDemoSystem().glowEnabled();
    if (hasExtras) {
        for (int k = 0; k < 5; ++k) {
            extras[k].points[0] = vertices[k];
            extras[k].points[1] = vertices[(k + 1) % 5];
            // This crossing is shared by the tips of vertices k and k + 1, so the extra triangle
            // fills the notch between two neighbouring tips.
            extras[k].points[2] = tips[k].points[1];
            const Vector3 c = randomOnSphere(1.0f);
            extras[k].colour = Color3(c.x, c.y, c.z);
        }
    }
}

std::unique_ptr<Scene> Fivefold::snapshot() const
{
    // The copy constructor is private, which std::make_unique could not reach, hence the plain
    // new.
    return std::unique_ptr<Scene>(new Fivefold(*this));
}

void Fivefold::init()
{
    getParamManager().setCurrentNamespace("Fivefold");
    eyeBase = Vector3(0.0f, 0.0f, -100.0f);
    targetBase = Vector3(0.0f, 0.0f, 0.0f);
    up = Vector3(0.0f, 1.0f, 0.0f);
    spin = 0.0f;
    count = 0;
    zoomPhase = 0.0f;
    figures.clear();
}

void Fivefold::update()
{
    ParamManager& params = getParamManager();
    params.setCurrentNamespace("Fivefold");
    // The sine runs through two periods while progress goes from 0 to 1 and varies the speed
    // between 0.9 and 1.1 times "effectspeed". The phase advances per update, not per unit of
    // time.
    zoomPhase += params.getFloat("effectspeed") * (1.0f + 0.1f * std::sin(4.0f * kScenePi * progress));

    Beat* beat = getSyncManager().getBeat("basicbeat0");
    if (beat->isNewBeat()) {
        eyeBase = Vector3(0.0f, 0.0f, -100.0f);
        const float moveLength = randomInRange(params.getRange("camerapositionmovement"));
        eyeMove = randomOnSphere(1.0f) * moveLength;
        targetBase = Vector3(0.0f, 0.0f, 0.0f);
        const float targetLength = randomInRange(params.getRange("cameratargetmovement"));
        targetMove = randomOnSphere(1.0f) * targetLength;
        spin = randomInRange(params.getRange("camerarotation"));
    }
    pulse = beat->getPulse();

    // Must be tested before fmod removes the overflow. A phase of 2.03 sets wrapped and continues
    // at 0.03.
    const bool wrapped = zoomPhase >= 2.0f;
    zoomPhase = std::fmod(zoomPhase, 2.0f);
    const bool white = progress >= params.getFloat("pentaend");
    if (wrapped) {
        // The two largest leave before the pair is added, so twelve is the most.
        while (static_cast<int>(figures.size()) > kMaxFigures - 2) {
            figures.pop_back();
        }
        // count stays even, so odd numbers are flipped and even ones are not. The second push ends
        // up at the front, as the smallest figure.
        figures.push_front(std::make_unique<Pentagram>(count + 1, count % 2 == 0, white));
        figures.push_front(std::make_unique<Pentagram>(count + 2, (count + 1) % 2 == 0, white));
        count += 2;
    }
    int index = 0;
    for (auto& figure : figures) {
        // Adding a pair raises each older index by 2 just as the phase drops by 2, so no figure
        // jumps in size: index 3 at phase 2.03 and index 5 at phase 0.03 both give the exponent
        // -0.97. The scale is 1 at index 6 with phase 0, and about 0.003 at index 0.
        const float s = std::pow(kGoldenSquare, static_cast<float>(index) + zoomPhase - 6.0f);
        figure->transform = Matrix4::scale(s, s, s, 1.0f);
        ++index;
    }
}

void Fivefold::draw()
{
    getParamManager().setCurrentNamespace("Fivefold");
    SyncManager& sync = getSyncManager();
    const Vector3 eye = eyeBase + eyeMove * pulse;
    const Vector3 target =
        targetBase + targetMove * pulse + Vector3(std::sin(16.0f * progress), std::cos(25.0f * progress), 0.0f) * 10.0f;
    setCamera(eye, target, up);

    const Matrix4 r = Matrix4::rotation(0.0f, 0.0f, spin * progress);
    const float twist = sync.getEvent("pentatwist")->getValue();
    const float swing = std::sin(static_cast<float>(getDemoSystem().getTime()) * 0.001f * 0.4f);
    // Full alpha at a power of 0 or 1 and none at 0.5, where the sine reaches 1; this makes the
    // blink. The lines do the same on their own trigger.
    const float triangleAlpha = 1.0f - std::sin(kScenePi * sync.getTriggers("pentasync")->getPowerValue());
    const float lineAlpha = 1.0f - std::sin(kScenePi * sync.getTriggers("pentasyncdrum")->getPowerValue());
    // With "Neon lights" the large triangles near the camera bloom into a
    // flat pastel screen: their fill is dimmed so the glow stays on the
    // figures' shapes.
    const float fillShare = getDemoSystem().glowEnabled() ? 0.4f : 1.0f;

    for (const auto& figure : figures) {
        glDisable(GL_TEXTURE_2D);
        beginTranslucentPass();
        // The figures all lie in one plane, so depth could not order them. The list order decides
        // instead: larger figures are blended over smaller ones.
        glDisable(GL_DEPTH_TEST);
        setLineWidth(1.5f);

        Matrix4 t = figure->transform * r;
        if (figure->flipped) {
            t = t * Matrix4::rotation(0.0f, 0.0f, kScenePi);
        }
        // The angle hangs on the figure's fixed number, not its list index, so it does not jump
        // when a pair is added. With twist and swing at 1, number 5 turns by 5 · 30 = 150 degrees,
        // while multiples of 12 stay still.
        t = t * Matrix4::rotation(0.0f, 0.0f, static_cast<float>(figure->number % 12) * twist * kTwoPi / 12.0f * swing);

        glBegin(GL_TRIANGLES);
        for (const auto& tip : figure->tips) {
            sendColour(tip.colour, triangleAlpha * fillShare);
            for (const Vector3& p : tip.points) {
                sendPoint(p, t);
            }
        }
        if (figure->hasExtras) {
            for (const auto& extra : figure->extras) {
                // No triangleAlpha here, so the extras keep steady while the tips blink.
                sendColour(extra.colour, fillShare);
                for (const Vector3& p : extra.points) {
                    sendPoint(p, t);
                }
            }
        }
        glEnd();

        glBegin(GL_LINES);
        for (const auto& edge : figure->edges) {
            sendColour(edge.colour, lineAlpha);
            sendPoint(edge.from, t);
            sendPoint(edge.to, t);
        }
        glEnd();
    }
    glEnable(GL_DEPTH_TEST);
}

}  // namespace democore
