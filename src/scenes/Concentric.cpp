// Concentric: spinning ring arcs, their floor shadows and the translucent
// background rectangle.

#include "scenes/Concentric.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "math/Random.h"
#include "render/DrawingHelpers.h"
#include "scenes/SceneHelpers.h"
#include "script/ParamManager.h"
#include "sync/SyncManager.h"

namespace democore {

namespace {

// Keeps a group of ring arcs that are born one per step, swell, turn and die as their energy runs
// out. update reacts to the beats first, clearing the arcs or moving the camera, and then steps
// the group, which removes, adds and sorts its pieces. draw relies on that sorted order, because
// it paints the arcs over the background with the depth test off. Both select the parameter
// namespace before calling helpers that read from it.
constexpr float kEnergyPerStep = 0.01f;
constexpr int kArcSamples = 50;

Vector3 arcDirection(float angle)
{
    return Vector3(std::sin(angle), std::cos(angle), 0.0f);
}

}  // namespace

// Uses life() before spending energy, so a piece's first step still sees life 1 and hardly any
// swelling.
bool RingPiece::step()
{
    // A negative length drawn at spawn becomes the same arc with its ends in order.
    if (endAngle < startAngle) {
        std::swap(startAngle, endAngle);
    }
    // Swells to 1.2 times the base radii. The sine reaches one half at life 5/6 and again at 1/6,
    // so the full size holds between those and eases back to 1 at both ends.
    const float g = 1.0f + 0.2f * std::min(1.0f, 2.0f * std::sin(kScenePi * life()));
    innerRadius = g * baseInner;
    outerRadius = g * baseOuter;
    startAngle += speed;
    endAngle += speed;
    energy -= kEnergyPerStep;
    return energy > 0.0f;
}

void RingGroup::spawnPiece()
{
    ParamManager& params = getParamManager();
    auto piece = std::make_unique<RingPiece>();
    piece->startAngle = 2.0f * kScenePi * randomFloat(1.0f);
    piece->endAngle = piece->startAngle + randomInRange(params.getRange("piecelength"));
    piece->baseInner = randomInRange(params.getRange("radius"));
    piece->alpha = 1.0f;
    piece->baseOuter = piece->baseInner + randomInRange(params.getRange("piecewidth"));
    // The radii stay 0 until the piece's first step. It can be drawn before that, but at life 1
    // its fade is about 0, so nothing shows.
    piece->innerRadius = piece->outerRadius = 0.0f;
    piece->position = centre + Vector3(0.0f, 0.0f, randomInRange(params.getRange("depth")));
    // Both start equal, so life() begins at 1. An energy of 2 lasts about 200 steps.
    piece->energy = piece->initialEnergy = randomInRange(params.getRange("energy"));
    piece->speed = randomInRange(params.getRange("piecespeed"));
    // One piece in five is white; the others take one of the four parameter colours.
    const int k = randomInt(5);
    if (k < 4) {
        static const char* const names[4] = {"color1", "color2", "color3", "color4"};
        piece->colour = params.getColor3(names[k]);
    } else {
        piece->colour = Color3(1.0f, 1.0f, 1.0f);
    }
    pieces.push_back(std::move(piece));
}

void RingGroup::step(float progress)
{
    // Existing pieces step before a new one is added, so a newborn keeps its full energy until the
    // next step.
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                                [](const std::unique_ptr<RingPiece>& piece) { return !piece->step(); }),
                 pieces.end());
    // With count 100 the target is 1 at progress 0 and 50 at progress 0.5 (50.5 cut down). With
    // count 40 it starts at 0, so no piece appears yet.
    const float wanted = static_cast<float>(getParamManager().getInt("count")) * (progress * 0.99f + 0.01f);
    const int target = static_cast<int>(wanted);
    // Adds one piece at most, so a cleared group fills up again gradually. Surplus pieces are left
    // to die by themselves.
    if (static_cast<int>(pieces.size()) < target) {
        spawnPiece();
    }
    // Sorted after spawning so that the new piece takes its place at once; the stable sort stops
    // pieces of equal z from swapping order between frames.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const std::unique_ptr<RingPiece>& a, const std::unique_ptr<RingPiece>& b) {
                         return a->position.z > b->position.z;
                     });
}

std::unique_ptr<Scene> Concentric::snapshot() const
{
    return std::unique_ptr<Scene>(new Concentric(*this));
}

void Concentric::init()
{
    getParamManager().setCurrentNamespace("Concentric");
    pulse = 0.0f;
    groups.clear();
    groups.push_back(std::make_unique<RingGroup>());
    eyeBase = Vector3(0.0f, 0.0f, -10.0f);
    eyeMove = Vector3(0.7f, 0.0f, -1.0f);
    targetBase = Vector3(0.0f, 0.0f, 0.0f);
    targetMove = Vector3(0.0f, 1.0f, 0.0f);
    up = Vector3(0.0f, 1.0f, 0.0f);
}

// Sets resting points for eye and target, each with a swing vector that draw scales by the pulse.
// Every random draw has its own statement, which fixes their order.
void Concentric::pickCamera()
{
    ParamManager& params = getParamManager();
    float d = randomInRange(params.getRange("cameradistance"));
    Vector3 s = randomOnSphere(1.0f);
    eyeBase = params.getVector3("cameracenter") + s * d;
    float m = randomInRange(params.getRange("cameramove"));
    s = randomOnSphere(1.0f);
    eyeMove = s * m;
    d = randomInRange(params.getRange("cameratargetdistance"));
    s = randomOnSphere(1.0f);
    targetBase = params.getVector3("cameratargetcenter") + s * d;
    m = randomInRange(params.getRange("cameratargetmove"));
    s = randomOnSphere(1.0f);
    targetMove = s * m;
}

void Concentric::update()
{
    getParamManager().setCurrentNamespace("Concentric");
    SyncManager& sync = getSyncManager();
    // Read on every step, so a trigger is noticed in the step its count moves.
    const bool syncChanged = syncCount.changed(sync.getTriggers("concentricsync")->getStartedCount());

    Beat* quarter = sync.getBeat("beatquarter");
    // Clearing comes before the group step below, which can already spawn the first new piece in
    // this update.
    if (quarterCount.changed(quarter->getBeatCount())) {
        for (auto& group : groups) {
            group->pieces.clear();
        }
    }
    Beat* half = sync.getBeat("beathalf");
    // Both sides are evaluated so the half-beat count is remembered whenever it moves.
    const bool halfChanged = halfCount.changed(half->getBeatCount());
    if (halfChanged || syncChanged) {
        pickCamera();
    }
    pulse = half->getPulse();

    for (auto& group : groups) {
        group->step(progress);
    }
}

void Concentric::drawBackground()
{
    ParamManager& params = getParamManager();
    SyncManager& sync = getSyncManager();
    const float fin = sync.getEvent("concentricbackgroundfadein")->getValue();
    const float fout = sync.getEvent("concentricbackgroundfadeout")->getValue();
    const Vector3 c1 = params.getVector3("corner1");
    const Vector3 c2 = params.getVector3("corner2");
    const Vector3 q1 = c1;
    // The rectangle stays in the z plane of c1: corners (-2, -1, 5) and (2, 1, 9) give q3 as (2,
    // 1, 5).
    const Vector3 q2 = c1 + Vector3(c2.x - c1.x, 0.0f, 0.0f);
    const Vector3 q3 = q2 + Vector3(0.0f, c2.y - c1.y, 0.0f);
    const Vector3 q4 = c1 + Vector3(0.0f, c2.y - c1.y, 0.0f);

    beginTranslucentPass();
    // Keeps the translucent rectangle out of the depth buffer. The mask is restored at the end, as
    // glClear also obeys it.
    glDepthMask(GL_FALSE);
    glColor4f(0.0f, 0.0f, 0.0f, params.getFloat("backgroundalpha") * fin * (1.0f - fout));
    setLineWidth(1.0f);
    glBegin(GL_LINE_LOOP);
    glVertex3f(q1.x, q1.y, q1.z);
    glVertex3f(q2.x, q2.y, q2.z);
    glVertex3f(q3.x, q3.y, q3.z);
    glVertex3f(q4.x, q4.y, q4.z);
    glEnd();

    // Only the half between the middle and the c2.x side is filled, while the outline goes round
    // the whole rectangle.
    const Vector3 bottomMiddle = (q1 + q2) * 0.5f;
    const Vector3 topMiddle = (q3 + q4) * 0.5f;
    glColor4f(0.0f, 0.0f, 0.0f, params.getFloat("backgroundalpha2") * fin * (1.0f - fout));
    glBegin(GL_QUADS);
    glVertex3f(q2.x, q2.y, q2.z);
    glVertex3f(bottomMiddle.x, bottomMiddle.y, bottomMiddle.z);
    glVertex3f(topMiddle.x, topMiddle.y, topMiddle.z);
    glVertex3f(q3.x, q3.y, q3.z);
    glEnd();
    glDepthMask(GL_TRUE);
}

void Concentric::drawPiece(const RingPiece& piece)
{
    const float fout = 1.0f - getSyncManager().getEvent("concentricfadeout")->getValue();
    // Full for most of the life: the sine passes 1/9 at about life 0.965 and falls below it again
    // near 0.035.
    const float fade = std::min(1.0f, 9.0f * std::sin(kScenePi * piece.life()));
    const float grow = 1.0f - fade;
    // Adding grow to both radii leaves the band's width alone. The arc closes in from up to one
    // unit further out at birth and drifts out again at death.
    const float ri = piece.innerRadius + grow;
    const float ro = piece.outerRadius + grow;
    const float span = piece.endAngle - piece.startAngle;
    const Vector3& p = piece.position;

    glDepthMask(GL_FALSE);
    glColor4f(0.0f, 0.0f, 0.0f, fade * 0.04f * fout);
    glBegin(GL_LINE_STRIP);
    // The inclusive bound gives 51 points for 50 segments, so both ends of the arc are reached.
    for (int i = 0; i <= kArcSamples; ++i) {
        const float a = piece.startAngle + static_cast<float>(i) * span / kArcSamples;
        // Height is fixed and only the sine part is kept, which flattens the inner arc into a line
        // on the floor, shifted by 0.8 in x.
        glVertex3f(p.x + ri * std::sin(a) + 0.8f, -4.5f, p.z);
    }
    glEnd();
    glDepthMask(GL_TRUE);

    const float alpha = piece.alpha * fade * fout;
    sendColour(piece.colour, alpha);
    blendUnlessOpaque(alpha);
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i <= kArcSamples; ++i) {
        const float a = piece.startAngle + static_cast<float>(i) * span / kArcSamples;
        const Vector3 dir = arcDirection(a);
        const Vector3 inner = p + dir * ri;
        const Vector3 outer = p + dir * ro;
        glVertex3f(inner.x, inner.y, inner.z);
        glVertex3f(outer.x, outer.y, outer.z);
    }
    glEnd();
    // blendUnlessOpaque may have turned blending off, and later passes need it.
    glEnable(GL_BLEND);

    glColor4f(0.0f, 0.0f, 0.0f, alpha);
    glBegin(GL_LINES);
    for (float a : {piece.startAngle, piece.endAngle}) {
        const Vector3 dir = arcDirection(a);
        const Vector3 inner = p + dir * ri;
        const Vector3 outer = p + dir * ro;
        glVertex3f(inner.x, inner.y, inner.z);
        glVertex3f(outer.x, outer.y, outer.z);
    }
    glEnd();
}

void Concentric::draw()
{
    getParamManager().setCurrentNamespace("Concentric");
    const float v = getSyncManager().getEvent("concentricdistance")->getValue();
    // The squared sine eases in and out: v of 0.5 gives k 0.5 and moves the eye by -4 in z, v of 1
    // by the full -8.
    const float s = std::sin(v * kScenePi * 0.5f);
    const float k = s * s;
    const Vector3 eye = eyeBase + eyeMove * pulse + Vector3(0.0f, 0.0f, -8.0f) * k;
    const Vector3 target = targetBase + targetMove * pulse;
    setCamera(eye, target, up);
    glDisable(GL_TEXTURE_2D);
    drawBackground();

    for (auto& group : groups) {
        // Set again for each group, because the end of the loop body switches smoothing and
        // blending off.
        setLineWidth(2.0f);
        beginTranslucentPass();
        glDisable(GL_DEPTH_TEST);
        for (auto& piece : group->pieces) {
            drawPiece(*piece);
        }
        glDisable(GL_LINE_SMOOTH);
        glDisable(GL_BLEND);
    }
}

}  // namespace democore
