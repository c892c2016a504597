#pragma once
// A head point wanders over a plane on a slowly curving course. After the
// emit event has begun, every basic beat releases invisible emitters that
// drop strands: random right-angled walks drawn as smooth curves that unroll
// over their lifetime, with cube knots at their corners and floor shadows.
// Four trails of material-coloured cubes weave around the head in jumps of
// six cubes, and the camera circles the head.

#include <memory>
#include <vector>

#include "math/CatmullRomCurve.h"
#include "math/Color3.h"
#include "math/Vector3.h"
#include "render/Light.h"
#include "scenes/Scene.h"
#include "scenes/SceneHelpers.h"

namespace democore {

class Material;
class Mesh;

struct Emitter {
    Vector3 position;
    Vector3 velocity;
    Color3 colour;
    float energy = 0.0f;
    float initialEnergy = 0.0f;
    float timer = 0.0f;
    float interval = 0.0f;
};

struct WovenElement {
    enum Kind { Strand = 0, Knot = 2 };

    WovenElement();
    ~WovenElement();

    int kind = Strand;
    Vector3 position;
    Color3 colour;
    float energy = 0.0f;
    float initialEnergy = 0.0f;
    std::unique_ptr<demomath::CatmullRomCurve> curve;  // strands
    std::unique_ptr<Mesh> mesh;                        // knots
};

struct PathCube {
    PathCube(const Vector3& at, float size, Material* material);
    ~PathCube();

    Vector3 position;
    std::unique_ptr<Mesh> mesh;
    Material* material = nullptr;
};

struct CubePath {
    Vector3 head;
    std::vector<std::unique_ptr<PathCube>> cubes;
};

class Wovenmesh : public Scene {
public:
    Wovenmesh();
    ~Wovenmesh() override;

    void init() override;
    void update() override;
    void draw() override;

    // Built content and timing, for tests and tools.
    const std::vector<std::unique_ptr<WovenElement>>& getElements() const { return elements; }
    const std::vector<std::unique_ptr<Emitter>>& getEmitters() const { return emitters; }
    const std::vector<std::unique_ptr<CubePath>>& getPaths() const { return paths; }
    const Vector3& getHead() const { return head; }
    const Vector3& getCameraOffset() const { return cameraOffset; }
    // 2 + the integer part of 5 × progress after an update; 1 before the first.
    int getTurnEvery() const { return turnEvery; }

    // Creates a strand at a point with a colour and appends it (and its
    // knots) to the elements: the walk every emitter drop makes.
    void createStrand(const Vector3& at, const Color3& colour);

    // Six-cube jumps per step are limited to this many passes, so a tiny
    // "pathcubesize" and a far goal cannot stall a step.
    static constexpr int kMaxPathPasses = 64;
    // Tries for a camera offset at least 20 from the previous one.
    static constexpr int kMaxCameraTries = 100;

private:
    void createEmitter(const Vector3& at);
    std::unique_ptr<WovenElement> createElement(int kind, const Vector3& at, const Color3& colour);
    void stepPath(CubePath& path, const Vector3& goal);
    void addPathCube(CubePath& path, const Vector3& at);
    void newCameraOffset();

    // The frame's passes, in drawing order.
    static float lifeOf(const WovenElement& element);
    void drawStrandsAndKnots(float sync01, float keep) const;
    void drawFloorShadows(float keep) const;
    bool bindCubeShader(float fadeOut) const;
    static void endCubes();
    void drawKnotCubes(float fadeOut) const;
    void drawTrails(float fadeOut) const;

    Vector3 head;
    float heading = 0.0f;
    float cameraAngle = 0.0f;
    float cameraSpin = 0.0f;
    Vector3 cameraOffset{0.0f, 0.0f, -30.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
    Vector3 eye;
    Vector3 target;
    Material* meshMaterial = nullptr;
    std::vector<std::unique_ptr<WovenElement>> elements;
    std::vector<std::unique_ptr<Emitter>> emitters;
    std::vector<std::unique_ptr<CubePath>> paths;
    Light light;
    // Strands turn at most every turnEvery steps of their walk.
    int turnEvery = 1;
    CountWatcher triggerCount;
    CountWatcher basicBeatCount;
    CountWatcher quarterBeatCount;
};

}  // namespace democore
