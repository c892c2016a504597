// Participation: a cube of randomly divided faces. Building and dividing are
// plain geometry; drawing sorts the faces by their view-space depth and
// sends filled rectangles and growing frames in immediate mode.

#include "scenes/Participation.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "math/Matrix4.h"
#include "math/Random.h"
#include "render/DemoSystem.h"
#include "render/DrawingHelpers.h"
#include "scenes/SceneHelpers.h"
#include "script/ParamManager.h"
#include "sync/SyncManager.h"

namespace democore {

namespace {

// Indexed by the face number given in build's layout, not by the position in the faces array: the
// face at y = -s has number 3 and so the normal (0, -1, 0).
const Vector3 kNormals[6] = {{1.0f, 0.0f, 0.0f},  {-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f},
                             {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f},  {0.0f, 0.0f, -1.0f}};

void sendVertex(const Vector3& p)
{
    glVertex3f(p.x, p.y, p.z);
}

}  // namespace

// Starts every face afresh from one undivided frame, so it can be called again at any time to get
// a new division. The caller must have set the namespace, since size, step count and all of
// subdivide's parameters are read from the current one.
void ParticipantCube::build(bool asBackground)
{
    ParamManager& params = getParamManager();
    background = asBackground;
    const float s = params.getFloat("participantsize");
    const Vector3 e(-s, -s, -s), g(s, -s, -s), l(s, -s, s), o(-s, -s, s);
    const Vector3 u(-s, s, -s), w(s, s, -s), k(s, s, s), d(-s, s, s);
    struct FaceCorners {
        Vector3 c[4];
        int number;
    };
    // The corners of each face run round its edge. subdivide relies on this: it takes corner 0 to
    // 1 and corner 0 to 3 as the two sides that meet at corner 0.
    const FaceCorners layout[6] = {{{e, g, l, o}, 3}, {{u, w, k, d}, 2}, {{e, g, w, u}, 5},
                                   {{o, l, k, d}, 4}, {{e, u, d, o}, 1}, {{g, w, k, l}, 0}};
    for (int f = 0; f < 6; ++f) {
        ParticipantFace& face = faces[f];
        face.quads.clear();
        FaceQuad first;
        std::copy(layout[f].c, layout[f].c + 4, first.base);
        first.colour = Color3(1.0f, 0.0f, 0.0f);
        first.type = FaceQuad::Type::Outline;
        first.depth = 0;
        first.face = layout[f].number;
        face.quads.push_back(first);
        face.centre = (layout[f].c[0] + layout[f].c[1] + layout[f].c[2] + layout[f].c[3]) * 0.25f;
        // The draw is cut to a whole number, so 2.7 means two divisions; 0 or less leaves the
        // single frame.
        const int n = integerPart(randomInRange(params.getRange("subdivisionsteps")));
        for (int i = 0; i < n; ++i) {
            if (!subdivide(face)) {
                break;
            }
        }
    }
}

// Splits one eligible quad into four and appends the children to the list, where later calls can
// pick them in turn.
bool ParticipantCube::subdivide(ParticipantFace& face)
{
    ParamManager& params = getParamManager();
    auto eligible = [](const FaceQuad& q) { return !q.subdivided && q.depth < kMaxDepth; };
    // Random picks as long as they find something; past the bound, the first
    // eligible quad in list order, and none at all ends the division.
    int chosen = -1;
    for (int pick = 0; pick < kMaxPicks; ++pick) {
        const int i = randomInt(static_cast<int>(face.quads.size()));
        if (eligible(face.quads[i])) {
            chosen = i;
            break;
        }
    }
    if (chosen < 0) {
        for (size_t i = 0; i < face.quads.size() && chosen < 0; ++i) {
            if (eligible(face.quads[i])) {
                chosen = static_cast<int>(i);
            }
        }
    }
    if (chosen < 0) {
        return false;
    }
    // The flag is set on the list entry and the quad is then copied. The copy is needed because
    // the erase and push_back below move or reallocate the list's elements, which would leave q0
    // to q3 dangling if they referred into it.
    face.quads[chosen].subdivided = true;
    const FaceQuad parent = face.quads[chosen];
    const Vector3& q0 = parent.base[0];
    const Vector3& q1 = parent.base[1];
    const Vector3& q2 = parent.base[2];
    const Vector3& q3 = parent.base[3];

    // r1 places the cut along q0 to q1 and r2 along q0 to q3. For corners (0,0), (4,0), (4,2),
    // (0,2) with r1 = 0.25 and r2 = 0.5, the edge points are a = (1,0), h = (4,1), c = (1,2), f =
    // (0,1), and they meet at m = (1,1).
    const float r1 = randomInRange(params.getRange("subdivisionratio"));
    const float r2 = randomInRange(params.getRange("subdivisionratio"));
    const Vector3 a = q0 + (q1 - q0) * r1;
    const Vector3 c = q3 + (q2 - q3) * r1;
    const Vector3 h = q1 + (q2 - q1) * r2;
    const Vector3 f = q0 + (q3 - q0) * r2;
    const Vector3 m = q0 + (q1 - q0) * r1 + (q3 - q0) * r2;

    FaceQuad children[4];
    // Each child lists its corners in the parent's order and direction, so it can be divided by
    // the same formulas and grows from the matching corner when drawn.
    const Vector3 corners[4][4] = {{q0, a, m, f}, {a, q1, h, m}, {m, h, q2, c}, {f, m, c, q3}};
    for (int i = 0; i < 4; ++i) {
        std::copy(corners[i], corners[i] + 4, children[i].base);
        children[i].face = parent.face;
        children[i].depth = parent.depth + 1;
        children[i].subdivided = false;
    }
    if (background) {
        const float whiteChance = params.getFloat("backgroundwhiteprob");
        for (FaceQuad& child : children) {
            child.type = FaceQuad::Type::Filled;
            child.colour = randomChance(whiteChance) ? Color3(1.0f, 1.0f, 1.0f) : pickPaletteColour();
        }
    } else {
        // All four types are drawn before the four colours. Merging the loops would change the
        // order of random draws and so the division a given seed produces.
        for (FaceQuad& child : children) {
            const float draw = randomFloat(1.0f);
            child.type = params.getFloat("flatprobability") > draw ? FaceQuad::Type::Filled : FaceQuad::Type::Outline;
        }
        for (FaceQuad& child : children) {
            child.colour = pickPaletteColour();
        }
    }
    // A filled parent would lie under its children, so it is removed; an outlined parent stays in
    // the list and keeps framing them, but its flag stops another division.
    if (parent.type == FaceQuad::Type::Filled) {
        face.quads.erase(face.quads.begin() + chosen);
    }
    const Vector3& normal = kNormals[std::max(0, std::min(5, parent.face))];
    for (FaceQuad& child : children) {
        // Each child gets one lift for all four corners, so it stays flat and parallel to the
        // face. Further divisions work from base, which stays in the face's plane, so lifts do not
        // add up over the depths.
        const Vector3 lift = normal * randomInRange(params.getRange("fixdistance"));
        for (int i = 0; i < 4; ++i) {
            child.raised[i] = child.base[i] + lift;
        }
        face.quads.push_back(child);
    }
    return true;
}

void ParticipantCube::draw(float a, float v)
{
    SyncManager& sync = getSyncManager();
    const bool glow = getDemoSystem().glowEnabled();
    const float fadeOut = sync.getEvent("participationfadeout")->getValue();
    alpha = v;
    // Both growths shrink back as the fade-out event rises: a = 0.8 with fadeOut = 0.25 gives 0.6.
    fillGrowth = outlineGrowth = (1.0f - fadeOut) * a;

    float modelView[16];
    // The matrix is read back from OpenGL, so the camera and any scaling must be set before this
    // call.
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    // Pointers are sorted rather than faces, which leaves the array and its quad lists where they
    // are.
    ParticipantFace* order[6];
    for (int f = 0; f < 6; ++f) {
        const Vector3& c = faces[f].centre;
        // Column-major: element (row, column) is at column * 4 + row.
        faces[f].viewCentre = Vector3(modelView[0] * c.x + modelView[4] * c.y + modelView[8] * c.z + modelView[12],
                                      modelView[1] * c.x + modelView[5] * c.y + modelView[9] * c.z + modelView[13],
                                      modelView[2] * c.x + modelView[6] * c.y + modelView[10] * c.z + modelView[14]);
        order[f] = &faces[f];
    }
    std::sort(order, order + 6,
              [](const ParticipantFace* x, const ParticipantFace* y) { return x->viewCentre.z > y->viewCentre.z; });

    glDisable(GL_TEXTURE_2D);
    beginTranslucentPass();
    glEnable(GL_DEPTH_TEST);
    setLineWidth(1.5f);
    const float p = sync.getTriggers("participationsync")->getPowerValue();
    // The lift runs from base at 0 to raised at 1; with glow the background's fills go only half
    // as far, while its outlines use the full p.
    const float fillPop = (glow && background) ? 0.5f * p : p;
    // With "Neon lights" large filled quads bloom into a pale wall, the white
    // ones of the surrounding background cube most of all: fills are dimmed
    // like the other scenes' fills, the background cube's the most, so the
    // lit outlines and the cube in front carry the picture.
    const float fillShare = glow ? (background ? 0.3f : 0.55f) : 1.0f;

    for (ParticipantFace* face : order) {
        const float flash = sync.getTriggers("participationsync2")->getPowerValue();
        // This has to stay ahead of glBegin, since OpenGL rejects enabling or disabling blending
        // between glBegin and glEnd.
        blendUnlessOpaque(alpha * fillShare);
        glBegin(GL_QUADS);
        int position = 0;
        for (const FaceQuad& q : face->quads) {
            // Counts outlines too, so which fills flash depends on their place in the whole list:
            // in Outline, Filled, Filled only the last, at position 3, does.
            ++position;
            if (q.type != FaceQuad::Type::Filled) {
                continue;
            }
            Color3 colour = q.colour;
            if (!background && flash > 0.0f && position % 2 == 1) {
                colour = colour + (Color3(1.0f, 1.0f, 1.0f) - colour) * flash;
            }
            sendColour(colour, alpha * fillShare);
            Vector3 c[4];
            for (int i = 0; i < 4; ++i) {
                c[i] = q.base[i] + (q.raised[i] - q.base[i]) * fillPop;
            }
            sendVertex(c[0]);
            // Corner 0 stays put and the other three move out from it. A growth of 0 collapses the
            // quad to a point, 0.5 gives half the side lengths, 1 the full rectangle.
            sendVertex(c[0] + (c[1] - c[0]) * fillGrowth);
            sendVertex(c[0] + (c[2] - c[0]) * fillGrowth);
            sendVertex(c[0] + (c[3] - c[0]) * fillGrowth);
        }
        glEnd();
        // The fills may have switched blending off, and the smoothed, translucent lines need it.
        glEnable(GL_BLEND);

        setLineWidth(1.0f);
        glBegin(GL_LINES);
        for (const FaceQuad& q : face->quads) {
            if (q.type != FaceQuad::Type::Outline) {
                continue;
            }
            sendColour(glow ? q.colour : Color3(0.0f, 0.0f, 0.0f), alpha);
            Vector3 c[4];
            for (int i = 0; i < 4; ++i) {
                c[i] = q.base[i] + (q.raised[i] - q.base[i]) * p;
            }
            for (int i = 0; i < 4; ++i) {
                const Vector3& from = c[i];
                sendVertex(from);
                // Every side grows from its own corner towards the next, so at 0.5 half of each
                // side is visible; the modulo joins the last corner to the first.
                sendVertex(from + (c[(i + 1) % 4] - from) * outlineGrowth);
            }
        }
        glEnd();
    }
}

Participation::Participation()
{
    backdrop.background = true;
}

// Picks a random direction and length for both the eye and the target offset. draw scales them by
// the pulse, so the camera is at its base position when the pulse is 0.
void Participation::newSwing()
{
    ParamManager& params = getParamManager();
    float length = randomInRange(params.getRange("camerapositionmovement"));
    eyeMove = randomOnSphere(1.0f) * length;
    length = randomInRange(params.getRange("cameratargetmovement"));
    targetMove = randomOnSphere(1.0f) * length;
}

void Participation::init()
{
    getParamManager().setCurrentNamespace("Participation");
    cube.build(false);
    // The background is divided only here, while update rebuilds the front cube on every new beat.
    backdrop.build(true);
    growth = 0.0f;
    backgroundValue = 0.0f;
    backgroundShown = false;
    eyeBase = Vector3(0.0f, 0.0f, -7.0f);
    targetBase = Vector3(0.0f, 0.0f, 0.0f);
    up = Vector3(0.0f, 1.0f, 0.0f);
    newSwing();
}

void Participation::update()
{
    ParamManager& params = getParamManager();
    params.setCurrentNamespace("Participation");
    SyncManager& sync = getSyncManager();
    // Growth takes about 2000 steps, or 20 seconds at 10 ms a step, and is not restarted by the
    // rebuild on a beat.
    growth = std::min(1.0f, growth + 0.0005f);
    backgroundValue = sync.getEvent("participationbackground")->getValue();
    backgroundShown = backgroundValue > 0.0f;

    Beat* beat = sync.getBeat("basicbeat0");
    if (beat->isNewBeat()) {
        pulse = 1.0f;
        cube.build(false);
        // Separate statements fix the order of the three draws; as arguments of one call, C++
        // would leave that order open.
        const float a1 = randomBetween(0.0f, 6.283184f);
        const float a2 = randomBetween(0.0f, 6.283184f);
        const float a3 = randomBetween(0.0f, 6.283184f);
        // The rotation keeps the length, so the eye lands at the drawn distance from the origin,
        // in a random direction.
        eyeBase = rotated(Vector3(0.0f, 0.0f, randomInRange(params.getRange("cameradistance"))), a3, a2, a1);
        targetBase = Vector3(0.0f, 0.0f, 0.0f);
        up = Vector3(0.0f, 1.0f, 0.0f);
        newSwing();
    }
    pulse = beat->getPulse();
}

void Participation::draw()
{
    getParamManager().setCurrentNamespace("Participation");
    setCamera(eyeBase + eyeMove * pulse, targetBase + targetMove * pulse, up);
    if (backgroundShown) {
        // The push and pop keep the eightfold scale away from the cube drawn afterwards.
        glPushMatrix();
        glScalef(8.0f, 8.0f, 8.0f);
        // The event value serves as both growth and alpha, so the background grows and fades in
        // together.
        backdrop.draw(backgroundValue, backgroundValue);
        glPopMatrix();
    }
    cube.draw(growth, 1.0f);
}

}  // namespace democore
