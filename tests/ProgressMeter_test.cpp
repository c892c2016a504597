// The render's progress line: figures, a fixed width for redrawing in
// place, and how often it is redrawn.

#include "core/ProgressMeter.h"

#include <gtest/gtest.h>

using namespace democore;

TEST(ProgressMeter, LineFigures)
{
    const ProgressMeter meter(12720);
    EXPECT_EQ(meter.line(6360, 159.0), "[##########----------]  6360/12720 frames   40.0 fps     2:39 left");
    EXPECT_EQ(meter.line(0, 0.0), "[--------------------]     0/12720 frames    0.0 fps     -:-- left");
    EXPECT_EQ(meter.line(12720, 318.0), "[####################] 12720/12720 frames   40.0 fps     0:00 left");
    // Redrawn with a carriage return: no line may be shorter than the last.
    EXPECT_EQ(meter.line(7, 0.5).size(), meter.line(12720, 3000.0).size());
}

TEST(ProgressMeter, Durations)
{
    EXPECT_EQ(formatDuration(0.0), "0:00");
    EXPECT_EQ(formatDuration(59.6), "1:00");
    EXPECT_EQ(formatDuration(3599.0), "59:59");
    EXPECT_EQ(formatDuration(3723.0), "1:02:03");
    EXPECT_EQ(formatDuration(-1.0), "-:--");
}

TEST(ProgressMeter, RedrawnAtMostFourTimesASecondAndAtTheEnd)
{
    ProgressMeter meter(100);
    EXPECT_TRUE(meter.due(1, 0.01));
    EXPECT_FALSE(meter.due(2, 0.1));
    EXPECT_TRUE(meter.due(3, 0.27));
    EXPECT_FALSE(meter.due(4, 0.3));
    EXPECT_TRUE(meter.due(100, 0.31));
}
