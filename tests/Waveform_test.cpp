// The timeline's song outline: peaks per bucket over both channels.

#include "gui/Waveform.h"

#include <gtest/gtest.h>

#include <vector>

using demogui::Waveform;

TEST(Waveform, PeaksPerBucketOverBothChannels)
{
    // 1000 frames per second, 100 ms buckets: 250 frames give 3 buckets.
    std::vector<float> samples(250 * 2, 0.0f);
    samples[2 * 10] = 0.5f;        // left, bucket 0
    samples[2 * 150 + 1] = -0.8f;  // right, bucket 1
    samples[2 * 249] = 3.0f;       // clipped, last (partial) bucket
    Waveform waveform;
    EXPECT_FALSE(waveform.isBuilt());
    waveform.build(samples.data(), 250, 2, 1000, 100);
    ASSERT_TRUE(waveform.isBuilt());
    EXPECT_EQ(waveform.getBucketCount(), 3);
    EXPECT_FLOAT_EQ(waveform.peakAt(0), 0.5f);
    EXPECT_FLOAT_EQ(waveform.peakAt(99), 0.5f);
    EXPECT_FLOAT_EQ(waveform.peakAt(150), 0.8f);
    EXPECT_FLOAT_EQ(waveform.peakAt(249), 1.0f);
    EXPECT_FLOAT_EQ(waveform.peakAt(300), 0.0f);
    EXPECT_FLOAT_EQ(waveform.peakAt(-100), 0.0f);

    waveform.build(nullptr, 0, 2, 1000, 100);
    EXPECT_FALSE(waveform.isBuilt());
}
