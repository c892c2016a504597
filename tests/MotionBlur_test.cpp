// Motion blur's moments: spread over half a frame's interval from the
// frame's time on, in order; one moment is no blur.

#include "core/MotionBlur.h"

#include <gtest/gtest.h>

#include <vector>

using namespace democore;

TEST(MotionBlur, MomentsSpreadOverHalfTheFrameFromItsTime)
{
    struct Case {
        int moments;
        int fps;
        std::int64_t frameMs;
        std::vector<std::int64_t> expected;
    };
    const Case cases[] = {
        // 60 fps: a shutter of 8.33 ms.
        {8, 60, 1000, {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007}},
        {2, 60, 1000, {1002, 1006}},
        // 30 fps: 16.7 ms.
        {4, 30, 500, {502, 506, 510, 514}},
        // More moments than milliseconds: some repeat, none goes back.
        {16, 60, 0, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7, 7, 8}},
        {1, 60, 1234, {1234}},
    };
    for (const Case& c : cases) {
        MotionBlur blur(c.moments, c.fps);
        EXPECT_EQ(blur.enabled(), c.moments > 1);
        std::vector<std::int64_t> times;
        for (int i = 0; i < c.moments; ++i)
            times.push_back(blur.momentMs(c.frameMs, i));
        EXPECT_EQ(times, c.expected) << c.moments << " moments at " << c.fps << " fps";
    }
    // Without drawing anything offscreen, an unblurred frame is complete at once.
    MotionBlur none(1, 60);
    EXPECT_TRUE(none.momentDrawn());
}
