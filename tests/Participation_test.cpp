// Participation: faces divided with bounded picking, quad types and colours
// of the main cube and the backdrop, reproducible divisions, the beat's
// rebuild and camera jump, and absurd parameters.

#include <gtest/gtest.h>

#include <memory>

#include "SceneTestSupport.h"
#include "math/Random.h"
#include "scenes/Participation.h"

using namespace democore;
using scenetest::Param;

namespace {

// One scene member serves every init() call of a test, so exact counts after a second init() also
// show that nothing of the earlier division is left over.
class ParticipationScene : public scenetest::SceneFixture {
protected:
    // Here steps is how often each face is divided and flat the chance that a new quad is filled.
    // Clearing first matters because one test calls this once per case.
    void setParams(float steps, float flat)
    {
        ParamManager& params = getParamManager();
        params.clearParameters();
        params.addFloat("participation", "participantsize", 1.5f);
        // Both ends of the range are equal, so the random draw has a single outcome and quad
        // counts can be worked out in advance.
        params.addRange("participation", "subdivisionsteps", Range(steps, steps));
        params.addRange("participation", "subdivisionratio", Range(0.3f, 0.7f));
        params.addFloat("participation", "flatprobability", flat);
        params.addFloat("participation", "backgroundwhiteprob", 0.5f);
        params.addRange("participation", "fixdistance", Range(0.2f, 1.0f));
        params.addRange("participation", "cameradistance", Range(5.0f, 8.0f));
        params.addColor3("participation", "color1", Color3(0.9f, 0.2f, 0.4f));
        params.addColor3("participation", "color2", Color3(0.1f, 0.6f, 0.8f));
        params.addColor3("participation", "color3", Color3(0.9f, 0.8f, 0.2f));
        params.addColor3("participation", "color4", Color3(0.1f, 0.1f, 0.2f));
    }

    // Reduces a cube to one number so that two divisions can be compared. The face and subdivided
    // members are not fed in, so a difference in these alone does not show.
    static std::uint64_t digest(const ParticipantCube& cube)
    {
        scenetest::Digest d;
        for (const ParticipantFace& face : cube.faces) {
            for (const FaceQuad& q : face.quads) {
                for (int i = 0; i < 4; ++i) {
                    d.add(q.base[i]);
                    d.add(q.raised[i]);
                }
                d.add(q.colour);
                d.add(static_cast<int>(q.type));
                d.add(q.depth);
            }
        }
        return d.value();
    }

    Participation scene;
};

TEST_F(ParticipationScene, DivisionsFollowTheirStepsTypesAndDepthLimit)
{
    struct Case {
        float steps;
        size_t quadsPerFace;  // 0: only bounded
    };
    // Below 1: the single outline quad. With flatprobability 0 nothing is
    // removed, so n steps leave 1 + 4n quads. An absurd count ends when every
    // quad has reached depth 5 (at most 1 + 4 + … + 4⁵ quads).
    for (const Case& c : {Case{0.5f, 1u}, Case{-3.0f, 1u}, Case{7.0f, 29u}, Case{1e9f, 1365u}}) {
        setParams(c.steps, 0.0f);
        // Seeding again for each case makes its draws independent of how many numbers the earlier
        // cases used up.
        randomSeed(1);
        scene.init();
        for (const ParticipantFace& face : scene.getCube().faces) {
            // The count is exact even for 1e9 steps: a step that splits a quad adds four, so 1365
            // quads are reached after 341 splits and the remaining steps find nothing to divide.
            EXPECT_EQ(face.quads.size(), c.quadsPerFace) << c.steps;
            for (const FaceQuad& q : face.quads) {
                EXPECT_LE(q.depth, ParticipantCube::kMaxDepth);
                EXPECT_EQ(q.face, face.quads.front().face);
            }
            const FaceQuad& first = face.quads.front();
            EXPECT_EQ(first.type, FaceQuad::Type::Outline);
            EXPECT_EQ(first.colour, Color3(1.0f, 0.0f, 0.0f));
            EXPECT_EQ(first.raised[0], Vector3());
        }
    }
}

TEST_F(ParticipationScene, FilledParentsAreReplacedAndTheBackdropIsAllFilled)
{
    setParams(6.0f, 1.0f);
    randomSeed(2);
    scene.init();
    // The first step keeps the outline and adds four quads, giving 5. The other five each take one
    // filled quad away and add four, a gain of 3, so 5 + 15 = 20.
    for (const ParticipantFace& face : scene.getCube().faces) {
        // Each step removes one filled parent (or keeps the outline first quad).
        EXPECT_EQ(face.quads.size(), 1u + 4u + 5u * 3u);
        // Index 0 is the outline that stays even after its own division, so the checks start
        // behind it.
        for (size_t i = 1; i < face.quads.size(); ++i) {
            EXPECT_EQ(face.quads[i].type, FaceQuad::Type::Filled);
            EXPECT_FALSE(face.quads[i].subdivided);
        }
    }
    for (const ParticipantFace& face : scene.getBackdrop().faces) {
        for (size_t i = 1; i < face.quads.size(); ++i) {
            EXPECT_EQ(face.quads[i].type, FaceQuad::Type::Filled);
        }
    }
}

TEST_F(ParticipationScene, TheSameSeedRebuildsTheSameCubesAndABeatRebuildsTheMainOne)
{
    setParams(8.0f, 0.5f);
    randomSeed(5);
    scene.init();
    const std::uint64_t cube = digest(scene.getCube());
    const std::uint64_t backdrop = digest(scene.getBackdrop());
    randomSeed(5);
    scene.init();
    EXPECT_EQ(digest(scene.getCube()), cube);
    EXPECT_EQ(digest(scene.getBackdrop()), backdrop);

    // The beat is added only after both digests are taken, and the seed is not set again, so the
    // rebuild draws new numbers and the main cube has to differ.
    getSyncManager().addBeat("basicbeat0", std::make_unique<Beat>("basicbeat0", 120.0f, 0));
    scenetest::runStepsAt(scene, 60, 0, 0.1f);
    EXPECT_NE(digest(scene.getCube()), cube);
    EXPECT_EQ(digest(scene.getBackdrop()), backdrop);
    const float distance = scene.getEyeBase().length();
    // 5 and 8 are the ends of the cameradistance range from setParams.
    EXPECT_GE(distance, 5.0f);
    EXPECT_LE(distance, 8.0f);
    EXPECT_NEAR(scene.getGrowth(), 0.03f, 1e-5f);
}

TEST_F(ParticipationScene, RunsWithMissingZeroNegativeAndHugeParameters)
{
    const std::vector<Param> params = {{Param::Float, "participantsize"},
                                       {Param::RangeType, "subdivisionsteps"},
                                       {Param::RangeType, "subdivisionratio"},
                                       {Param::Float, "flatprobability"},
                                       {Param::Float, "backgroundwhiteprob"},
                                       {Param::RangeType, "fixdistance"},
                                       {Param::RangeType, "cameradistance"},
                                       {Param::RangeType, "camerapositionmovement"},
                                       {Param::RangeType, "cameratargetmovement"},
                                       {Param::Colour, "color1"},
                                       {Param::Colour, "color2"},
                                       {Param::Colour, "color3"},
                                       {Param::Colour, "color4"}};
    getSyncManager().addBeat("basicbeat0", std::make_unique<Beat>("basicbeat0", 120.0f, 0));
    for (float value : {0.0f, -1.0f, -1000.0f, 1e6f}) {
        getParamManager().clearParameters();
        scenetest::fillNamespace("participation", params, value);
        scene.init();
        scenetest::runSteps(scene, 1000, 0, 10000);
    }
    getParamManager().clearParameters();
    scene.init();
    scenetest::runSteps(scene, 1000, 0, 10000);
    // Without a subdivisionsteps value no step is made, as for 0.5 above, and the quads left by
    // the 1e6 round are gone.
    EXPECT_EQ(scene.getCube().faces[0].quads.size(), 1u);
}

}  // namespace
