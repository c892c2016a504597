// Track values at integer and fractional rows against hand-computed figures,
// and the key edits an editor makes.

#include "sync/Track.h"

#include <gtest/gtest.h>

using namespace democore;

namespace {

// Five keys, one of each type and a step at the end:
// row 2: 10 step, row 6: 20 linear, row 10: 0 smooth, row 14: 8 ramp, row 18: -4 step.
Track fiveKeys()
{
    Track track("camera:distance");
    track.setKey({14, 8.0f, KeyType::Ramp});
    track.setKey({2, 10.0f, KeyType::Step});
    track.setKey({18, -4.0f, KeyType::Step});
    track.setKey({10, 0.0f, KeyType::Smooth});
    track.setKey({6, 20.0f, KeyType::Linear});
    return track;
}

}  // namespace

TEST(Track, ValuesAtRows)
{
    struct Case {
        double row;
        double value;
    };
    const Case cases[] = {
        {-3.0, 10.0},  // before the first key: its value
        {0.0, 10.0},     {2.0, 10.0},  {2.99, 10.0},
        {5.999, 10.0},  // floor 5: still the step key's row
        {6.0, 20.0},     {7.0, 15.0},  {8.5, 7.5},
        {9.5, 2.5},  // floor 9 picks the linear key; t from the fractional row
        {10.0, 0.0},     {11.0, 1.25}, {12.0, 4.0},
        {13.5, 7.65625},  // smooth: t*t*(3-2t)
        {14.0, 8.0},     {15.0, 7.25}, {16.0, 5.0},
        {17.5, -1.1875},                                  // ramp: t*t
        {18.0, -4.0},    {18.5, -4.0}, {100000.0, -4.0},  // from the last key on: its value
    };
    const Track track = fiveKeys();
    for (const Case& c : cases)
        EXPECT_NEAR(track.valueAt(c.row), c.value, 1e-9) << "row " << c.row;
    EXPECT_EQ(Track().valueAt(5.0), 0.0) << "no keys";
}

TEST(Track, EditsKeepOneKeyPerRowInOrder)
{
    Track track = fiveKeys();
    track.setKey({10, 3.0f, KeyType::Linear});
    track.deleteKey(6);
    track.deleteKey(7);
    const std::vector<TrackKey> expected = {
        {2, 10.0f, KeyType::Step}, {10, 3.0f, KeyType::Linear}, {14, 8.0f, KeyType::Ramp}, {18, -4.0f, KeyType::Step}};
    EXPECT_EQ(track.getKeys(), expected);
    // Row 12 now lies between the replaced linear key and the ramp.
    EXPECT_NEAR(track.valueAt(12.0), 5.5, 1e-9);
}
