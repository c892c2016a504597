#pragma once
// A rising stack of open boxes whose walls are cut, like abstract
// compositions, into rectangular panels around rectangular holes. Panels
// fly in from random directions or unfold from an edge; the camera climbs
// through the stack, circling it, and jumps on most basic beats; floors left
// behind fade away. Panels are drawn lit and fogged through the shader
// "bauhaus" and outlined (in white with "Neon lights").

#include <memory>
#include <vector>

#include "math/Color3.h"
#include "math/Range.h"
#include "math/Vector3.h"
#include "render/Light.h"
#include "scenes/Scene.h"
#include "scenes/SceneHelpers.h"

namespace democore {

class Material;

struct BauhausPanel {
    // A hole is never drawn and never cut.
    enum class Kind { Hole, Panel };
    // How a panel arrives: flying in, or unfolding from one of its edges.
    enum class Entry { FlyIn, Unfold };

    Vector3 target[4];
    Vector3 drawn[4];
    Color3 colour;
    int depth = 0;
    Kind kind = Kind::Panel;
    Entry style = Entry::FlyIn;
    float alpha = 0.0f;
    float fadeSpeed = 0.0f;
    Vector3 flyOffset;
};

// Where the cuts fall, as fractions of a panel's sides: the cut rectangle's
// size and start along each side, drawn from these ranges.
struct BauhausCuts {
    Range sizeX;
    Range sizeY;
    Range startX;
    Range startY;
};

struct BauhausWall {
    Material* material = nullptr;
    float alpha = 1.0f;
    bool dying = false;
    std::vector<BauhausPanel> panels;

    // One panel over the whole wall, a material, and with cut eight cuts.
    BauhausWall(const Vector3& q0, const Vector3& q1, const Vector3& q2, const Vector3& q3, bool cut,
                const BauhausCuts& cuts);
    // Panels fade in and move; a dying wall fades out. False once gone.
    bool step();

    static constexpr int kCuts = 8;
    // Panels of depth 4 are not cut again.
    static constexpr int kMaxDepth = 4;
    // Random picks before a cut takes the first eligible panel in order.
    static constexpr int kMaxPicks = 1000;

private:
    void cutOnce(const BauhausCuts& cuts);
};

struct BauhausFloor {
    Vector3 position;
    OwnedCopies<std::vector<std::unique_ptr<BauhausWall>>> walls;

    // A box of half extents (w, h, d) at p: four cut side walls and an uncut top.
    BauhausFloor(const Vector3& p, float w, float h, float d, const BauhausCuts& cuts);
};

class Bauhaus : public Scene {
public:
    Bauhaus() = default;

    void init() override;
    void update() override;
    void draw() override;
    std::unique_ptr<Scene> snapshot() const override;

    // Built content, for tests and tools.
    const std::vector<std::unique_ptr<BauhausFloor>>& getFloors() const { return floors; }
    const Vector3& getBase() const { return base; }
    const Vector3& getEye() const { return eye; }
    const Vector3& getCameraOffset() const { return cameraOffset; }

    // No floor is added while this many exist (only reached with absurd
    // "cameraspeed" and "culldistance" values).
    static constexpr int kMaxFloors = 200;

private:
    void newCamera();
    void stepFloors();

    // The snapshot's copy.
    Bauhaus(const Bauhaus& other) = default;

    OwnedCopies<std::vector<std::unique_ptr<BauhausFloor>>> floors;
    Light light;
    Vector3 base;
    Vector3 eye;
    Vector3 target;
    Vector3 up{0.0f, 1.0f, 0.0f};
    Vector3 cameraOffset;
    Vector3 targetOffset;
    Vector3 spinAxis;
    float spinAngle = 0.0f;
    float spinDelta = 0.0f;
    float time = 0.0f;
    // Set by every step for the cuts of new floors and for the drawing.
    BauhausCuts cuts;
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    // The eye of the last step (the origin before the first), for the fog.
    Vector3 lastStepEye;
};

}  // namespace democore
