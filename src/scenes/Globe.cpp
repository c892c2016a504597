// Globe: a geodesic sphere that assembles itself triangle by triangle. The
// meshes are built in init; update only moves the fade windows and the
// camera, draw sends every triangle in immediate mode.

#include "scenes/Globe.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "math/Matrix3.h"
#include "math/Random.h"
#include "render/DemoSystem.h"
#include "render/DrawingHelpers.h"
#include "scenes/SceneHelpers.h"
#include "script/ParamManager.h"
#include "sync/SyncManager.h"

namespace democore {

namespace {

// The regular icosahedron inscribed in the unit sphere: the cyclic
// permutations of (0, ±0.52573, ±0.85065).
std::vector<Vector3> icosahedronVertices()
{
    const float a = 0.52573f;
    const float b = 0.85065f;
    std::vector<Vector3> v;
    // The loop order fixes the vertex indices, and with them the order of the faces and of the
    // colours they are given.
    for (float sa : {-1.0f, 1.0f}) {
        for (float sb : {-1.0f, 1.0f}) {
            v.emplace_back(0.0f, sa * a, sb * b);
            v.emplace_back(sa * a, sb * b, 0.0f);
            v.emplace_back(sb * b, 0.0f, sa * a);
        }
    }
    return v;
}

// Its 20 faces: every triple of vertices that are pairwise one edge apart
// (edge length 2 · 0.52573), in index order.
std::vector<GlobeTriangle> icosahedronFaces()
{
    const std::vector<Vector3> v = icosahedronVertices();
    const float edge = 2.0f * 0.52573f;
    // The next larger distance between vertices is 2 · 0.85065 = 1.70 against an edge of 1.05, so
    // the tolerance only absorbs the rounding of the constants.
    auto adjacent = [&](int i, int j) { return std::fabs((v[i] - v[j]).length() - edge) < 0.01f; };
    std::vector<GlobeTriangle> faces;
    const int n = static_cast<int>(v.size());
    // i < j < k finds each face once. The corners follow index order, so some faces wind outwards
    // and others inwards; face culling would drop part of the sphere.
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            for (int k = j + 1; k < n; ++k) {
                if (adjacent(i, j) && adjacent(j, k) && adjacent(i, k)) {
                    GlobeTriangle t;
                    t.corners[0] = v[i];
                    t.corners[1] = v[j];
                    t.corners[2] = v[k];
                    faces.push_back(t);
                }
            }
        }
    }
    return faces;
}

const Color3 kWhite(1.0f, 1.0f, 1.0f);

}  // namespace

// Each pass replaces the whole list by the children of its triangles; sorting and fade windows
// come last because they depend on the final set. The palette is shared between the meshes, so the
// order of the build calls affects the colours.
void GlobeMesh::build(bool centroid, bool white, bool project, PaletteCycle& palette)
{
    ParamManager& params = getParamManager();
    params.setCurrentNamespace("globe");
    triangles = icosahedronFaces();
    for (GlobeTriangle& t : triangles) {
        // With centroid splits these colours are passed on to the children. With midpoint splits
        // every child picks anew, and these picks only move the palette on.
        t.colour = white ? kWhite : palette.pick();
        t.alpha = 1.0f;
    }
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<GlobeTriangle> next;
        // Four is the larger child count of the two splits, so the list never reallocates while it
        // is filled.
        next.reserve(triangles.size() * 4);
        for (const GlobeTriangle& t : triangles) {
            const Vector3& p0 = t.corners[0];
            const Vector3& p1 = t.corners[1];
            const Vector3& p2 = t.corners[2];
            if (centroid) {
                // The three old corners stay joined by their full edges, so this split makes ever
                // narrower fans instead of even triangles.
                const Vector3 g = (p0 + p1 + p2) * 0.3333333f;
                const Vector3 children[3][3] = {{p0, p1, g}, {p1, p2, g}, {p2, p0, g}};
                for (const auto& corners : children) {
                    GlobeTriangle child;
                    std::copy(corners, corners + 3, child.corners);
                    if (white) {
                        child.colour = kWhite;
                    } else {
                        // Each pass shifts the colour by a vector of length 0.1, so after three
                        // passes a triangle is at most 0.3 away from its face's colour and the 27
                        // children of a face still look related.
                        const Vector3 jitter = randomOnSphere(1.0f) * 0.1f;
                        child.colour = t.colour + Color3(jitter.x, jitter.y, jitter.z);
                    }
                    next.push_back(child);
                }
            } else {
                const Vector3 m01 = (p0 + p1) * 0.5f;
                const Vector3 m12 = (p1 + p2) * 0.5f;
                const Vector3 m20 = (p2 + p0) * 0.5f;
                // Three corner triangles, then the middle one; each is half the parent's size
                // before projection.
                const Vector3 children[4][3] = {{p0, m01, m20}, {m01, p1, m12}, {m20, m12, p2}, {m01, m12, m20}};
                for (const auto& corners : children) {
                    GlobeTriangle child;
                    std::copy(corners, corners + 3, child.corners);
                    child.colour = white ? kWhite : palette.pick();
                    next.push_back(child);
                }
            }
        }
        triangles.swap(next);
        // Projecting after every pass lets the next one split edges that already end on the
        // sphere. The first midpoints lie at 0.85 from the centre and are pushed out to 1. Without
        // projection the mesh keeps the icosahedron's flat faces.
        if (project) {
            for (GlobeTriangle& t : triangles) {
                for (Vector3& c : t.corners) {
                    c = c.normalized();
                }
            }
        }
    }
    // Many triangles share a first corner's height; a stable sort keeps them in the order
    // they were made, the same with every standard library.
    std::stable_sort(triangles.begin(), triangles.end(),
                     [](const GlobeTriangle& a, const GlobeTriangle& b) { return a.corners[0].y < b.corners[0].y; });

    const float s = params.getFloat("fadeinstart");
    const float e = params.getFloat("fadeinend");
    // A duration in units of the globe clock, so a larger value fades more slowly. It is drawn
    // once per mesh and shared by all its triangles.
    const float w = randomInRange(params.getRange("fadeinspeed"));
    const float step = (e - s) / static_cast<float>(triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i) {
        GlobeTriangle& t = triangles[i];
        t.fade = 0.0f;
        // Starts are spread evenly from s up to one step before e, and windows overlap when w
        // exceeds the step. With s = 0, e = 0.128 and 1280 triangles, one starts every 0.0001.
        t.fadeStart = s + static_cast<float>(i) * step;
        t.fadeEnd = t.fadeStart + w;
    }
}

// The fade is worked out from the clock alone, so it stays right when newCamera() sets the clock
// back. A window from 0.02 to 0.06 gives 0.25 at 0.03. A window of no length is caught by the
// first two tests, so the division never sees zero.
void GlobeMesh::updateFades(float globeTime)
{
    for (GlobeTriangle& t : triangles) {
        if (t.fadeStart >= globeTime) {
            t.fade = 0.0f;
        } else if (globeTime >= t.fadeEnd) {
            t.fade = 1.0f;
        } else {
            t.fade = (globeTime - t.fadeStart) / (t.fadeEnd - t.fadeStart);
        }
    }
}

void Globe::init()
{
    getParamManager().setCurrentNamespace("Globe");
    // meshes[0] is the round globe and meshes[1] the flat-faced one that draw() swaps in.
    meshes[0].build(false, false, true, palette);
    meshes[1].build(false, false, false, palette);
    backdrop.build(true, false, true, palette);
    const Range jitterAlpha(0.4f, 0.95f);
    for (GlobeTriangle& t : backdrop.triangles) {
        // Set after build(), which leaves every alpha at 1; the uneven values make the backdrop
        // patchy.
        t.alpha = randomInRange(jitterAlpha);
    }
    eyeBase = Vector3(0.0f, 0.0f, -6.0f);
    eyeMove = Vector3(0.7f, 0.0f, -1.0f);
    targetBase = Vector3(0.0f, 0.0f, 0.0f);
    targetMove = Vector3(0.0f, 1.0f, 0.0f);
    up = Vector3(0.0f, 1.0f, 0.0f);
    globeTime = 0.0f;
}

void Globe::newCamera()
{
    ParamManager& params = getParamManager();
    float length = randomInRange(params.getRange("cameradistance"));
    eyeBase = randomOnSphere(1.0f) * length;
    length = randomInRange(params.getRange("cameramove"));
    eyeMove = randomOnSphere(1.0f) * length;
    up = rotated(Vector3(0.0f, 1.0f, 0.0f), 0.0f, 0.0f, randomBetween(0.0f, 6.283184f));
    length = randomInRange(params.getRange("cameratargetdistance"));
    targetBase = randomOnSphere(1.0f) * length;
    length = randomInRange(params.getRange("cameratargetmove"));
    targetMove = randomOnSphere(1.0f) * length;
    // Each jump also restarts the assembly, from a later point the further the scene has run: at
    // progress 0.5 the clock starts at 0.075, which is 375 updates in.
    globeTime = 0.15f * progress;
}

void Globe::update()
{
    getParamManager().setCurrentNamespace("Globe");
    SyncManager& sync = getSyncManager();
    globeTime += 0.0002f;

    // Asked on every update, before the beat is looked at, so the watcher keeps up with the count.
    // A trigger and a beat in the same update cause one jump.
    bool change = syncCount.changed(sync.getTriggers("globesync")->getStartedCount());
    Beat* beat = sync.getBeat("beatquarter");
    if (beat->isNewBeat()) {
        change = true;
    }
    if (change) {
        newCamera();
    }
    pulse = beat->getPulse();

    // Follows newCamera(), so the fades already use the clock it has set.
    meshes[0].updateFades(globeTime);
    meshes[1].updateFades(globeTime);
    backdrop.updateFades(globeTime);
}

// b scales the alpha of edges and fill, a that of the fill alone. Both are also multiplied by the
// triangle's fade, so a triangle whose window has not begun is invisible.
void Globe::drawMesh(const GlobeMesh& mesh, float a, float b, float zoom) const
{
    constexpr float halfPi = 0.5f * kScenePi;
    // With "Neon lights" the facets and the backdrop's wide fans bloom into a
    // pale wash and black edges vanish on the black background: the fill is
    // dimmed and each edge takes its facet's colour, so the glow lights edges.
    const bool glow = getDemoSystem().glowEnabled();
    const float fillShare = glow ? 0.35f : 1.0f;
    // The edges leave no depth behind that could reject the fill drawn after them.
    glDepthMask(GL_FALSE);
    glBegin(GL_LINES);
    for (const GlobeTriangle& t : mesh.triangles) {
        // Scaling the corners about the centre moves a triangle outwards and enlarges it. With
        // zoom 0 the fill's factor falls from 1.7 at fade 0 through 1.2 at 0.5 to 1, slowing
        // towards the end; zoom 1 adds 0.7. Edges get 0.002 more, which puts them just outside the
        // fill.
        const float k = (zoom + 1.0f - std::sin(t.fade * halfPi)) * 0.7f + 1.002f;
        if (glow) {
            sendColour(t.colour, b * t.alpha * t.fade);
        } else {
            glColor4f(0.0f, 0.0f, 0.0f, b * t.alpha * t.fade);
        }
        for (int i = 0; i < 3; ++i) {
            const Vector3 from = t.corners[i] * k;
            const Vector3 to = t.corners[(i + 1) % 3] * k;
            glVertex3f(from.x, from.y, from.z);
            glVertex3f(to.x, to.y, to.z);
        }
    }
    glEnd();
    glDepthMask(GL_TRUE);
    const auto fillAlpha = [&](const GlobeTriangle& t) { return b * t.alpha * t.fade * a * fillShare; };
    // Blending cannot be switched between glBegin and glEnd, so the most transparent triangle
    // decides for the whole mesh.
    float lowestAlpha = 1.0f;
    for (const GlobeTriangle& t : mesh.triangles) {
        lowestAlpha = std::min(lowestAlpha, fillAlpha(t));
    }
    blendUnlessOpaque(lowestAlpha);
    glBegin(GL_TRIANGLES);
    for (const GlobeTriangle& t : mesh.triangles) {
        const float k = (zoom + 1.0f - std::sin(t.fade * halfPi)) * 0.7f + 1.0f;
        sendColour(t.colour, fillAlpha(t));
        for (const Vector3& corner : t.corners) {
            const Vector3 p = corner * k;
            glVertex3f(p.x, p.y, p.z);
        }
    }
    glEnd();
    // Blending is on again whatever was chosen above, because the next drawMesh() begins with
    // translucent edges.
    glEnable(GL_BLEND);
}

void Globe::draw()
{
    ParamManager& params = getParamManager();
    params.setCurrentNamespace("Globe");
    DemoSystem& system = getDemoSystem();
    SyncManager& sync = getSyncManager();

    // The scene's own field of view, put back at the end. A value outside
    // (1, 179) degrees cannot make a projection and is clamped.
    const float savedFov = system.getViewport().getFov();
    float fov = params.getFloat("fov");
    // True only for NaN. It has to come before the clamp, where comparisons with NaN are false and
    // the result would be 179.
    if (!(fov == fov)) {
        fov = savedFov;
    }
    fov = std::max(1.0f, std::min(179.0f, fov));
    system.getViewport().setFov(fov);
    system.setPerspective();

    // Keeps the camera between its base and base plus move, even if the pulse leaves 0 to 1.
    const float p = std::max(0.0f, std::min(1.0f, pulse));
    setCamera(eyeBase + eyeMove * p, targetBase + targetMove * p, up);

    setLineWidth(1.0f);
    // Applied on top of the camera and outside the push below, so globe and backdrop turn
    // together, by 500 degrees over the whole scene.
    glRotatef(500.0f * progress, 0.4f, 0.6f, 0.4f);
    glDisable(GL_TEXTURE_2D);
    glPointSize(5.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_DEPTH_TEST);

    const float zoom = sync.getTriggers("globezoom")->getPowerValue();
    const float fadeOut = sync.getEvent("globefadeout")->getValue();
    glPushMatrix();
    glScalef(100.0f, 100.0f, 100.0f);
    // Drawn before the globe, which is then blended over it.
    drawMesh(backdrop, sync.getEvent("globefade")->getValue(),
             sync.getEvent("globebackgroundfadein")->getValue() * (1.0f - fadeOut), zoom);
    glPopMatrix();

    const bool faceted = sync.getTriggers("globechange")->getPowerValue() > 0.0f;
    drawMesh(meshes[faceted ? 1 : 0], 1.0f, 1.0f - fadeOut, zoom);

    system.getViewport().setFov(savedFov);
    system.setPerspective();
}

}  // namespace democore
