// Sextuplet: a hexagon floor laid along a camera path. Tiles, vessels and
// the fade-out spiral are plain geometry stepped in update; draw sends the
// background hexagons, every tile with its shadow and outline, and the
// closing white band in immediate mode.

#include "scenes/Sextuplet.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "math/ConvexOverlay.h"
#include "math/Matrix3.h"
#include "math/Random.h"
#include "render/DemoSystem.h"
#include "render/DrawingHelpers.h"
#include "scenes/SceneHelpers.h"
#include "script/ParamManager.h"
#include "sync/SyncManager.h"

namespace democore {

namespace {

const float kSqrt3 = std::sqrt(3.0f);
constexpr float kTwoPi = 2.0f * kScenePi;

// Corner i of a unit hexagon: (sin θ, cos θ, 0) with θ = i·60° + 30°.
Vector3 hexCorner(int i)
{
    const float theta = static_cast<float>(i) / 6.0f * kTwoPi + 0.5235987f;
    return Vector3(std::sin(theta), std::cos(theta), 0.0f);
}

float planarDistance(const Vector3& a, const Vector3& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

float depthValue()
{
    return getSyncManager().getEvent("sextupletdepth")->getValue();
}

void sendVertex(const Vector3& p)
{
    glVertex3f(p.x, p.y, p.z);
}

// A tile's point p (slid by o) dropped to the shadow plane, then shifted by
// the common offset and the tile's own.
void sendShadowVertex(const Vector3& p, const Vector3& o, float shadowZ, const Vector3& offset, const Vector3& shift)
{
    Vector3 s = p + o;
    s.z = shadowZ;
    sendVertex(s + offset + shift);
}

}  // namespace

Vector3 Sextuplet::neighbourCentre(const Vector3& centre, int k)
{
    const float angle = static_cast<float>(k) / 6.0f * kTwoPi + kScenePi / 2.0f;
    return Vector3(centre.x, centre.y, 0.0f) + rotated(Vector3(kSqrt3, 0.0f, 0.0f), 0.0f, 0.0f, angle);
}

SextupletHex::SextupletHex(const Vector3& p, bool useZ, float z)
{
    ParamManager& params = getParamManager();
    const float h = randomInRange(params.getRange("hex_z")) * depthValue();
    const Vector3 lift(0.0f, 0.0f, useZ ? z : h);
    for (int i = 0; i < 6; ++i) {
        corners[i] = p + hexCorner(i) + lift;
    }
    colour = pickPaletteColour();
    centre = p + lift;

    const float s = randomBetween(0.005f, 0.039f);
    int k = randomInt(6);
    shadowShift = Sextuplet::neighbourCentre(centre, k) * s;

    state = Fade::In;
    alpha = 0.0f;
    fadeSpeed = randomInRange(params.getRange("hexfadespeed"));
    const float m = randomInRange(params.getRange("hexfadeinmovement"));
    randomFloat(1.0f);  // drawn and not used
    k = randomInt(6);
    slideIn = (centre - Sextuplet::neighbourCentre(centre, k)) * m;
}

bool SextupletHex::step(const Vector3& follow, float cullDistance)
{
    if (state == Fade::In) {
        alpha += fadeSpeed;
        if (alpha > 1.0f) {
            alpha = 1.0f;
            state = Fade::Shown;
        }
    } else if (state == Fade::Shown) {
        if (planarDistance(follow, centre) > cullDistance) {
            state = Fade::Out;
            alpha = 1.0f;
        }
    } else {
        alpha -= fadeSpeed;
    }
    return !(state == Fade::Out && !(alpha > 0.0f));
}

SextupletHex* Sextuplet::appendHex(const Vector3& p, bool useZ, float z)
{
    hexes.push_back(std::make_unique<SextupletHex>(p, useZ, z));
    return hexes.back().get();
}

void Sextuplet::init()
{
    ParamManager& params = getParamManager();
    params.setCurrentNamespace("Sextuplet");
    randomSeed(static_cast<std::uint32_t>(params.getInt("seed")));
    hexes.clear();
    // Vessels stand on tiles, so they go with them.
    vessels.clear();
    followPoint = pathCentre = Vector3(0.0f, 0.0f, 0.0f);
    roll = rollGoal = 0.0f;
    fadeOutBegun = false;
    turnCounter = 0;

    pathCentre = appendHex(Vector3(0.0f, 0.0f, 0.0f), false, 0.0f)->centre;

    cameraCurve = demomath::CatmullRomCurve();
    Vector3 c(0.0f, 0.0f, 0.0f);
    Vector3 d(1.0f, 0.0f, 0.0f);
    const int n = std::min(params.getInt("camerasplinepoints"), kMaxCurvePoints);
    for (int i = 0; i < n; ++i) {
        const float v = static_cast<float>(i) / static_cast<float>(n);
        const float b = (0.5f * std::sin(141.0f * v) + 0.5f) * (0.5f * std::cos(96.0f * v) + 0.5f);
        d = rotated(d, 0.0f, 0.0f, b);
        c += d * params.getFloat("cameraspeed") + params.getVector3("camerabasicdirection") +
             Vector3(4.0f * v, 0.0f, 0.0f);
        cameraCurve.addPoint(c);
    }
    cameraCurve.build();

    backgroundHexes.clear();
    const int count = std::min(params.getInt("background_count"), kMaxBackgroundHexes);
    for (int i = 0; i < count; ++i) {
        const float r = randomInRange(params.getRange("background_pos"));
        const float a = kTwoPi * randomFloat(1.0f);
        const float t = randomFloat(1.0f);
        const Vector3 q = cameraCurve.evaluate(t) + Vector3(r * std::cos(a), r * std::sin(a), 0.0f);
        SextupletBackgroundHex hex;
        const float size = randomInRange(params.getRange("backgroundhexsize"));
        for (int k = 0; k < 6; ++k) {
            hex.corners[k] = q + hexCorner(k) * size + Vector3(0.0f, 0.0f, params.getFloat("background_z"));
        }
        hex.alpha = randomInRange(params.getRange("background_alpha"));
        backgroundHexes.push_back(hex);
    }
    buildBackgroundPieces();
}

// The background hexagons lie in one plane unless the script lifts the
// camera path out of it. In one plane they are cut into their overlay, so
// drawing fills each covered pixel once instead of once per hexagon over it.
void Sextuplet::buildBackgroundPieces()
{
    backgroundPieces.clear();
    if (backgroundHexes.empty() || static_cast<int>(backgroundHexes.size()) > kMaxOverlaidBackgroundHexes) {
        return;
    }
    const float z = backgroundHexes.front().corners[0].z;
    std::vector<std::vector<demomath::ConvexOverlay::Point>> polygons;
    for (const SextupletBackgroundHex& hex : backgroundHexes) {
        std::vector<demomath::ConvexOverlay::Point> polygon;
        for (const Vector3& c : hex.corners) {
            if (c.z != z) {
                return;
            }
            polygon.push_back({c.x, c.y});
        }
        polygons.push_back(std::move(polygon));
    }
    const demomath::ConvexOverlay overlay(polygons, kMaxBackgroundPieces);
    for (const demomath::ConvexOverlay::Face& face : overlay.getFaces()) {
        SextupletBackgroundPiece piece;
        for (const demomath::ConvexOverlay::Point& p : face.corners) {
            piece.corners.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y), z);
        }
        piece.cover = face.cover;
        backgroundPieces.push_back(std::move(piece));
    }
}

void Sextuplet::spawnOnHalfBeat()
{
    ParamManager& params = getParamManager();
    const int n = static_cast<int>(hexes.size());
    if (n <= 5) {
        return;
    }
    // The distance test is dropped after kTestedPicks picks, counted over all
    // vessels of this half beat, so the loop always ends.
    int picks = 0;
    const int vesselCount = std::min(params.getInt("vesselcount"), kMaxVesselsPerBeat);
    for (int v = 0; v < vesselCount; ++v) {
        SextupletHex* hex = nullptr;
        for (;;) {
            const int i = randomIntBetween(0, n - 1);
            ++picks;
            SextupletHex* candidate = hexes[static_cast<size_t>(std::max(0, std::min(n - 1, i)))].get();
            if (picks > kTestedPicks || (candidate->centre - followPoint).length() < 15.0f) {
                hex = candidate;
                break;
            }
        }
        auto vessel = std::make_unique<SextupletVessel>();
        vessel->hex = hex;
        vessel->direction = randomInt(6);
        vessel->progress = 0.0f;
        vessel->energy = vessel->initialEnergy = randomInRange(params.getRange("vesselenergy"));
        vessel->speed = randomInRange(params.getRange("vesselspeed"));
        vessel->height = randomInRange(params.getRange("vessel_z")) * depthValue();
        vessels.push_back(std::move(vessel));
    }
    lastVesselPicks = picks;

    const int randomCount = std::min(params.getInt("randomcount"), kMaxRandomTilesPerBeat);
    for (int r = 0; r < randomCount && static_cast<int>(hexes.size()) < kMaxTiles; ++r) {
        const int inner = randomInt(n / 2);
        const int j = randomInt(n / 2 + inner);
        const int k = randomInt(6);
        const Vector3 at = neighbourCentre(hexes[static_cast<size_t>(j)]->centre, k);
        hexes.push_front(std::make_unique<SextupletHex>(at, false, 0.0f));
    }
}

void Sextuplet::stepFadeOut()
{
    ParamManager& params = getParamManager();
    if (getSyncManager().getEvent("sextupletfadeout")->hasStarted() && !fadeOutBegun) {
        fadeOutBegun = true;
        fadeCursor = followPoint;
        fadeAccumulator = 0.0f;
        fadeDirection = 0;
        fadeLegCount = 0;
        fadeLegLength = 1;
        SextupletHex* hex = appendHex(fadeCursor, true, params.getFloat("fadeoutz"));
        fadeCursor = neighbourCentre(hex->centre, fadeDirection);
        return;
    }
    if (!fadeOutBegun) {
        return;
    }
    fadeAccumulator += params.getFloat("fadeoutspeed");
    int made = 0;
    while (fadeAccumulator > 1.0f && made < kMaxSpiralTilesPerStep && static_cast<int>(hexes.size()) < kMaxTiles) {
        SextupletHex* hex = appendHex(fadeCursor, true, params.getFloat("fadeoutz"));
        ++made;
        fadeLegCount += 1;
        fadeCursor = neighbourCentre(hex->centre, fadeDirection);
        if (fadeLegCount == fadeLegLength) {
            fadeDirection += 1;
            turnCounter += 1;
            fadeLegCount = 0;
            if (turnCounter % 8 == 0) {
                fadeLegLength += 1;
            }
        }
        fadeAccumulator -= 1.0f;
    }
    // What a capped step could not lay is forgotten rather than owed.
    fadeAccumulator = std::min(fadeAccumulator, 1.0f);
}

void Sextuplet::stepTiles()
{
    const float cull = getParamManager().getFloat("hexculldistance");
    std::unordered_set<const SextupletHex*> gone;
    for (auto& hex : hexes) {
        if (!hex->step(followPoint, cull)) {
            gone.insert(hex.get());
        }
    }
    if (gone.empty()) {
        return;
    }
    // No vessel outlives the tile it stands on.
    vessels.remove_if([&](const auto& vessel) { return gone.count(vessel->hex) > 0; });
    hexes.erase(std::remove_if(hexes.begin(), hexes.end(), [&](const auto& hex) { return gone.count(hex.get()) > 0; }),
                hexes.end());
}

void Sextuplet::stepVessels()
{
    ParamManager& params = getParamManager();
    for (auto it = vessels.begin(); it != vessels.end();) {
        SextupletVessel& vessel = **it;
        vessel.energy -= 0.01f;
        if (!(vessel.energy > 0.0f)) {
            it = vessels.erase(it);
            continue;
        }
        vessel.progress += vessel.speed;
        int made = 0;
        while (vessel.progress > 1.0f && made < kMaxVesselTilesPerStep && static_cast<int>(hexes.size()) < kMaxTiles) {
            const Vector3 at = neighbourCentre(vessel.hex->centre, vessel.direction);
            const float z = randomInRange(params.getRange("hex_z")) * depthValue() + vessel.height;
            vessel.hex = appendHex(at, true, z);
            vessel.progress -= 1.0f;
            ++made;
        }
        // A vessel faster than the cap allows keeps at most one tile owed.
        vessel.progress = std::min(vessel.progress, 1.0f);
        ++it;
    }
}

void Sextuplet::stepTrail()
{
    int made = 0;
    while (planarDistance(followPoint, pathCentre) > kSqrt3 && made < kMaxTrailTilesPerStep) {
        Vector3 nearest = pathCentre;
        float best = 666.0f;
        for (int j = 0; j < 6; ++j) {
            const Vector3 candidate = neighbourCentre(pathCentre, j);
            const float distance = planarDistance(candidate, followPoint);
            if (distance < best) {
                best = distance;
                nearest = candidate;
            }
        }
        if (best >= 666.0f) {
            // Far beyond the search start (an absurd path): jump there at once.
            nearest = neighbourCentre(followPoint, 0);
        }
        ++made;
        if (static_cast<int>(hexes.size()) < kMaxTiles) {
            pathCentre = appendHex(nearest, false, 0.0f)->centre;
        } else {
            pathCentre = nearest;
        }
    }
}

void Sextuplet::update()
{
    ParamManager& params = getParamManager();
    params.setCurrentNamespace("Sextuplet");
    SyncManager& sync = getSyncManager();

    if (halfBeatCount.changed(sync.getBeat("beathalf")->getBeatCount())) {
        spawnOnHalfBeat();
    }
    TriggerList* cameraTriggers = sync.getTriggers("sextupletcamera");
    if (cameraCount.changed(cameraTriggers->getStartedCount())) {
        rollGoal += cameraTriggers->getPowerValue();
    }
    followPoint = cameraCurve.evaluate(progress);
    TriggerList* zoomTriggers = sync.getTriggers("sextupletzoom");
    const float zoomSum = zoomTriggers->getValue();
    zoom = zoomTriggers->getPowerValue() * zoomSum * zoomSum * zoomSum;

    const float wobble = params.getFloat("camerazwobble") * std::sin(params.getFloat("camerazwobblespeed") * progress);
    eye = followPoint + Vector3(0.0f, 0.0f, params.getFloat("cameraz") + zoom + wobble);
    const float f = params.getFloat("camerafollowspeed");
    target = target * (1.0f - f) + followPoint * f;
    up = rotated(Vector3(0.0f, 1.0f, 0.0f), 0.0f, 0.0f, roll);
    roll += (rollGoal - roll) * 0.01f;

    stepFadeOut();
    stepTiles();
    stepVessels();
    stepTrail();
}

void Sextuplet::draw()
{
    getParamManager().setCurrentNamespace("Sextuplet");
    // The outlines' width is set here, not taken from whatever drew last (the
    // scene before, the GUI): the width the production has always shown after
    // wovenmesh, so a frame looks the same however the demo got to it.
    setLineWidth(1.5f);
    setCamera(eye, target, up);
    drawBackground();
    drawTiles();
    const float f = getSyncManager().getEvent("sextupletfadeout")->getValue();
    if (f > 0.0f) {
        drawClosingBand(f);
    }
}

// Translucent black hexagons darkening what lies behind them. Over a capture
// just cleared to black that nothing has drawn into they change no pixel, and
// they are a large share of the scene's fill, so they are left out there.
void Sextuplet::drawBackground() const
{
    if (getDemoSystem().isCanvasBlankBlack()) {
        return;
    }
    beginTranslucentPass();
    glDisable(GL_TEXTURE_2D);
    glDepthMask(GL_FALSE);
    const float backgroundFade = getSyncManager().getEvent("sexbackgroundfadein")->getValue();
    if (!backgroundPieces.empty()) {
        drawBackgroundPieces(backgroundFade);
    } else {
        for (const SextupletBackgroundHex& hex : backgroundHexes) {
            glColor4f(0.0f, 0.0f, 0.0f, hex.alpha * backgroundFade);
            glBegin(GL_POLYGON);
            for (const Vector3& c : hex.corners) {
                sendVertex(c);
            }
            glEnd();
        }
    }
    glDepthMask(GL_TRUE);
}

// Each piece darkens by what its hexagons, blended one over another in black,
// would darken together: 1 - (1 - a1)(1 - a2)... of their alphas.
void Sextuplet::drawBackgroundPieces(float fade) const
{
    glBegin(GL_TRIANGLES);
    for (const SextupletBackgroundPiece& piece : backgroundPieces) {
        float kept = 1.0f;
        for (int i : piece.cover) {
            kept *= 1.0f - std::clamp(backgroundHexes[static_cast<size_t>(i)].alpha * fade, 0.0f, 1.0f);
        }
        glColor4f(0.0f, 0.0f, 0.0f, 1.0f - kept);
        for (size_t k = 1; k + 1 < piece.corners.size(); ++k) {
            sendVertex(piece.corners[0]);
            sendVertex(piece.corners[k]);
            sendVertex(piece.corners[k + 1]);
        }
    }
    glEnd();
}

// Tile by tile, in order: the shadow (no depth written), the fill and the
// outline. A later tile's shadow is hidden under an earlier tile and shows
// through a later one, so the three are not split into passes of their own.
// The state is the same for every tile and is set once.
void Sextuplet::drawTiles() const
{
    ParamManager& params = getParamManager();
    const Range heights = params.getRange("hex_z");
    if (heights.min == 0.0f && heights.max == 0.0f) {
        glDisable(GL_DEPTH_TEST);
    } else {
        glEnable(GL_DEPTH_TEST);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);

    // With "Neon lights" solid tiles bloom into pale blobs and black outlines
    // vanish on the black background: the fill is dimmed and the outline
    // takes the tile's colour, so the glow draws the tiles as lit edges.
    const bool glow = getDemoSystem().glowEnabled();
    const float fillShare = glow ? 0.35f : 1.0f;
    const float shadowZ = params.getFloat("shadow_z");
    const Vector3 shadowOffset(1.4f, 0.951f, 0.0f);
    for (const auto& tile : hexes) {
        const SextupletHex& hex = *tile;
        const Vector3 o = hex.state == SextupletHex::Fade::Out ? Vector3() : hex.slideIn * (1.0f - hex.alpha);

        glDepthMask(GL_FALSE);
        glColor4f(0.0f, 0.0f, 0.0f, 0.1f * hex.alpha);
        glBegin(GL_TRIANGLE_FAN);
        sendShadowVertex(hex.centre, o, shadowZ, shadowOffset, hex.shadowShift);
        for (const Vector3& c : hex.corners) {
            sendShadowVertex(c, o, shadowZ, shadowOffset, hex.shadowShift);
        }
        sendShadowVertex(hex.corners[0], o, shadowZ, shadowOffset, hex.shadowShift);
        glEnd();
        glDepthMask(GL_TRUE);

        sendColour(hex.colour, hex.alpha * fillShare);
        blendUnlessOpaque(hex.alpha * fillShare);
        beginFillUnderOutlines();
        glBegin(GL_TRIANGLE_FAN);
        sendVertex(hex.centre + o);
        for (const Vector3& c : hex.corners) {
            sendVertex(c + o);
        }
        sendVertex(hex.corners[0] + o);
        glEnd();
        endFillUnderOutlines();
        glEnable(GL_BLEND);

        if (glow) {
            sendColour(hex.colour, hex.alpha);
        } else {
            glColor4f(0.0f, 0.0f, 0.0f, hex.alpha);
        }
        glBegin(GL_LINE_LOOP);
        for (const Vector3& c : hex.corners) {
            sendVertex(c + o);
        }
        glEnd();
    }
}

// The white band closing from the middle with a black line on each edge.
void Sextuplet::drawClosingBand(float f) const
{
    DemoSystem& system = getDemoSystem();
    system.setOrtho(1.0f, 1.0f);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    const float low = 0.5f - f / 2.0f;
    const float high = 0.5f + f / 2.0f;
    glBegin(GL_QUADS);
    glVertex2f(0.0f, low);
    glVertex2f(1.0f, low);
    glVertex2f(1.0f, high);
    glVertex2f(0.0f, high);
    glEnd();
    glEnable(GL_BLEND);
    glColor4f(0.0f, 0.0f, 0.0f, std::sin(std::min(1.0f, 4.0f * f) * kScenePi / 2.0f));
    glBegin(GL_LINES);
    glVertex2f(0.0f, low);
    glVertex2f(1.0f, low);
    glVertex2f(0.0f, high);
    glVertex2f(1.0f, high);
    glEnd();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    system.setPerspective();
}

}  // namespace democore
