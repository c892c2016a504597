// Shared scene habits: palette picks (random and cyclic), remembered counts
// and the fade windows.

#include <gtest/gtest.h>

#include <cmath>

#include "SceneTestSupport.h"
#include "math/Random.h"
#include "scenes/SceneHelpers.h"

using namespace democore;

namespace {

// Gives each palette entry its own number as the red channel, so a test can tell from r alone
// which of the four was picked.
class Palette : public scenetest::SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        ParamManager& params = getParamManager();
        for (int i = 1; i <= 4; ++i) {
            params.addColor3("palette", "color" + std::to_string(i), Color3(static_cast<float>(i), 0.0f, 0.0f));
        }
        // Stored as "palette" but selected as "Palette": the expected picks come back only if both
        // spellings reach the same namespace.
        params.setCurrentNamespace("Palette");
    }
};

TEST_F(Palette, RandomPickDrawsOneIntOutOfFour)
{
    // Replays the seed to predict the picks: a draw of 0 to 3 stands for color1 to color4.
    randomSeed(99);
    std::vector<int> expected;
    for (int i = 0; i < 20; ++i) {
        expected.push_back(randomInt(4) + 1);
    }
    randomSeed(99);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(pickPaletteColour().r, static_cast<float>(expected[i])) << "pick " << i;
    }
    // Exactly one draw per pick: the generator continues where 20 ints leave it.
    randomSeed(99);
    for (int i = 0; i < 20; ++i) {
        randomUint32();
    }
    const std::uint32_t next = randomUint32();
    randomSeed(99);
    for (int i = 0; i < 20; ++i) {
        pickPaletteColour();
    }
    EXPECT_EQ(randomUint32(), next);
}

TEST_F(Palette, CyclicPickStartsAtTheSecondColourAndDrawsNothing)
{
    randomSeed(5);
    const std::uint32_t next = randomUint32();
    randomSeed(5);
    PaletteCycle cycle;
    const float expected[] = {2, 3, 4, 1, 2, 3};
    for (float colour : expected) {
        EXPECT_EQ(cycle.pick().r, colour);
    }
    EXPECT_EQ(randomUint32(), next);
    // Each cycle counts on its own: a new one starts again at the second colour.
    EXPECT_EQ(PaletteCycle().pick().r, 2);
}

TEST(CountWatcher, FiresOnceForEveryChangeIncludingBackwards)
{
    // A new watcher already remembers 0, so a first count of 0 is no change.
    CountWatcher watcher;
    EXPECT_FALSE(watcher.changed(0));
    EXPECT_TRUE(watcher.changed(2));
    EXPECT_FALSE(watcher.changed(2));
    EXPECT_TRUE(watcher.changed(0));  // time moved back
    EXPECT_FALSE(watcher.changed(0));
}

TEST(FadeWindows, BumpAndHoldOverTheirWindow)
{
    struct Case {
        float p, w0, w1, bump, hold;
    };
    // At p = 0.425 the window 0.35..0.5 is half done: bump is sin(pi/2) = 1 and hold sin(pi/4). In
    // the reversed window 0.6 still lies before the start at 0.7, so both are 0.
    const Case cases[] = {
        {0.2f, 0.35f, 0.5f, 0.0f, 0.0f},           // before the window
        {0.35f, 0.35f, 0.5f, 0.0f, 0.0f},          // at its start
        {0.425f, 0.35f, 0.5f, 1.0f, 0.70710678f},  // middle: bump at its top, hold at sin(pi/4)
        {0.5f, 0.35f, 0.5f, 0.0f, 1.0f},           // end
        {0.9f, 0.35f, 0.5f, 0.0f, 1.0f},           // after: hold keeps 1
        {0.5f, 0.5f, 0.5f, 0.0f, 1.0f},            // empty window: no division by zero
        {0.4f, 0.5f, 0.5f, 0.0f, 0.0f},           {0.6f, 0.7f, 0.2f, 0.0f, 0.0f},  // reversed window
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(fadeBump(c.p, c.w0, c.w1), c.bump, 1e-5) << c.p << " in " << c.w0 << ".." << c.w1;
        EXPECT_NEAR(fadeHold(c.p, c.w0, c.w1), c.hold, 1e-5) << c.p << " in " << c.w0 << ".." << c.w1;
    }
}

// Converting a float that does not fit an int, or a NaN, is undefined in C++, so the limits must
// apply before the cast. NaN fails every ordered comparison and needs its own result, 0.
TEST(IntegerPart, TruncatesAndClampsAbsurdValues)
{
    EXPECT_EQ(integerPart(2.7f), 2);
    EXPECT_EQ(integerPart(-2.7f), -2);
    EXPECT_EQ(integerPart(1e20f), 1000000000);
    EXPECT_EQ(integerPart(-1e20f), -1000000000);
    EXPECT_EQ(integerPart(std::nanf("")), 0);
}

}  // namespace
