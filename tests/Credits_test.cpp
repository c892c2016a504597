// Credits: the rectangles' fade windows and the texts' bump and hold windows
// over the entry's progress.

#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "scenes/Credits.h"

using namespace democore;

namespace {

// Sets up two rectangles with different windows and leaves 3 and 4 without parameters, so the
// cases also cover missing values.
class CreditsWindows : public scenetest::SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        ParamManager& params = getParamManager();
        params.addFloat("credits", "fadestart1", 0.2f);
        params.addFloat("credits", "fadeend1", 0.4f);
        params.addFloat("credits", "remove1", 0.8f);
        // Rectangle 2: an empty fade window switches it on at once.
        params.addFloat("credits", "fadestart2", 0.5f);
        params.addFloat("credits", "fadeend2", 0.5f);
        params.addFloat("credits", "remove2", 0.9f);
    }
};

TEST_F(CreditsWindows, RectanglesFadeInHoldAndVanishAtTheirRemoveTime)
{
    struct Case {
        int rectangle;
        float p;
        // Zero and negative differ: a rectangle at the start of its fade is drawn with alpha 0,
        // one outside its window is not drawn.
        float alpha;  // negative: not drawn
    };
    // Rectangle 1 fades from 0.2 to 0.4, so 0.3 gives (0.3 - 0.2) / (0.4 - 0.2) = 0.5. The remove
    // time itself still draws, and 0.81 is the first case past it.
    const Case cases[] = {
        {1, 0.1f, -1.0f},
        {1, 0.2f, 0.0f},
        {1, 0.3f, 0.5f},
        {1, 0.4f, 1.0f},
        {1, 0.6f, 1.0f},
        {1, 0.8f, 1.0f},
        {1, 0.81f, -1.0f},
        {2, 0.49f, -1.0f},
        {2, 0.5f, 1.0f},
        {2, 0.95f, -1.0f},
        // Rectangles 3 and 4 have no parameters: everything 0, nothing drawn after progress 0.
        {3, 0.0f, 1.0f},
        {3, 0.5f, -1.0f},
        {4, 1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        const float alpha = Credits::rectangleAlpha(c.rectangle, c.p);
        if (c.alpha < 0.0f) {
            EXPECT_LT(alpha, 0.0f) << "rectangle " << c.rectangle << " at " << c.p;
        } else {
            EXPECT_NEAR(alpha, c.alpha, 1e-5) << "rectangle " << c.rectangle << " at " << c.p;
        }
    }
}

TEST(CreditsTexts, TitleHoldsAndTheOtherTextsBumpInsideTheirWindows)
{
    const Credits::Line& title = Credits::kLines[0];
    EXPECT_STREQ(title.text, "vella");
    EXPECT_TRUE(title.hold);
    EXPECT_EQ(Credits::lineAlpha(title, 0.3f), 0.0f);
    // 0.70710678 is sin(π/4), so the rise follows a curve; it has reached exactly 1 by 0.5 and
    // stays there to the end.
    EXPECT_NEAR(Credits::lineAlpha(title, 0.425f), 0.70710678f, 1e-5);
    for (float p : {0.5f, 0.6f, 0.99f, 1.0f}) {
        EXPECT_EQ(Credits::lineAlpha(title, p), 1.0f) << p;
    }
    for (int i = 1; i < Credits::kLineCount; ++i) {
        const Credits::Line& line = Credits::kLines[i];
        EXPECT_FALSE(line.hold);
        EXPECT_EQ(Credits::lineAlpha(line, line.w0 - 0.01f), 0.0f) << line.text;
        EXPECT_NEAR(Credits::lineAlpha(line, (line.w0 + line.w1) / 2.0f), 1.0f, 1e-5) << line.text;
        EXPECT_EQ(Credits::lineAlpha(line, line.w1 + 0.01f), 0.0f) << line.text;
    }
}

}  // namespace
