// Trollheim: growing cube paths with branches and spirals, seeded batches of
// translucent rectangles, and a camera that follows the growing heads.

#include "scenes/Trollheim.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "math/Matrix3.h"
#include "math/Matrix4.h"
#include "math/Random.h"
#include "render/DrawingHelpers.h"
#include "render/Material.h"
#include "render/Mesh.h"
#include "render/MeshManager.h"
#include "scenes/SceneHelpers.h"
#include "script/ParamManager.h"
#include "sync/SyncManager.h"

namespace democore {

namespace {

// Runs in fixed steps: update averages the heads of the growths, moves the camera towards that
// point, then lets each growth lay its cubes, and draw shows the result. Turns, branches and
// rectangles draw from one random sequence that init seeds. A background batch seeds it again, so
// it also decides what the growths draw afterwards. Changing the number or order of random draws
// therefore changes the whole picture. Cubes stay in the order they were laid, which the fade-out
// in draw relies on.
constexpr float kSecondsPerStep = 0.01f;
const char* const kMaterialNames[3] = {"trollmaterial1", "trollmaterial2", "trollmaterial4"};

// +1 or -1 from one randomChance(0.5): + when true.
float randomSign()
{
    return randomChance(0.5f) ? 1.0f : -1.0f;
}

// A random right-angle turn away from an axis: one chance picks which of the
// other two axes, a second the sign. Returns the new direction and its axis.
Vector3 randomTurn(int axis, float s, int& newAxis)
{
    // Both draws are made on each path through the function, so a turn costs the same amount of
    // the random sequence whatever it picks. For axis 1 and s 0.5, a true chance followed by a
    // false one gives (0, -0.5, 0) with newAxis 2.
    if (axis == 1) {
        if (randomChance(0.5f)) {
            newAxis = 2;
            return Vector3(0.0f, randomSign() * s, 0.0f);
        }
        newAxis = 3;
        return Vector3(0.0f, 0.0f, randomSign() * s);
    }
    if (axis == 2) {
        if (randomChance(0.5f)) {
            newAxis = 1;
            return Vector3(randomSign() * s, 0.0f, 0.0f);
        }
        newAxis = 3;
        return Vector3(0.0f, 0.0f, randomSign() * s);
    }
    if (randomChance(0.5f)) {
        newAxis = 1;
        return Vector3(randomSign() * s, 0.0f, 0.0f);
    }
    newAxis = 2;
    return Vector3(0.0f, randomSign() * s, 0.0f);
}

}  // namespace

TrollCube::TrollCube(const Vector3& at, float size) : position(at)
{
    const float half = size / 2.0f;
    // The place is built into the mesh, so draw needs no transform per cube; position is kept
    // beside it for the distance test in Growth::step.
    mesh = createCube(Matrix4::translation(at) * Matrix4::scale(half, half, half));
}

// Defined here because the header only forward declares Mesh, and unique_ptr needs the complete
// type to delete it.
TrollCube::~TrollCube() = default;

// Growths all start at the origin heading along +x and part ways through their later draws.
// cubesLeft is tested below zero after the decrement, so the value 10 gives a first strip of 11
// cubes.
void Growth::reset()
{
    visible = true;
    head = Vector3(0.0f, 0.0f, 0.0f);
    cubeSize = randomInRange(getParamManager().getRange("cubesize"));
    direction = Vector3(cubeSize, 0.0f, 0.0f);
    axis = 1;
    cubesLeft = 10;
    sinceBranch = 0;
    totalCubes = 0;
    timeAccumulator = 0.0f;
    cubes.clear();
}

void Growth::addCube(const Vector3& at)
{
    cubes.push_back(std::make_unique<TrollCube>(at, cubeSize));
}

void Growth::turn()
{
    // axis is passed both by value and by reference: the old value is copied before randomTurn
    // writes the new one.
    direction = randomTurn(axis, cubeSize, axis);
    // Never downwards; along x and z always towards 5.
    if (axis == 2 && direction.y < 0.0f) {
        direction.y = -direction.y;
    }
    // With the head at x = 7, a step of +0.5 becomes -0.5; at exactly 5 either sign stands. The
    // test is made at turns alone, so a long strip can still run past 5.
    if (axis == 1 && ((head.x > 5.0f && direction.x > 0.0f) || (head.x < 5.0f && direction.x < 0.0f))) {
        direction.x = -direction.x;
    }
    if (axis == 3 && ((head.z > 5.0f && direction.z > 0.0f) || (head.z < 5.0f && direction.z < 0.0f))) {
        direction.z = -direction.z;
    }
    // A strip lays one cube more than this number: 4 gives 5 cubes, or 20 once a vertical strip
    // has its extra 15. A negative number makes a horizontal strip turn again after one cube.
    cubesLeft = integerPart(randomInRange(getParamManager().getRange("cubesperstrip")));
    if (axis == 2) {
        cubesLeft += 15;
    }
}

// Lays a whole side branch at once and leaves head, direction and cubesLeft alone, so the main
// path goes on as if nothing happened. Branch cubes count neither in totalCubes nor towards the
// cap per step.
void Growth::branch()
{
    ParamManager& params = getParamManager();
    sinceBranch = 0;
    int branchAxis = 1;
    Vector3 b = randomTurn(axis, cubeSize, branchAxis);
    const bool straight = randomChance(params.getFloat("regularbranchprobability"));
    const float m = randomInRange(params.getRange("cubesperbranch"));
    // An absurd "cubesperbranch" must not stall the step.
    const int length = std::min(integerPart(m), Trollheim::kMaxBranchLength);
    // step has already moved head to the next free place, so the branch starts beside the cube
    // that comes next. Its axis differs from the path's, so it does not run along the path.
    Vector3 p = head + b;
    if (straight) {
        for (int i = 0; i < length; ++i) {
            addCube(p);
            p += b;
        }
        return;
    }
    // The sides shrink by one cube at each corner: length 4 lays 4 + 3 + 2 = 9 cubes, and a length
    // of 1 or less lays none. After a side p is already one place beyond its last cube, so the
    // next side starts there without laying a corner twice.
    for (int k = length; k > 1; --k) {
        for (int i = 0; i < k; ++i) {
            addCube(p);
            p += b;
        }
        // The turn is about an axis across b; about its own axis b would not change and the spiral
        // would be a straight line.
        if (branchAxis == 1) {
            b = rotated(b, 0.0f, 0.0f, kQuarterTurn);
        } else if (branchAxis == 2) {
            b = rotated(b, kQuarterTurn, 0.0f, 0.0f);
        } else {
            b = rotated(b, 0.0f, kQuarterTurn, 0.0f);
        }
    }
}

void Growth::step()
{
    ParamManager& params = getParamManager();
    const float addTime = params.getFloat("addtime");
    timeAccumulator += kSecondsPerStep;
    // "addtime" <= 0 (or not a number) would never let the loop end: such a
    // value adds one cube per step. A tiny positive value is capped too.
    const bool unbounded = !(addTime > 0.0f);
    int added = 0;
    while (unbounded ? added < 1 : timeAccumulator > addTime) {
        // The time still owed is dropped, or it would pile up from step to step. With "addtime"
        // 0.00001 a step owes about 1000 cubes, lays 100 and forgets the rest.
        if (added == Trollheim::kMaxCubesPerStep) {
            timeAccumulator = 0.0f;
            break;
        }
        // The remainder carries over: with "addtime" 0.025 the third step reaches 0.03, lays one
        // cube and keeps 0.005.
        timeAccumulator = unbounded ? 0.0f : timeAccumulator - addTime;
        ++added;
        // The cube is laid before head moves, so turn and branch below work from the next free
        // place.
        addCube(head);
        ++totalCubes;
        head += direction;
        --cubesLeft;
        ++sinceBranch;
        // A turn wins over a branch on the same cube. It leaves sinceBranch alone, so a branch
        // that was due can come with the next cube. The chance is drawn only once enough cubes lie
        // between branches.
        if (cubesLeft < 0) {
            turn();
        } else if (sinceBranch >= params.getInt("mincubesbetweenbranches") &&
                   randomChance(params.getFloat("branchprobability"))) {
            branch();
        }
    }
    const float cull = params.getFloat("culldistance");
    // Runs on steps without a new cube too, and cuts branches as well as the path. remove_if keeps
    // the order of the cubes that stay.
    cubes.erase(
        std::remove_if(cubes.begin(), cubes.end(),
                       [&](const std::unique_ptr<TrollCube>& cube) { return (cube->position - head).length() > cull; }),
        cubes.end());
}

Trollheim::Trollheim() = default;
Trollheim::~Trollheim() = default;

void Trollheim::init()
{
    ParamManager& params = getParamManager();
    params.setCurrentNamespace("Trollheim");
    // Must come before the resets below, which draw the cube sizes.
    randomSeed(static_cast<std::uint32_t>(params.getInt("seed")));
    lightPosition = Vector3(0.0f, 0.0f, 0.0f);
    eye = Vector3(0.0f, 2.0f, 0.0f);
    up = Vector3(0.0f, 1.0f, 0.0f);
    sway = 0.0f;
    cameraOffset = Vector3(0.0f, 0.0f, 15.0f);
    growths.clear();
    things.clear();
    setupSceneLight(light);
    MeshManager& meshes = getMeshManager();
    for (int i = 0; i < 12; ++i) {
        auto growth = std::make_unique<Growth>();
        growth->material = meshes.getMaterial(kMaterialNames[i % 3]);
        growth->reset();
        growths.push_back(std::move(growth));
    }
}

// The draws here follow a fixed order, which together with the batch's seed settles the
// rectangles.
void Trollheim::addThing()
{
    ParamManager& params = getParamManager();
    Thing thing;
    thing.alpha = randomInRange(params.getRange("thing_alpha"));
    thing.colour = pickPaletteColour();
    const float d = randomInRange(params.getRange("thing_distance"));
    const float y = randomInRange(params.getRange("thing_y"));
    const float a = 2.0f * kScenePi * randomFloat(1.0f);
    // d is the horizontal distance: a = 0 puts the centre at (0, y, d) from the eye, a quarter
    // turn at (d, y, 0).
    const Vector3 centre = lastStepEye + Vector3(std::sin(a) * d, y, std::cos(a) * d);
    const float yaw = 2.0f * kScenePi * randomFloat(1.0f);
    const Matrix3 r = Matrix3::rotation(0.0f, yaw, 0.0f);
    const float hw = randomInRange(params.getRange("thing_width")) / 2.0f;
    const float hh = randomInRange(params.getRange("thing_height")) / 2.0f;
    // The corners go round the edge, as GL_QUADS expects. The turn is about y alone, so the
    // rectangle stays upright.
    thing.corners[0] = centre + Vector3(-hw, -hh, 0.0f) * r;
    thing.corners[1] = centre + Vector3(hw, -hh, 0.0f) * r;
    thing.corners[2] = centre + Vector3(hw, hh, 0.0f) * r;
    thing.corners[3] = centre + Vector3(-hw, hh, 0.0f) * r;
    things.push_back(thing);
}

void Trollheim::update()
{
    ParamManager& params = getParamManager();
    params.setCurrentNamespace("Trollheim");
    SyncManager& sync = getSyncManager();

    lightPosition.y = 1.0f + std::sin(50.0f * progress);
    light.setPosition(lightPosition);

    Vector3 centre;
    // Hidden growths count too: they grow from the start and pull the camera before they are
    // shown.
    for (auto& growth : growths) {
        centre += growth->head;
    }
    if (!growths.empty()) {
        centre *= 1.0f / static_cast<float>(growths.size());
    }

    if (cameraTriggerCount.changed(sync.getTriggers("trollheimcameratrigger")->getStartedCount())) {
        cameraOffset = rotated(cameraOffset, 0.0f, kQuarterTurn, 0.0f);
    }

    // Growths 0 to 3 show at once, 4 to 7 after the first start of the trigger and 8 to 11 after
    // the second.
    const int appeared = sync.getTriggers("trollappear")->getStartedCount();
    for (size_t i = 0; i < growths.size(); ++i) {
        growths[i]->visible = i < 4 || (i < 8 ? appeared > 0 : appeared > 1);
    }

    const int background = sync.getTriggers("trollheimtausta")->getStartedCount();
    if (backgroundTriggerCount.changed(background)) {
        static const char* const seeds[3] = {"seed1", "seed2", "seed3"};
        // Starts 1, 2 and 3 use seed1, seed2 and seed3; later ones stay with seed3. Earlier
        // batches remain in things until init.
        const int batch = std::max(0, std::min(2, background - 1));
        randomSeed(static_cast<std::uint32_t>(params.getInt(seeds[batch])));
        const int count = std::min(params.getInt("howmanythings"), kMaxThingsPerBatch);
        for (int i = 0; i < count; ++i) {
            addThing();
        }
    }

    targetGoal = centre;
    eyeGoal = centre + cameraOffset;
    const float speed = params.getFloat("cameraspeed");
    approach(eye, eyeGoal, speed);
    approach(target, targetGoal, speed);
    sway += 0.002f;
    lastStepEye = eye;

    // Comes after the camera, which therefore aims at where the heads were before this step.
    for (auto& growth : growths) {
        growth->step();
    }
}

void Trollheim::draw()
{
    getParamManager().setCurrentNamespace("Trollheim");
    SyncManager& sync = getSyncManager();
    // The up vector rocks about two axes a quarter period apart; at 0.002 per step one round takes
    // about 3142 steps.
    const Vector3 swayedUp = rotated(up, 0.06f * std::cos(sway), 0.0f, 0.2f * std::sin(sway));
    setCamera(eye, target, swayedUp);
    // After the camera: the light's position is in the world, not in
    // whatever matrix the previous drawing left.
    light.apply(GL_LIGHT0);

    const float fade = sync.getEvent("trollfadeout")->getValue();
    for (auto& growth : growths) {
        if (!growth->visible || growth->cubes.empty()) {
            continue;
        }
        bindFogShader("trollmesh", lastStepEye);
        applyMaterial(growth->material);
        // The fade takes the newest cubes first: of 200 cubes a fade of 0.25 leaves the oldest
        // 150. The max keeps a fade above 1 from turning a negative number into a huge size_t.
        const size_t shown =
            static_cast<size_t>(std::max(0, integerPart((1.0f - fade) * static_cast<float>(growth->cubes.size()))));
        for (size_t i = 0; i < shown && i < growth->cubes.size(); ++i) {
            growth->cubes[i]->mesh->draw();
        }
        unbindSceneShader();
    }

    const float keep = 1.0f - sync.getEvent("trollbackgroundfadeout")->getValue();
    // Drawn after the cubes, so that blending has their colours to mix with.
    for (const Thing& thing : things) {
        sendColour(thing.colour, thing.alpha * keep);
        setLineWidth(1.0f);
        beginTranslucentPass();
        glBegin(GL_QUADS);
        for (const Vector3& corner : thing.corners) {
            glVertex3f(corner.x, corner.y, corner.z);
        }
        glEnd();
        glDisable(GL_BLEND);
    }
}

}  // namespace democore
