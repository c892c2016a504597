#pragma once
// Twelve paths of lit, fogged cubes that crawl one cube at a time, turn at
// random right angles, sprout straight branches and square spirals and
// forget cubes that fall behind; translucent rectangles appear around the
// camera in seeded batches, and the camera follows the centre of the heads.

#include <memory>
#include <vector>

#include "math/Color3.h"
#include "math/Vector3.h"
#include "render/Light.h"
#include "scenes/Scene.h"
#include "scenes/SceneHelpers.h"

namespace democore {

class Material;
class Mesh;

struct TrollCube {
    Vector3 position;
    std::unique_ptr<Mesh> mesh;

    TrollCube(const Vector3& at, float size);
    ~TrollCube();
};

struct Growth {
    bool visible = true;
    Material* material = nullptr;
    Vector3 head;
    Vector3 direction;
    int axis = 1;  // 1 = x, 2 = y, 3 = z
    float cubeSize = 0.0f;
    int cubesLeft = 10;
    int sinceBranch = 0;
    int totalCubes = 0;
    float timeAccumulator = 0.0f;
    std::vector<std::unique_ptr<TrollCube>> cubes;

    // Back to the start; the only random draw is cubeSize ("cubesize").
    void reset();
    // One 10 ms step: cubes due by "addtime", turns and branches, culling.
    void step();

private:
    void addCube(const Vector3& at);
    void turn();
    void branch();
};

struct Thing {
    Vector3 corners[4];
    Color3 colour;
    float alpha = 0.0f;
};

class Trollheim : public Scene {
public:
    Trollheim();
    ~Trollheim() override;

    void init() override;
    void update() override;
    void draw() override;

    // Built content, for tests and tools.
    const std::vector<std::unique_ptr<Growth>>& getGrowths() const { return growths; }
    const std::vector<Thing>& getThings() const { return things; }
    const Vector3& getEye() const { return eye; }
    const Vector3& getCameraOffset() const { return cameraOffset; }

    // Upper bounds that keep one step finite whatever the script says.
    static constexpr int kMaxCubesPerStep = 100;
    static constexpr int kMaxBranchLength = 64;
    static constexpr int kMaxThingsPerBatch = 10000;

private:
    void addThing();

    std::vector<std::unique_ptr<Growth>> growths;
    std::vector<Thing> things;
    Light light;
    Vector3 lightPosition;
    Vector3 eye{0.0f, 2.0f, 0.0f};
    Vector3 target;
    Vector3 up{0.0f, 1.0f, 0.0f};
    float sway = 0.0f;
    Vector3 eyeGoal;
    Vector3 targetGoal;
    Vector3 cameraOffset{0.0f, 0.0f, 15.0f};
    // The eye of the last step (the origin before the first): new things
    // are placed around it and the fog measures from it.
    Vector3 lastStepEye;
    CountWatcher cameraTriggerCount;
    CountWatcher backgroundTriggerCount;
};

}  // namespace democore
