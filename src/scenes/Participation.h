#pragma once
// A cube whose six faces are divided at random into coloured rectangles and
// outlined frames that grow out of their corners. Rectangles pop out along
// the face normal on sync triggers and flash towards white; the cube is
// rebuilt with a new division on every basic beat while the camera jumps;
// a copy scaled eight times can surround the scene as a background. With
// "Neon lights" the frames are drawn in their own colours.

#include <vector>

#include "math/Color3.h"
#include "math/Vector3.h"
#include "scenes/Scene.h"

namespace democore {

struct FaceQuad {
    enum class Type { Outline, Filled };

    Vector3 base[4];
    Vector3 raised[4];
    Color3 colour;
    bool subdivided = false;
    int depth = 0;
    Type type = Type::Outline;
    int face = 0;
};

struct ParticipantFace {
    std::vector<FaceQuad> quads;
    Vector3 centre;
    Vector3 viewCentre;
};

struct ParticipantCube {
    ParticipantFace faces[6];
    bool background = false;
    float alpha = 1.0f;
    float fillGrowth = 0.0f;
    float outlineGrowth = 0.0f;

    // Builds the six faces and divides each "subdivisionsteps" times, from
    // the current namespace.
    void build(bool asBackground);
    // Draws with growth factor a and alpha v under the current model-view.
    void draw(float a, float v);

    // Quads of depth 5 are never divided again, and a division gives up
    // after this many random picks without an eligible quad.
    static constexpr int kMaxDepth = 5;
    static constexpr int kMaxPicks = 1000;

private:
    // One division of a face; false when no quad can be divided any more.
    bool subdivide(ParticipantFace& face);
};

class Participation : public Scene {
public:
    Participation();
    void init() override;
    void update() override;
    void draw() override;

    // Built content, for tests and tools.
    const ParticipantCube& getCube() const { return cube; }
    const ParticipantCube& getBackdrop() const { return backdrop; }
    float getGrowth() const { return growth; }
    const Vector3& getEyeBase() const { return eyeBase; }

private:
    void newSwing();

    ParticipantCube cube;
    ParticipantCube backdrop;
    float growth = 0.0f;
    float backgroundValue = 0.0f;
    bool backgroundShown = false;
    float pulse = 0.0f;
    Vector3 eyeBase{0.0f, 0.0f, -7.0f};
    Vector3 eyeMove;
    Vector3 targetBase;
    Vector3 targetMove;
    Vector3 up{0.0f, 1.0f, 0.0f};
};

}  // namespace democore
