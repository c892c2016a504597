// Frame-time summary: which entries a frame counts for, the median and 95th
// percentile from the histogram, frames past its range, and the log text.

#include <gtest/gtest.h>

#include "core/FrameTimeSummary.h"

using democore::FrameTimeSummary;

TEST(FrameTimeSummary, AFrameCountsForEveryEntryPlayingAtItsTime)
{
    FrameTimeSummary summary;
    summary.addEntry("credits", 0, 17000);
    summary.addEntry("concentric", 16000, 32000);
    const struct {
        int time;
        int credits;
        int concentric;
    } cases[] = {{0, 1, 0}, {15999, 1, 0}, {16000, 1, 1}, {16999, 1, 1}, {17000, 0, 1}, {32000, 0, 0}, {-5, 0, 0}};
    for (const auto& c : cases) {
        FrameTimeSummary one = summary;
        one.record(c.time, 16.7);
        EXPECT_EQ(one.framesDrawn(), 1) << c.time;
        EXPECT_EQ(one.entryStatistics(0).frames, c.credits) << c.time;
        EXPECT_EQ(one.entryStatistics(1).frames, c.concentric) << c.time;
    }
}

TEST(FrameTimeSummary, MedianAndNinetyFifthPercentileOfAnEntry)
{
    FrameTimeSummary summary;
    summary.addEntry("sextuplet", 80000, 104000);
    // 94 smooth frames and 6 dropped ones: the median stays smooth, the 95th
    // percentile (the 95th of 100 frames) shows the drops.
    for (int i = 0; i < 94; ++i)
        summary.record(90000 + i, 16.64);
    for (int i = 0; i < 6; ++i)
        summary.record(95000 + i, 50.0);
    const FrameTimeSummary::EntryStatistics s = summary.entryStatistics(0);
    EXPECT_EQ(s.frames, 100);
    EXPECT_NEAR(s.medianMs, 16.65, 0.051);
    EXPECT_NEAR(s.p95Ms, 50.0, 0.051);
    EXPECT_FALSE(s.beyondRange);
}

TEST(FrameTimeSummary, ReportNamesEveryEntryAndMarksFramesPastTheRange)
{
    FrameTimeSummary summary;
    summary.addEntry("globe", 144000, 168000);
    summary.addEntry("greetings", 191000, 212000);
    summary.record(150000, 20.0);
    summary.record(150016, 20.0);
    summary.record(150033, 5000.0);  // a stall while the window was dragged
    const std::vector<std::string> lines = summary.report();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "frame times: 3 frames drawn");
    EXPECT_EQ(lines[1], "  globe 144000-168000 ms: 3 frames, median 20.1 ms, 95th percentile 1000.0 ms or more");
    EXPECT_EQ(lines[2], "  greetings 191000-212000 ms: no frames");
}

TEST(FrameTimeSummary, TheFirstDrawnFrameOnlyStartsTheClock)
{
    FrameTimeSummary summary;
    summary.addEntry("credits", 0, 17000);
    summary.frameDrawn(0);
    EXPECT_EQ(summary.framesDrawn(), 0);
    summary.frameDrawn(16);
    EXPECT_EQ(summary.framesDrawn(), 1);
    EXPECT_EQ(summary.entryStatistics(0).frames, 1);
}
