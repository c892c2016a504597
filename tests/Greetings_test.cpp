// Greetings: the list of names, the seeded stepped band (with its guard for
// steps of 0 or less) and the names' windows.

#include <gtest/gtest.h>

#include <cctype>

#include "SceneTestSupport.h"
#include "math/Random.h"
#include "scenes/Greetings.h"

using namespace democore;

namespace {

// Checks a scene that holds a list of names, a band of points climbing in random steps, and a fade
// window for each name. The band tests set parameters, call init and compare the points; the name
// windows are tested through a static function that needs no init. The band depends on the global
// random generator, which the test reseeds to replay the same draws.
class GreetingsScene : public scenetest::SceneFixture {
protected:
    Greetings scene;
};

TEST_F(GreetingsScene, TwentySevenLowerCaseNamesOfTheStatedShape)
{
    scene.init();
    const auto& names = scene.getGreetings();
    ASSERT_EQ(names.size(), 27u);
    int spaced = 0;
    int digits = 0;
    for (const std::string& name : names) {
        EXPECT_GE(name.size(), 2u) << name;
        EXPECT_LE(name.size(), 13u) << name;
        for (char c : name) {
            // The cast matters: passing a negative char to isupper is undefined.
            EXPECT_FALSE(std::isupper(static_cast<unsigned char>(c))) << name;
        }
        spaced += name.find_first_of(" -") != std::string::npos ? 1 : 0;
        digits += std::isdigit(static_cast<unsigned char>(name[0])) ? 1 : 0;
    }
    EXPECT_EQ(spaced, 2);
    EXPECT_EQ(digits, 1);
    scene.init();
    EXPECT_EQ(scene.getGreetings().size(), 27u) << "init empties the list first";
}

TEST_F(GreetingsScene, BandIsSeededAndSteppedAtTheSplit)
{
    ParamManager& params = getParamManager();
    params.addInt("greetings", "seed", 5);
    params.addRange("greetings", "background_y", Range(0.05f, 0.15f));
    params.addRange("greetings", "background_x", Range(0.1f, 0.3f));
    params.addFloat("greetings", "background_split", 0.5f);
    scene.init();
    const std::vector<Vector3> first = scene.getBandPoints();

    // Replays the band by hand. It matches only if the scene seeds with 5 and makes one draw per
    // point, in this order.
    randomSeed(5);
    float y = -0.4f;
    size_t i = 0;
    do {
        // The side is chosen from the height before the step: from y 0.45 a step of 0.1 gives the
        // point (0.1, 0.55), although 0.55 is past the split.
        const float x = 0.5f > y ? 0.1f : 0.3f;
        y += randomInRange(Range(0.05f, 0.15f));
        // Stops the test before the index could run past a band that came out too short.
        ASSERT_LT(i, first.size());
        EXPECT_EQ(first[i], Vector3(x, y, 0.0f)) << "point " << i;
        ++i;
    } while (y <= 1.4f);
    EXPECT_EQ(i, first.size());

    // The replay has moved the generator on, so an equal band shows that init seeds it again
    // itself.
    scene.init();
    EXPECT_EQ(scene.getBandPoints(), first) << "re-initialised: the same band";
}

TEST_F(GreetingsScene, BandStepsOfZeroOrLessStillEndTheBand)
{
    for (const Range& step : {Range(0.0f, 0.0f), Range(-1.0f, -0.5f), Range(-0.1f, 0.1f)}) {
        getParamManager().clearParameters();
        getParamManager().addRange("greetings", "background_y", step);
        scene.init();
        const auto& points = scene.getBandPoints();
        // The band climbs 1.8, from -0.4 to 1.4. With a smallest step of 0.01, say, that would be
        // about 180 points; the 2 extra cover rounding down and the point that passes the top.
        const size_t most = static_cast<size_t>(1.8f / Greetings::kMinBandStep) + 2;
        EXPECT_LE(points.size(), most);
        EXPECT_GT(points.back().y, 1.4f);
    }
}

TEST_F(GreetingsScene, EachNameShowsForItsShareOfTheWindow)
{
    getParamManager().addFloat("greetings", "greetstart", 0.0f);
    getParamManager().addFloat("greetings", "greetend", 1.0f);
    const int n = 27;
    for (int i = 0; i < n; ++i) {
        const float w0 = static_cast<float>(i) / n;
        const float w1 = w0 + 1.0f / n;
        // Name 13 of 27 has the window 0.4815 to 0.5185 and must be fully visible at 0.5.
        EXPECT_NEAR(Greetings::nameAlpha(i, n, (w0 + w1) / 2.0f), 1.0f, 1e-4) << i;
        EXPECT_EQ(Greetings::nameAlpha(i, n, w1 + 0.001f), 0.0f) << i;
        // Name 0 is skipped, since its window starts at 0 and the probe would be a negative
        // progress.
        if (i > 0) {
            EXPECT_EQ(Greetings::nameAlpha(i, n, w0 - 0.001f), 0.0f) << i;
        }
    }
    EXPECT_EQ(Greetings::nameAlpha(0, n, 0.0f), 0.0f) << "the first starts at progress 0, rising from 0";
    EXPECT_GT(Greetings::nameAlpha(0, n, 0.01f), 0.0f);
}

}  // namespace
