// Greetings: a seeded, stepped white band on the left and the greeted
// groups' names fading in one after another down the screen.

#include "scenes/Greetings.h"

#include <GL/glew.h>

#include <algorithm>

#include "math/Random.h"
#include "render/DemoSystem.h"
#include "scenes/SceneHelpers.h"
#include "script/ParamManager.h"

namespace democore {

namespace {

// Invented groups, in display order.
const char* const kNames[] = {
    "7brume",     "amberwick",   "bolt-and-pine", "corvix",     "driftmoor",  "eskerfolk",   "fenwhistle",
    "glimmerkin", "hollowtide",  "jarnvik",       "kettlewyrm", "lumenfjord", "mossbyte",    "nettleray",
    "oa",         "pixelgrouse", "quillmark",     "rustlark",   "saltwren",   "tin orchard", "umbrafen",
    "velvetmoth", "wyrdloom",    "xanthe",        "yarrowkin",  "zephyrcrab", "zolotnik",
};

float clampUnit(float value)
{
    return std::max(0.0f, std::min(1.0f, value));
}

}  // namespace

void Greetings::init()
{
    greetings.assign(std::begin(kNames), std::end(kNames));
    bandPoints.clear();
    ParamManager& params = getParamManager();
    params.setCurrentNamespace("greetings");
    // Seeding right before the loop makes the band come out the same on every init with the same
    // parameters.
    randomSeed(static_cast<std::uint32_t>(params.getInt("seed")));
    // Heights are fractions of the window, 0 to 1. Running from -0.4 to beyond 1.4 carries the
    // band past the window's edges.
    float y = -0.4f;
    do {
        // The side is chosen from the height before the step: with a split of 0.5, a corner going
        // from 0.45 to 0.55 still takes the minimum.
        const float x = params.getFloat("background_split") > y ? params.getRange("background_x").min
                                                                : params.getRange("background_x").max;
        float step = randomInRange(params.getRange("background_y"));
        // Written as a negation so that NaN is replaced as well; with a NaN height the loop would
        // end at once.
        if (!(step >= kMinBandStep)) {
            step = kMinBandStep;
        }
        y += step;
        bandPoints.push_back(Vector3(x, y, 0.0f));
    } while (y <= 1.4f);
}

void Greetings::update()
{
    eye = Vector3(0.0f, 0.0f, -10.0f);
    target = Vector3(0.0f, 0.0f, 0.0f);
    up = Vector3(0.0f, 1.0f, 0.0f);
}

// The names share the span in equal windows that follow on from each other. From 0.2 to 0.8 with
// six names, name 2 gets 0.4 to 0.5. n must not be 0; draw() calls this only from its loop over
// the names.
float Greetings::nameAlpha(int i, int n, float p)
{
    ParamManager& params = getParamManager();
    const float s = params.getFloat("greetings", "greetstart");
    const float span = params.getFloat("greetings", "greetend") - s;
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const float w0 = s + span * t;
    return fadeBump(p, w0, w0 + span / static_cast<float>(n));
}

// Reads its keyframes from the current namespace, so draw() has to set that first.
void Greetings::drawBand()
{
    ParamManager& params = getParamManager();
    DemoSystem& system = getDemoSystem();
    // Keyframed: how far the band has risen (0 to 1, its width) and how
    // much of it is left as it dissolves (1 to 0).
    const float fin = clampUnit(params.getFloat("bandrise"));
    float alpha = clampUnit(params.getFloat("bandfade")) * fin;
    if (system.glowEnabled()) {
        alpha *= 0.25f;
    }
    system.setOrthoScreen();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    const float w = static_cast<float>(system.getViewport().getWidth());
    const float h = static_cast<float>(system.getViewport().getHeight());
    const size_t n = bandPoints.size();
    // Written as i + 1 < n because n - 1 would wrap round for an empty band, n being unsigned.
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vector3& a = bandPoints[i];
        const Vector3& b = bandPoints[i + 1];
        const float t = static_cast<float>(i) / static_cast<float>(n);
        // The top of the band lags behind while it rises: at fin 0.5 the first step has g = 0.5
        // and those from a quarter of the points on have 1. At fin 1 all have full width.
        const float g = std::min(1.0f, 2.0f * t + fin);
        const float x1 = fin * w * a.x * g;
        const float x2 = fin * w * b.x * g;
        const float y1 = h * a.y;
        const float y2 = h * b.y;
        glColor4f(1.0f, 1.0f, 1.0f, alpha);
        glBegin(GL_QUADS);
        glVertex2f(0.0f, y1);
        glVertex2f(x1, y1);
        glVertex2f(x1, y2);
        glVertex2f(0.0f, y2);
        glEnd();
        glColor4f(0.0f, 0.0f, 0.0f, alpha);
        glBegin(GL_LINE_STRIP);
        // Traces the step's outline: down its right side, then across to the next corner's width.
        glVertex2f(x1, y1);
        glVertex2f(x1, y2);
        glVertex2f(x2, y2);
        glEnd();
    }
    // glClear obeys the depth mask too, so leaving it off would keep later depth clears from
    // working.
    glDepthMask(GL_TRUE);
    system.setPerspective();
}

void Greetings::draw()
{
    ParamManager& params = getParamManager();
    params.setCurrentNamespace("Greetings");
    setCamera(eye, target, up);
    const float p = progress;
    drawBand();

    const int n = static_cast<int>(greetings.size());
    const float h = kTextLayoutHeight;
    const float scale = params.getFloat("scale");
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        // Names are spread evenly from 50 downwards, leaving a margin below. A layout height of
        // 600 with 27 names puts name 1 at 18 + 50 = 68.
        const float y = static_cast<float>(integerPart((h - 100.0f) * t) + 50);
        drawFadedText(20.0f, y, greetings[i], scale, 0, nameAlpha(i, n, p));
        // Starts the next name from a clean matrix, so no transform carries over from one text to
        // another.
        glLoadIdentity();
    }
}

}  // namespace democore
