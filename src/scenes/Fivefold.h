#pragma once
// An endless zoom into nested pentagrams: five-pointed stars of lines with
// coloured triangles at their tips, each figure the square of the golden
// ratio larger than the next and turned by half a turn from it. Two small
// figures are added whenever two large ones leave; star lines and triangles
// blink on sync triggers, the figures twist and the camera jolts on every
// basic beat. With "Neon lights" each figure also carries five extra
// triangles in random colours.

#include <list>
#include <memory>

#include "math/Color3.h"
#include "math/Matrix4.h"
#include "math/Vector3.h"
#include "scenes/Scene.h"
#include "scenes/SceneHelpers.h"

namespace democore {

struct Pentagram {
    struct Edge {
        Vector3 from;
        Vector3 to;
        Color3 colour;
    };
    struct Triangle {
        Vector3 points[3];
        Color3 colour;
    };

    Matrix4 transform;
    int number = 0;
    bool flipped = false;
    Vector3 vertices[5];
    Edge edges[5];
    Triangle tips[5];
    // Only filled when the glow post-process was on at creation.
    bool hasExtras = false;
    Triangle extras[5];

    // Builds the figure; two palette draws, then (with glow) five sphere draws.
    Pentagram(int number, bool flipped, bool white);
};

class Fivefold : public Scene {
public:
    Fivefold() = default;

    void init() override;
    void update() override;
    void draw() override;
    std::unique_ptr<Scene> snapshot() const override;

    // Built content, for tests and tools. Index 0 (the front) is the smallest.
    const std::list<std::unique_ptr<Pentagram>>& getFigures() const { return figures; }
    int getCount() const { return count; }
    float getZoomPhase() const { return zoomPhase; }
    const Vector3& getEyeMove() const { return eyeMove; }

    // The list never holds more figures than this.
    static constexpr int kMaxFigures = 12;

private:
    // The snapshot's copy.
    Fivefold(const Fivefold& other) = default;

    OwnedCopies<std::list<std::unique_ptr<Pentagram>>> figures;
    int count = 0;
    float zoomPhase = 0.0f;
    float spin = 0.0f;
    float pulse = 0.0f;
    Vector3 eyeBase{0.0f, 0.0f, -100.0f};
    Vector3 eyeMove;
    Vector3 targetBase;
    Vector3 targetMove;
    Vector3 up{0.0f, 1.0f, 0.0f};
};

}  // namespace democore
