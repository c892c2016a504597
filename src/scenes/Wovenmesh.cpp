// Wovenmesh: emitters dropping unrolling strands with cube knots, four
// weaving cube trails and a camera circling the wandering head.

#include "scenes/Wovenmesh.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "base/Log.h"
#include "math/Matrix3.h"
#include "math/Matrix4.h"
#include "math/Random.h"
#include "render/DrawingHelpers.h"
#include "render/Material.h"
#include "render/Mesh.h"
#include "render/MeshManager.h"
#include "render/Shader.h"
#include "scenes/SceneHelpers.h"
#include "script/ParamManager.h"
#include "sync/SyncManager.h"

namespace democore {

namespace {

// Each update moves the head, places the camera around it, ages the elements, steps the emitters
// and lets the cube trails chase goals near the head. Emitters append strands to the element list,
// and a strand adds its knots there too, so one list carries both kinds through ageing and
// drawing. Creation draws from one random sequence seeded in init, which is why some draws are
// made and thrown away. turnEvery must be set before the emitters step, since the strands they
// create read it. draw makes separate passes for lines, floor shadows, knot cubes and trails.
constexpr float kEnergyPerStep = 0.01f;
constexpr float kSecondsPerStep = 0.01f;
// With the step length below, a strand walks 30 * 0.5 = 15 units.
constexpr int kStrandSteps = 30;
constexpr float kStrandStepLength = 0.5f;
constexpr float kPathForgetDistance = 25.0f;
constexpr float kShadowFloor = -6.0f;
constexpr float kFloor = -3.0f;
// A tiny "pathcubesize" would add thousands of cubes per step that never fall
// behind the forget distance: each path adds at most this many per step and
// keeps at most kMaxPathCubes, dropping its oldest.
constexpr int kMaxPathCubesPerStep = 96;
constexpr size_t kMaxPathCubes = 2000;
// Shared by the four paths and not cleared by init, so the message is logged once per run of the
// program.
bool pathCapLogged = false;

// One of "wovenmaterial1" … "wovenmaterial4", from one randomInt(4) draw.
Material* pickWovenMaterial()
{
    const int number = randomInt(4) + 1;
    return getMeshManager().getMaterial("wovenmaterial" + std::to_string(number));
}

// A random multiple of a quarter turn about each axis, drawn z, y, x.
Matrix3 randomRightAngles()
{
    // Three separate statements, because C++ leaves the order in which function arguments are
    // evaluated open and the random sequence needs a fixed one.
    const int kz = randomInt(4);
    const int ky = randomInt(4);
    const int kx = randomInt(4);
    return Matrix3::rotation(static_cast<float>(kx) * kQuarterTurn, static_cast<float>(ky) * kQuarterTurn,
                             static_cast<float>(kz) * kQuarterTurn);
}

// Life runs from 1 down to 0, and the sine is zero at both ends, so a knot fades in and out. The
// factor 5 with the cap gives a long plateau: full strength between lives of about 0.94 and 0.06,
// and about 0.31 at 0.02.
float knotFade(float life)
{
    return std::min(1.0f, 5.0f * std::sin(kScenePi * life));
}

}  // namespace

WovenElement::WovenElement() = default;
WovenElement::~WovenElement() = default;

PathCube::PathCube(const Vector3& at, float size, Material* chosen) : position(at), material(chosen)
{
    const float half = size / 2.0f;
    // The place is built into the mesh, so the trails need no transform per cube; position stays
    // for the forget distance.
    mesh = createCube(Matrix4::translation(at) * Matrix4::scale(half, half, half));
}

PathCube::~PathCube() = default;

Wovenmesh::Wovenmesh() = default;
Wovenmesh::~Wovenmesh() = default;

void Wovenmesh::init()
{
    ParamManager& params = getParamManager();
    params.setCurrentNamespace("Wovenmesh");
    // Must come before anything is created, as emitters, strands and path cubes all draw from this
    // sequence.
    randomSeed(static_cast<std::uint32_t>(params.getInt("seed")));
    head = Vector3(0.0f, 0.0f, 0.0f);
    cameraAngle = cameraSpin = heading = 0.0f;
    cameraOffset = Vector3(0.0f, 0.0f, -30.0f);
    up = Vector3(0.0f, 1.0f, 0.0f);
    elements.clear();
    emitters.clear();
    paths.clear();
    setupSceneLight(light);
    for (int i = 0; i < 4; ++i) {
        paths.push_back(std::make_unique<CubePath>());
    }
}

// Makes the part that strands and knots share; createStrand adds the curve. A strand's mesh stays
// null, which is how drawKnotCubes passes over it.
std::unique_ptr<WovenElement> Wovenmesh::createElement(int kind, const Vector3& at, const Color3& colour)
{
    auto element = std::make_unique<WovenElement>();
    element->kind = kind;
    element->position = at;
    element->colour = colour;
    // Each element draws its own energy, so the knots of a strand can vanish before or after it.
    // At 0.01 per step an energy of 1 lasts about 100 steps.
    element->energy = element->initialEnergy = randomInRange(getParamManager().getRange("elementenergy"));
    pickWovenMaterial();  // drawn for the sequence; strands and knots are not drawn with it
    if (kind == WovenElement::Knot) {
        element->mesh = createCube(Matrix4::translation(at) * Matrix4::scale(0.04f, 0.04f, 0.04f));
    }
    return element;
}

// Walks a path of right angles from the given point and records it as a curve, leaving a knot at
// each turn. The strand takes its draws first but joins the list last, after its knots.
void Wovenmesh::createStrand(const Vector3& at, const Color3& colour)
{
    std::unique_ptr<WovenElement> strand = createElement(WovenElement::Strand, at, colour);
    strand->curve = std::make_unique<demomath::CatmullRomCurve>();
    demomath::CatmullRomCurve& curve = *strand->curve;
    curve.addPoint(at);
    Vector3 walker = at;
    // A unit vector along x turned by right angles, so the walk starts along one of the six axis
    // directions.
    Vector3 dir = Vector3(1.0f, 0.0f, 0.0f) * randomRightAngles();
    // Three signed draws of width 0: always 0, kept for the sequence.
    dir += Vector3(randomSigned(0.0f), randomSigned(0.0f), randomSigned(0.0f));
    int sinceTurn = 0;
    for (int i = 0; i < kStrandSteps; ++i) {
        curve.addPoint(walker);
        // A walker at y = -3.2 heading straight down is sent up again and reaches -2.7. A sideways
        // direction is unchanged, so a strand may run level just under the floor.
        if (walker.y < kFloor) {
            dir.y = -dir.y;
        }
        walker += dir * kStrandStepLength;
        ++sinceTurn;
        // With turnEvery 2 the earliest turn comes on the third step after the last one, and each
        // step from then on has a 95% chance. The new direction can equal the old, which leaves a
        // knot without a bend.
        if (sinceTurn > turnEvery && randomChance(0.95f)) {
            dir = dir * randomRightAngles();
            // On all but the last pass the next curve point is added at this same place, so the
            // knot sits on the strand.
            elements.push_back(createElement(WovenElement::Knot, walker, colour));
            sinceTurn = 0;
        }
    }
    // Needs the finished list of points, and must come before drawing evaluates the curve.
    curve.build();
    elements.push_back(std::move(strand));
}

void Wovenmesh::createEmitter(const Vector3& at)
{
    ParamManager& params = getParamManager();
    auto emitter = std::make_unique<Emitter>();
    emitter->energy = emitter->initialEnergy = randomInRange(params.getRange("emitterenergy"));
    const float speed = randomInRange(params.getRange("emitterspeed"));
    // The velocity is a distance per step, not per second: update adds it whole each time.
    emitter->velocity = randomOnSphere(1.0f) * speed;
    emitter->position = at;
    emitter->timer = 0.0f;
    emitter->interval = randomInRange(params.getRange("emitinterval"));
    emitter->colour = pickPaletteColour();
    emitters.push_back(std::move(emitter));
}

// Both draws belong to the shared sequence, so each cube moves it on by the same amount.
void Wovenmesh::addPathCube(CubePath& path, const Vector3& at)
{
    Material* material = pickWovenMaterial();
    randomChance(0.76f);  // drawn for the sequence; it changes nothing
    path.cubes.push_back(std::make_unique<PathCube>(at, getParamManager().getFloat("pathcubesize"), material));
}

// Brings the path's head near the goal in straight runs of six cubes along one axis at a time,
// then forgets old cubes. Distance left over when the passes run out is made up in later steps,
// since path.head keeps its place.
void Wovenmesh::stepPath(CubePath& path, const Vector3& goal)
{
    const float cs = getParamManager().getFloat("pathcubesize");
    // A cube size of 0 or less never reaches the goal: such a path stands still.
    if (cs > 0.0f) {
        // A run is as long as the distance that triggers it, so it cannot overshoot. With cube
        // size 0.1 and the goal 1.5 away, two runs of 0.6 leave 0.3, which is too short for a
        // third.
        const float jump = 6.0f * cs;
        const size_t before = path.cubes.size();
        for (int pass = 0; pass < kMaxPathPasses; ++pass) {
            if (path.cubes.size() - before >= static_cast<size_t>(kMaxPathCubesPerStep)) {
                if (!pathCapLogged) {
                    pathCapLogged = true;
                    democore::logLine("wovenmesh: \"pathcubesize\" " + std::to_string(cs) +
                                      " adds too many path cubes; at most " + std::to_string(kMaxPathCubesPerStep) +
                                      " per step");
                }
                break;
            }
            // Measured once per pass; the runs below change one coordinate each, so the other two
            // differences stay true.
            const Vector3 d = goal - path.head;
            bool moved = false;
            // The member pointer lets one piece of code serve x, y and z. The head moves before
            // the cube is laid, so a run continues from the last cube without laying a second one
            // on it.
            auto jumpAlong = [&](float Vector3::*axis, float delta) {
                for (int i = 0; i < 6; ++i) {
                    path.head.*axis += delta;
                    addPathCube(path, path.head);
                }
                moved = true;
            };
            if (d.x > jump) {
                jumpAlong(&Vector3::x, cs);
            }
            if (d.x < -jump) {
                jumpAlong(&Vector3::x, -cs);
            }
            if (d.z > jump) {
                jumpAlong(&Vector3::z, cs);
            }
            if (d.z < -jump) {
                jumpAlong(&Vector3::z, -cs);
            }
            if (d.y > jump) {
                jumpAlong(&Vector3::y, cs);
            }
            if (d.y < -jump) {
                jumpAlong(&Vector3::y, -cs);
            }
            // The goal is now within six cube sizes on each axis, and further passes would change
            // nothing.
            if (!moved) {
                break;
            }
        }
    }
    // Cubes are stored in the order they were laid, so cutting from the front drops the oldest.
    if (path.cubes.size() > kMaxPathCubes) {
        path.cubes.erase(path.cubes.begin(), path.cubes.begin() + static_cast<long>(path.cubes.size() - kMaxPathCubes));
    }
    // Distances are measured from where the head ended up; a path that stands still is trimmed
    // here too.
    const Vector3 at = path.head;
    path.cubes.erase(std::remove_if(path.cubes.begin(), path.cubes.end(),
                                    [&](const std::unique_ptr<PathCube>& cube) {
                                        return (cube->position - at).length() > kPathForgetDistance;
                                    }),
                     path.cubes.end());
}

// Picks a new place for the camera relative to the head, at least 20 from the old one so that the
// cut shows. If no try gets that far, the last one stands. cameraAngle turns old and new offsets
// alike, so comparing them unturned gives the same distance.
void Wovenmesh::newCameraOffset()
{
    const Vector3 old = cameraOffset;
    // Bounded: the draws almost always land 20 away within a few tries.
    for (int attempt = 0; attempt < kMaxCameraTries; ++attempt) {
        cameraOffset = randomOnSphere(1.0f) * 30.0f;
        // Replaces the height from the sphere, so the horizontal distance varies between 0 and 30.
        // The eye ends up 3 to 5.5 below y = 0, still above the shadows at -6.
        cameraOffset.y = randomBetween(-3.0f, -5.5f);
        if ((cameraOffset - old).length() >= 20.0f) {
            break;
        }
    }
    cameraSpin = randomInRange(getParamManager().getRange("camerarotation"));
    up = rotated(Vector3(0.0f, 1.0f, 0.0f), 0.0f, 0.0f, randomBetween(-0.1f, 0.1f));
}

void Wovenmesh::update()
{
    ParamManager& params = getParamManager();
    params.setCurrentNamespace("Wovenmesh");
    SyncManager& sync = getSyncManager();

    // With heading falling by 0.001 each step the head follows a wide circle of radius 1000 times
    // "cameraspeed": a speed of 0.02 gives 20.
    head += rotated(Vector3(1.0f, 0.0f, 0.0f), 0.0f, heading, 0.0f) * params.getFloat("cameraspeed");
    // Set rather than added to, so the height swings between 0 and 2 and does not drift.
    head.y = 1.0f + std::sin(50.0f * progress);
    heading -= 0.001f;
    light.setPosition(head);

    meshMaterial = getMeshManager().getMaterial("wovenmaterial4");

    // Leaves out the head's height, so its bobbing does not shake the camera.
    const Vector3 ground(head.x, 0.0f, head.z);
    eye = ground + rotated(cameraOffset, 0.0f, cameraAngle, 0.0f);
    target = ground;
    cameraAngle += cameraSpin;

    // Strands turn less often as the scene goes on: progress 0 gives 2, and 0.5 gives 4.
    turnEvery = 2 + integerPart(5.0f * progress);

    // The watchers are asked in statements of their own, so that || and && below cannot skip one
    // and leave its count out of date.
    const bool trig = triggerCount.changed(sync.getTriggers("woventrigger")->getStartedCount());
    const bool beat = basicBeatCount.changed(sync.getBeat("basicbeat0")->getBeatCount());

    const bool quarter = quarterBeatCount.changed(sync.getBeat("beatquarter")->getBeatCount());
    if (quarter || trig) {
        // The eye was worked out above, so the new offset moves it from the next update on.
        newCameraOffset();
    }

    // The predicate also does the ageing; remove_if calls it exactly once per element, so each
    // loses one step of energy. Strands and knots created below start to age in the next update.
    elements.erase(std::remove_if(elements.begin(), elements.end(),
                                  [](const std::unique_ptr<WovenElement>& element) {
                                      element->energy -= kEnergyPerStep;
                                      return !(element->energy > 0.0f);
                                  }),
                   elements.end());

    // Emitters drop strands into the element list while they step.
    for (size_t i = 0; i < emitters.size();) {
        Emitter& emitter = *emitters[i];
        emitter.energy -= kEnergyPerStep;
        emitter.timer += kSecondsPerStep;
        emitter.position += emitter.velocity;
        // At most one strand per step, and the excess time is kept: with an interval of 0.035 the
        // fourth step reaches 0.04, drops a strand and carries 0.005. An emitter that ends in this
        // step still drops a strand that is due.
        if (emitter.interval < emitter.timer) {
            emitter.timer -= emitter.interval;
            createStrand(emitter.position, emitter.colour);
        }
        if (emitter.energy > 0.0f && emitter.position.y > kFloor) {
            ++i;
        } else {
            // Erasing moves the next emitter to index i, so i must not advance here.
            emitters.erase(emitters.begin() + static_cast<long>(i));
        }
    }

    Event* emitStart = sync.getEvent("wovenemitstart");
    if (beat && emitStart->hasStarted()) {
        // The event's value sets how many emitters a beat brings: 0.1 gives 1, 0.7 gives 2 and 1.0
        // gives 3. They are created after the loop above, so they first move in the next update.
        int n = integerPart(3.0f * emitStart->getValue());
        if (n == 0) {
            n = 1;
        }
        for (int i = 0; i < n; ++i) {
            createEmitter(head);
        }
    }

    for (size_t j = 0; j < paths.size(); ++j) {
        // The phases 0, 3.6, 7.2 and 10.8 keep the four paths apart. Each goal stays within 5 of
        // the head along x and z and within 4 along y.
        const float phase = 3.6f * static_cast<float>(j);
        const float p = progress;
        const Vector3 goal =
            head + Vector3(std::sin(18.4f * p + 5.0f * phase), 0.8f * std::sin(6.0f * p + 2.0f * phase),
                           std::sin(10.8f * p + 7.0f * phase)) *
                       5.0f;
        stepPath(*paths[j], goal);
    }
}

void Wovenmesh::draw()
{
    getParamManager().setCurrentNamespace("Wovenmesh");
    SyncManager& sync = getSyncManager();
    setCamera(eye, target, up);
    // After the camera: the light follows the head in the world, not in
    // whatever matrix the previous drawing left.
    light.apply(GL_LIGHT0);

    const float sync01 = sync.getEvent("wovensync")->getValue();
    const float fadeOut = sync.getEvent("wovenfadeout")->getValue();
    drawStrandsAndKnots(sync01, 1.0f - fadeOut);
    drawFloorShadows(1.0f - fadeOut);
    drawKnotCubes(fadeOut);
    if (sync.getTriggers("wovenhide")->getPowerValue() <= 0.0001f) {
        drawTrails(fadeOut);
    }
}

// How much of an element is left, 0..1; elements that never had energy are
// not drawn (negative).
float Wovenmesh::lifeOf(const WovenElement& element)
{
    // Written as a negated test so that a value that is not a number is refused along with zero,
    // before the division.
    if (!(element.initialEnergy > 0.0f)) {
        return -1.0f;
    }
    return element.energy / element.initialEnergy;
}

void Wovenmesh::drawStrandsAndKnots(float sync01, float keep) const
{
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POINT_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_DEPTH_TEST);
    setLineWidth(1.5f);
    for (const auto& element : elements) {
        const float life = lifeOf(*element);
        if (life < 0.0f) {
            continue;
        }
        if (element->kind == WovenElement::Strand) {
            sendColour(element->colour * sync01, life);
            // A strand unrolls during the first half of its life: at life 0.75 half of it shows,
            // from 0.5 down the whole. keep shortens it again during the fade-out, and a limit of
            // 0 draws no points.
            const float limit = std::min(1.0f, 2.0f * (1.0f - life)) * keep;
            glBegin(GL_LINE_STRIP);
            for (float t = 0.0f; t < limit; t += 0.03f) {
                const Vector3 p = element->curve->evaluate(t);
                glVertex3f(p.x, p.y, p.z);
            }
            glEnd();
        } else {
            setPointSize(3.0f);
            sendColour(element->colour, 0.6f * knotFade(life) * keep);
            glBegin(GL_POINTS);
            glVertex3f(element->position.x, element->position.y, element->position.z);
            glEnd();
        }
    }
}

// The same elements flattened onto the floor in translucent black, coarser.
void Wovenmesh::drawFloorShadows(float keep) const
{
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    // The shadows share one plane, where a depth test would let them hide each other; without it
    // overlapping ones blend. They also paint over the lines drawn before them.
    glDisable(GL_DEPTH_TEST);
    setLineWidth(1.5f);
    for (const auto& element : elements) {
        const float life = lifeOf(*element);
        if (life < 0.0f) {
            continue;
        }
        if (element->kind == WovenElement::Strand) {
            glColor4f(0.0f, 0.0f, 0.0f, 0.4f * life);
            // Same limit as in drawStrandsAndKnots, so a shadow unrolls in step with its strand.
            const float limit = std::min(1.0f, 2.0f * (1.0f - life)) * keep;
            glBegin(GL_LINE_STRIP);
            for (float t = 0.0f; t < limit; t += 0.1f) {
                const Vector3 p = element->curve->evaluate(t);
                glVertex3f(p.x, kShadowFloor, p.z);
            }
            glEnd();
        } else {
            setPointSize(3.0f);
            glColor4f(0.0f, 0.0f, 0.0f, 0.12f * knotFade(life) * keep);
            glBegin(GL_POINTS);
            glVertex3f(element->position.x, kShadowFloor, element->position.z);
            glEnd();
        }
    }
}

// The knot cubes and the trails share one shader, bound with this frame's
// fade-out. They are opaque until the fade-out begins (the shader's alpha is
// one minus it), so until then they are drawn without blending.
bool Wovenmesh::bindCubeShader(float fadeOut) const
{
    // Without the shader nothing is bound and false is returned, and the callers leave out their
    // pass, endCubes included.
    Shader* shader = bindFogShader("wovenmesh", eye);
    if (!shader) {
        return false;
    }
    shader->setUniform1f("fadeout", fadeOut);
    blendUnlessOpaque(1.0f - fadeOut);
    return true;
}

void Wovenmesh::endCubes()
{
    unbindSceneShader();
    // Bound cubes may have been drawn with blending off, so the state is put back for what
    // follows.
    glEnable(GL_BLEND);
}

void Wovenmesh::drawKnotCubes(float fadeOut) const
{
    if (!bindCubeShader(fadeOut)) {
        return;
    }
    // One material serves all knot cubes, so it is applied once, after the shader is bound.
    applyMaterial(meshMaterial);
    for (const auto& element : elements) {
        if (element->mesh) {
            element->mesh->draw();
        }
    }
    endCubes();
}

void Wovenmesh::drawTrails(float fadeOut) const
{
    if (!bindCubeShader(fadeOut)) {
        return;
    }
    for (const auto& path : paths) {
        for (const auto& cube : path->cubes) {
            // Each cube carries the material it drew when it was laid, so it is applied per cube.
            // With four paths of at most 2000 cubes this comes to 8000 draws at worst, which is
            // what kMaxPathCubes bounds.
            applyMaterial(cube->material);
            cube->mesh->draw();
        }
    }
    endCubes();
}

}  // namespace democore
