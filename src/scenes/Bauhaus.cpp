// Bauhaus: a climbing stack of cut boxes. Floors, walls and panels are plain
// geometry built and stepped in update; draw sends each wall's panels lit
// and fogged through the "bauhaus" shader, then their outlines.

#include "scenes/Bauhaus.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "math/Matrix3.h"
#include "math/Matrix4.h"
#include "math/Random.h"
#include "render/DemoSystem.h"
#include "render/DrawingHelpers.h"
#include "render/Material.h"
#include "render/MeshManager.h"
#include "render/Shader.h"
#include "render/ShaderManager.h"
#include "scenes/SceneHelpers.h"
#include "script/ParamManager.h"
#include "sync/SyncManager.h"

namespace democore {

namespace {

// Grows a stack of boxes upward past a climbing, circling camera and fades out boxes that end up
// too far from it. Each update refreshes fog, cut ranges, base and eye, then calls stepFloors,
// which steps the walls and their panels and may add a floor cut with those ranges. Walls are cut
// only while being built; afterwards just alphas and drawn corners move. draw reads what the last
// update left. Building and camera share the random generator seeded in init, so the order of
// draws shapes the result.
const char* const kMaterialNames[4] = {"bauhausmaterial1", "bauhausmaterial2", "bauhausmaterial3", "bauhausmaterial4"};

}  // namespace

// Eight cuts turn the starting panel into 25 panels and 8 holes: each cut removes one entry and
// appends five, so 1 + 8 * 4 = 33 entries remain. Eligible panels cannot run out on the way, as
// bringing every panel to depth 4 would take 1 + 4 + 16 + 64 = 85 cuts.
BauhausWall::BauhausWall(const Vector3& q0, const Vector3& q1, const Vector3& q2, const Vector3& q3, bool cut,
                         const BauhausCuts& cuts)
{
    // The first panel is never shown: a side wall cuts it away at once and
    // the top of the box stays open (alpha 0, no fade).
    BauhausPanel whole;
    whole.target[0] = whole.drawn[0] = q0;
    whole.target[1] = whole.drawn[1] = q1;
    whole.target[2] = whole.drawn[2] = q2;
    whole.target[3] = whole.drawn[3] = q3;
    whole.kind = BauhausPanel::Kind::Panel;
    whole.depth = 0;
    whole.colour = pickPaletteColour();
    panels.push_back(whole);
    material = getMeshManager().getMaterial(kMaterialNames[randomInt(4)]);
    if (cut) {
        for (int i = 0; i < kCuts; ++i) {
            cutOnce(cuts);
        }
    }
}

// Replaces one random panel by four panels framing a hole. Corners 0 to 1 and 0 to 3 act as the
// two axes; the children keep that corner order, so they can be cut again and unfolded like their
// parent.
void BauhausWall::cutOnce(const BauhausCuts& cuts)
{
    auto eligible = [](const BauhausPanel& p) { return p.kind == BauhausPanel::Kind::Panel && p.depth < kMaxDepth; };
    int chosen = -1;
    for (int pick = 0; pick < kMaxPicks; ++pick) {
        const int i = randomInt(static_cast<int>(panels.size()));
        if (eligible(panels[i])) {
            chosen = i;
            break;
        }
    }
    // Random picks can keep landing on holes or panels of full depth; this scan still finds a
    // panel to cut if one exists.
    if (chosen < 0) {
        for (size_t i = 0; i < panels.size() && chosen < 0; ++i) {
            if (eligible(panels[i])) {
                chosen = static_cast<int>(i);
            }
        }
    }
    if (chosen < 0) {
        return;
    }
    const BauhausPanel d = panels[chosen];
    ParamManager& params = getParamManager();

    BauhausPanel parts[5];
    for (int i = 0; i < 5; ++i) {
        parts[i].kind = i < 4 ? BauhausPanel::Kind::Panel : BauhausPanel::Kind::Hole;
        parts[i].depth = d.depth + 1;
        parts[i].colour = d.colour;
        parts[i].alpha = 0.0f;
    }
    for (int i = 0; i < 4; ++i) {
        parts[i].style = randomChance(0.75f) ? BauhausPanel::Entry::FlyIn : BauhausPanel::Entry::Unfold;
    }
    // A loop of its own, so that all four entry styles are drawn before the speeds. Merging the
    // loops would give another build for the same seed.
    for (int i = 0; i < 4; ++i) {
        parts[i].fadeSpeed = randomInRange(params.getRange("rectanglefadeinspeed"));
    }
    parts[4].fadeSpeed = 1.0f;

    const Vector3 alongA = d.target[3] - d.target[0];
    const Vector3 alongB = d.target[1] - d.target[0];
    const float lenA = alongA.length();
    const float lenB = alongB.length();
    const Vector3 ua = alongA.normalized();
    const Vector3 ub = alongB.normalized();
    // Y ranges run along corner 0 to 3, X ranges along corner 0 to 1. With lenA 4, oy 0.25 and sy
    // 0.5 the hole spans 1 to 3; with lenB 10, ox 0.3 and sx 0.4 it spans 3 to 7. Start plus size
    // has to stay within 1, since nothing here clamps it.
    const float sy = randomInRange(cuts.sizeY);
    const float oy = randomInRange(cuts.startY);
    const float sx = randomInRange(cuts.sizeX);
    const float ox = randomInRange(cuts.startX);
    const Vector3 a1 = d.target[0] + ua * (lenA * oy);
    const Vector3 a2 = d.target[0] + ua * (lenA * (oy + sy));
    // Reusing ua and lenA on the opposite side relies on that side being parallel and equally
    // long, as it is in a box wall.
    const Vector3 b1 = d.target[1] + ua * (lenA * oy);
    const Vector3 b2 = d.target[1] + ua * (lenA * (oy + sy));
    const Vector3 g = a1 + ub * (lenB * ox);
    const Vector3 f = a1 + ub * (lenB * (ox + sx));
    const Vector3 e = f + ua * (lenA * sy);
    const Vector3 dd = g + ua * (lenA * sy);

    // Strip before the hole, the pieces on either side, strip after it, then the hole. The example
    // above gives 10 by 1, 3 by 2, 3 by 2, 10 by 1 and a 4 by 2 hole, together the full 40. The
    // hole must stay at index 4, because the kinds were assigned by index.
    const Vector3 corners[5][4] = {{d.target[0], d.target[1], b1, a1},
                                   {a1, g, dd, a2},
                                   {f, b1, b2, e},
                                   {a2, b2, d.target[2], d.target[3]},
                                   {g, f, e, dd}};
    for (int i = 0; i < 5; ++i) {
        std::copy(corners[i], corners[i] + 4, parts[i].target);
        std::copy(corners[i], corners[i] + 4, parts[i].drawn);
    }
    for (int i = 0; i < 4; ++i) {
        // Drawn into named variables because C++ leaves the evaluation order of function arguments
        // open; the seed would otherwise not fix which turn goes to which axis.
        const int kz = randomInt(4);
        const int ky = randomInt(4);
        const int kx = randomInt(4);
        const float length = randomInRange(params.getRange("rectanglefadeindistance"));
        parts[i].flyOffset = Vector3(length, 0.0f, 0.0f) * Matrix3::rotation(static_cast<float>(kx) * kQuarterTurn,
                                                                             static_cast<float>(ky) * kQuarterTurn,
                                                                             static_cast<float>(kz) * kQuarterTurn);
    }
    panels.erase(panels.begin() + chosen);
    panels.insert(panels.end(), parts, parts + 5);
}

// Places each panel by its own alpha: at 0.25 a flying panel is still three quarters of flyOffset
// away, and an unfolding one shows a quarter of its width.
bool BauhausWall::step()
{
    for (BauhausPanel& p : panels) {
        p.alpha = std::min(1.0f, p.alpha + p.fadeSpeed);
        const float inv = 1.0f - p.alpha;
        if (p.style == BauhausPanel::Entry::FlyIn) {
            for (int i = 0; i < 4; ++i) {
                p.drawn[i] = p.target[i] + p.flyOffset * inv;
            }
        } else {
            // The edge from corner 0 to 3 stays fixed while corners 1 and 2 slide away from it.
            p.drawn[0] = p.target[0];
            p.drawn[1] = p.target[0] + (p.target[1] - p.target[0]) * p.alpha;
            p.drawn[2] = p.target[3] + (p.target[2] - p.target[3]) * p.alpha;
            p.drawn[3] = p.target[3];
        }
    }
    if (dying) {
        // A full fade takes about a hundred steps. The walls of a floor are marked together, so
        // they also disappear together.
        alpha -= 0.01f;
    }
    return alpha > 0.0f;
}

BauhausFloor::BauhausFloor(const Vector3& p, float w, float h, float d, const BauhausCuts& cuts) : position(p)
{
    // Scales a cube reaching from -1 to 1 to the half extents: with w, h, d of 3, 1, 2 at the
    // origin, corner(-1, -1, 1) becomes (-3, -1, 2).
    const Matrix4 m = Matrix4::translation(p) * Matrix4::scale(w, h, d, 1.0f);
    auto corner = [&](float x, float y, float z) { return Vector3(x, y, z) * m; };
    const Vector3 mmp = corner(-1, -1, 1), pmp = corner(1, -1, 1), ppp = corner(1, 1, 1), mpp = corner(-1, 1, 1);
    const Vector3 mmm = corner(-1, -1, -1), pmm = corner(1, -1, -1), ppm = corner(1, 1, -1), mpm = corner(-1, 1, -1);
    // On all four side walls corner 0 to 1 is horizontal and 0 to 3 points up, so the Y cut ranges
    // measure height everywhere.
    walls.push_back(std::make_unique<BauhausWall>(mmp, pmp, ppp, mpp, true, cuts));
    walls.push_back(std::make_unique<BauhausWall>(mmm, pmm, ppm, mpm, true, cuts));
    walls.push_back(std::make_unique<BauhausWall>(mmm, mmp, mpp, mpm, true, cuts));
    walls.push_back(std::make_unique<BauhausWall>(pmp, pmm, ppm, ppp, true, cuts));
    // Even this unseen wall uses up a random draw for its material, so dropping it would alter
    // everything built later from the same seed.
    walls.push_back(std::make_unique<BauhausWall>(mpm, ppm, ppp, mpp, false, cuts));
}

// Picks a viewpoint relative to base, so the camera goes on climbing after a jump. Callers must
// have selected the scene's parameter namespace first, as init and update do.
void Bauhaus::newCamera()
{
    ParamManager& params = getParamManager();
    float length = randomInRange(params.getRange("cameraoffset"));
    // Squeezing y to a tenth keeps the eye near the height of base: direction (0.6, 0.8, 0) with
    // length 10 gives (6, 0.8, 0).
    cameraOffset = (randomOnSphere(1.0f) * Matrix3::diagonal(1.0f, 0.1f, 1.0f)) * length;
    length = randomInRange(params.getRange("cameratargetoffset"));
    targetOffset = randomOnSphere(1.0f) * length;
    spinAngle = randomBetween(0.0f, 6.283184f);
    spinDelta = params.getRange("camerarotationdelta").min;
    spinAxis = randomOnSphere(1.0f);
    const Range tilt = params.getRange("cameraupvectorrotate");
    const float a = randomInRange(tilt);
    const float b = randomInRange(tilt);
    const float u1 = randomFloat(1.0f);
    const float u2 = randomFloat(1.0f);
    up = rotated(Vector3(0.0f, 1.0f, 0.0f), u2 * b, 0.0f, u1 * a);
}

std::unique_ptr<Scene> Bauhaus::snapshot() const
{
    // The copy constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Scene>(new Bauhaus(*this));
}

void Bauhaus::init()
{
    ParamManager& params = getParamManager();
    params.setCurrentNamespace("Bauhaus");
    floors.clear();
    base = Vector3(0.0f, 0.0f, 0.0f);
    // Has to come before newCamera, whose draws then follow from the seed.
    randomSeed(static_cast<std::uint32_t>(params.getInt("seed")));
    time = 0.0f;
    setupSceneLight(light);
    newCamera();
    eye = base + cameraOffset;
    target = base + targetOffset;
}

void Bauhaus::stepFloors()
{
    ParamManager& params = getParamManager();
    const float cull = params.getFloat("culldistance");
    Vector3 top(0.0f, 0.0f, 0.0f);
    for (auto floor = floors.begin(); floor != floors.end();) {
        BauhausFloor& f = **floor;
        if (std::fabs(f.position.y - base.y) > cull) {
            for (auto& wall : f.walls) {
                wall->dying = true;
            }
        }
        // Taken before the erase below, so a floor vanishing in this step still counts as the top.
        if (f.position.y > top.y) {
            top = f.position;
        }
        // remove_if calls its predicate exactly once per wall, so this single pass steps each
        // wall, drops the finished ones and keeps the others in order.
        f.walls.erase(std::remove_if(f.walls.begin(), f.walls.end(), [](const auto& wall) { return !wall->step(); }),
                      f.walls.end());
        if (f.walls.empty()) {
            floor = floors.erase(floor);
        } else {
            ++floor;
        }
    }
    // Adds at most one floor per step, once the base has passed the highest one: with the top at 4
    // nothing happens until base.y exceeds 4, then a floor appears at 6. With no floors, top is
    // the origin and the first floor sits at 2. The new floor is not stepped until the next
    // update, so its panels start at alpha 0.
    if (top.y < base.y && static_cast<int>(floors.size()) < kMaxFloors) {
        const float w = randomInRange(params.getRange("floorwidth"));
        const float h = randomInRange(params.getRange("floorheight"));
        const float d = randomInRange(params.getRange("floordepth"));
        const float r = randomInRange(params.getRange("positionradius"));
        const float a = randomBetween(0.0f, 6.283184f);
        const Vector3 at = top + Vector3(0.0f, 2.0f, 0.0f) + Vector3(r * std::sin(a), 0.0f, r * std::cos(a));
        floors.push_back(std::make_unique<BauhausFloor>(at, w, h, d, cuts));
    }
}

void Bauhaus::update()
{
    ParamManager& params = getParamManager();
    params.setCurrentNamespace("Bauhaus");
    SyncManager& sync = getSyncManager();
    const float colourFade = sync.getEvent("bauhauscolorfade")->getValue();
    fogStart = params.getFloat("fogstart") * colourFade;
    fogEnd = params.getFloat("fogend") * colourFade;

    // Stays 0 until time 1 and reaches 1 at time 17; at time 9 it is 0.5. Only floors built from
    // now on use the blended ranges.
    const float k = std::max(0.0f, std::min(1.0f, (time - 1.0f) * 0.0625f));
    cuts.sizeX = params.getRange("cutsizex1").lerp(params.getRange("cutsizex2"), k);
    cuts.sizeY = params.getRange("cutsizey1").lerp(params.getRange("cutsizey2"), k);
    cuts.startX = params.getRange("cutstartx1").lerp(params.getRange("cutstartx2"), k);
    cuts.startY = params.getRange("cutstarty1").lerp(params.getRange("cutstarty2"), k);
    time += 0.01f;

    Beat* beat = sync.getBeat("basicbeat0");
    // Beats 1, 2 and 3 jump, beat 4 holds the view, and so on.
    if (beat->isNewBeat() && beat->getBeatCount() % 4 != 0) {
        newCamera();
    }
    // The climb speeds up with progress: at 0.4 the factor is 1.6.
    base += Vector3(0.0f, params.getFloat("cameraspeed") * (1.0f + 1.5f * progress), 0.0f);

    eye = base + cameraOffset * Matrix3::rotation(spinAxis * spinAngle);
    target = base + targetOffset;
    lastStepEye = eye;
    spinAngle += spinDelta;
    light.setPosition(eye);

    // Comes last because it compares floors with the new base and cuts with the new ranges.
    stepFloors();
}

namespace {

float fillAlpha(const BauhausPanel& panel, const BauhausWall& wall, float fillShare, float fade)
{
    return fillShare * panel.alpha * wall.alpha * fade;
}

// The most translucent fill of a wall: when even that one is opaque, the
// wall's fills are drawn without blending.
float lowestFillAlpha(const BauhausWall& wall, float fillShare, float fade)
{
    // The uncut top yields 0 here, since its only panel stays at alpha 0.
    float lowest = 1.0f;
    for (const BauhausPanel& p : wall.panels) {
        if (p.kind == BauhausPanel::Kind::Panel) {
            lowest = std::min(lowest, fillAlpha(p, wall, fillShare, fade));
        }
    }
    return lowest;
}

}  // namespace

void Bauhaus::draw()
{
    getParamManager().setCurrentNamespace("Bauhaus");
    SyncManager& sync = getSyncManager();
    const bool glow = getDemoSystem().glowEnabled();
    setCamera(eye, target, up);
    light.apply(GL_LIGHT0);

    const float fade =
        sync.getEvent("bauhausfadein")->getValue() * (1.0f - sync.getEvent("bauhausfadeout")->getValue());
    const float fillShare = glow ? 0.2f : 1.0f;
    const float outline = glow ? 1.0f : 0.0f;
    // The fog blends towards the background: white, or black with the glow.
    const float background = glow ? 0.0f : 1.0f;
    const GLfloat fogColour[4] = {background, background, background, 1.0f};
    Shader* shader = getShaderManager().getShader("bauhaus");

    for (const auto& floor : floors) {
        for (const auto& wall : floor->walls) {
            glDisable(GL_TEXTURE_2D);
            beginTranslucentPass();
            glEnable(GL_DEPTH_TEST);
            setLineWidth(2.0f);

            applyMaterial(wall->material);
            // Without the shader the fog setup is skipped, but the wall is still filled and
            // outlined.
            if (shader) {
                glFogfv(GL_FOG_COLOR, fogColour);
                shader->bind();
                shader->setUniform1f("fogstart", fogStart);
                shader->setUniform1f("fogend", fogEnd);
                shader->setUniform3f("cameraposition", lastStepEye.x, lastStepEye.y, lastStepEye.z);
            }
            // Decided once per wall, because OpenGL allows no blend state change between glBegin
            // and glEnd.
            blendUnlessOpaque(lowestFillAlpha(*wall, fillShare, fade));
            beginFillUnderOutlines();
            glBegin(GL_QUADS);
            for (const BauhausPanel& p : wall->panels) {
                if (p.kind != BauhausPanel::Kind::Panel) {
                    continue;
                }
                glColor4f(0.0f, 0.0f, 0.0f, fillAlpha(p, *wall, fillShare, fade));
                static const float texCoords[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                for (int i = 0; i < 4; ++i) {
                    glTexCoord2f(texCoords[i][0], texCoords[i][1]);
                    glVertex3f(p.drawn[i].x, p.drawn[i].y, p.drawn[i].z);
                }
            }
            glEnd();
            endFillUnderOutlines();
            unbindSceneShader();
            // The fill may have switched blending off, while the outlines fade by an alpha of
            // their own that leaves out fillShare.
            glEnable(GL_BLEND);

            for (const BauhausPanel& p : wall->panels) {
                if (p.kind != BauhausPanel::Kind::Panel) {
                    continue;
                }
                glColor4f(outline, outline, outline, p.alpha * wall->alpha * fade);
                glBegin(GL_LINE_LOOP);
                for (const Vector3& c : p.drawn) {
                    glVertex3f(c.x, c.y, c.z);
                }
                glEnd();
            }
        }
    }
}

}  // namespace democore
