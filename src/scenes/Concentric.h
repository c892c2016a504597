#pragma once
// Arcs of concentric rings that spin, swell and fade in front of a
// translucent rectangle, rebuilt on every count of "beatquarter" and denser
// as the entry progresses; the camera jumps on "beathalf" and on the trigger
// set "concentricsync" and swings with the half-beat pulse.

#include <memory>
#include <vector>

#include "math/Color3.h"
#include "math/Vector3.h"
#include "scenes/Scene.h"
#include "scenes/SceneHelpers.h"

namespace democore {

struct RingPiece {
    float innerRadius = 0.0f;
    float outerRadius = 0.0f;
    float baseInner = 0.0f;
    float baseOuter = 0.0f;
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    float speed = 0.0f;
    float energy = 0.0f;
    float initialEnergy = 0.0f;
    float alpha = 1.0f;
    Color3 colour;
    Vector3 position;

    // Spends one step of energy and turns the arc; false once it is dead.
    bool step();
    // energy / initialEnergy: 1 when born, falling to 0.
    float life() const { return initialEnergy > 0.0f ? energy / initialEnergy : 0.0f; }
};

struct RingGroup {
    Vector3 centre;
    OwnedCopies<std::vector<std::unique_ptr<RingPiece>>> pieces;

    // One step: pieces step (dead ones go), at most one new piece towards
    // the target count (which grows with the scene's progress), then
    // back-to-front order by z.
    void step(float progress);
    // Appends one piece with the random draws in their fixed order.
    void spawnPiece();
};

class Concentric : public Scene {
public:
    Concentric() = default;

    void init() override;
    void update() override;
    void draw() override;
    std::unique_ptr<Scene> snapshot() const override;

    // Built content, for tests and tools.
    const std::vector<std::unique_ptr<RingGroup>>& getGroups() const { return groups; }
    const Vector3& getEyeBase() const { return eyeBase; }
    const Vector3& getTargetBase() const { return targetBase; }

private:
    void pickCamera();
    void drawBackground();
    void drawPiece(const RingPiece& piece);

    // The snapshot's copy.
    Concentric(const Concentric& other) = default;

    OwnedCopies<std::vector<std::unique_ptr<RingGroup>>> groups;
    float pulse = 0.0f;
    Vector3 eyeBase{0.0f, 0.0f, -10.0f};
    Vector3 eyeMove{0.7f, 0.0f, -1.0f};
    Vector3 targetBase{0.0f, 0.0f, 0.0f};
    Vector3 targetMove{0.0f, 1.0f, 0.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
    CountWatcher syncCount;
    CountWatcher quarterCount;
    CountWatcher halfCount;
};

}  // namespace democore
