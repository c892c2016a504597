#pragma once
// A geodesic sphere assembled from coloured triangles that fly in from
// outside, bottom first, each edged with thin black lines, inside a huge
// translucent sphere of jittered triangles. A trigger shows the unrounded,
// faceted variant; the object turns slowly, the camera jumps on quarter
// beats and sync triggers and swings with the beat. The scene widens the
// field of view while it draws and puts it back afterwards.

#include <vector>

#include "math/Color3.h"
#include "math/Vector3.h"
#include "scenes/Scene.h"
#include "scenes/SceneHelpers.h"

namespace democore {

struct GlobeTriangle {
    Vector3 corners[3];
    float fadeStart = 0.0f;
    float fadeEnd = 0.0f;
    float fade = 0.0f;
    float alpha = 1.0f;
    Color3 colour;
};

struct GlobeMesh {
    std::vector<GlobeTriangle> triangles;

    // Builds a subdivided icosahedron (three passes): centroid splits give
    // 540 triangles, midpoint splits 1280. Colours are white or come from the
    // scene's cyclic palette pick; the triangles are sorted by the height of their
    // first corner and get consecutive fade windows. Reads "fadeinstart",
    // "fadeinend" and "fadeinspeed" of the current namespace.
    void build(bool centroid, bool white, bool project, PaletteCycle& palette);
    // One step of the fade windows at the given clock.
    void updateFades(float globeTime);
};

class Globe : public Scene {
public:
    void init() override;
    void update() override;
    void draw() override;

    // Built content, for tests and tools.
    const GlobeMesh& getMesh(int index) const { return meshes[index]; }
    const GlobeMesh& getBackdrop() const { return backdrop; }
    float getGlobeTime() const { return globeTime; }
    const Vector3& getEyeBase() const { return eyeBase; }

private:
    void newCamera();
    void drawMesh(const GlobeMesh& mesh, float a, float b, float zoom) const;

    GlobeMesh meshes[2];
    GlobeMesh backdrop;
    PaletteCycle palette;
    CountWatcher syncCount;
    float globeTime = 0.0f;
    float pulse = 0.0f;
    Vector3 eyeBase{0.0f, 0.0f, -6.0f};
    Vector3 eyeMove{0.7f, 0.0f, -1.0f};
    Vector3 targetBase;
    Vector3 targetMove{0.0f, 1.0f, 0.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
};

}  // namespace democore
