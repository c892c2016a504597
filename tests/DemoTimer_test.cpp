// The demo clock: tick advance, the 30 ms resynchronisation rule and its log
// line, the end-of-music guard, pause, seeks and the virtual capture clock.

#include "render/DemoTimer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/ClockSource.h"
#include "base/Log.h"
#include "render/VirtualClock.h"

using namespace democore;

namespace {

class FakeClock : public ClockSource {
public:
    std::uint32_t now() override { return tick; }
    std::uint32_t tick = 0;
};

class DemoTimerTest : public ::testing::Test {
protected:
    void SetUp() override { redirectLog(&logText); }
    void TearDown() override { redirectLog(nullptr); }

    // Timer at `time` ms after a restart, music not consulted yet.
    void runTo(int time)
    {
        timer.restart();
        clock.tick += static_cast<std::uint32_t>(time);
        timer.update(time, 1000000);
    }

    std::ostringstream logText;
    FakeClock clock;
    DemoTimer timer{&clock};
};

}  // namespace

TEST_F(DemoTimerTest, ResyncRule)
{
    struct Case {
        int timer;
        int music;
        int length;
        int expected;
        bool logged;
    };
    const Case cases[] = {
        {1000, 1025, 100000, 1000, false},  // within 30 ms
        {1000, 1030, 100000, 1000, false},  // exactly 30: no correction
        {1000, 1031, 100000, 1031, true},   // behind by 31: pulled forward
        {1000, 900, 100000, 900, true},     // ahead by 100: pulled back
        {1000, 900, 1030, 1000, false},     // ahead, but within the last 40 ms
        {5000, 0, 3000, 5000, false},       // past the end of the music
        {2000, 0, 0, 2000, false},          // no music: ticks alone
    };
    for (const Case& c : cases) {
        logText.str("");
        clock.tick = 77;
        timer.restart();
        clock.tick += static_cast<std::uint32_t>(c.timer);
        timer.update(c.music, c.length);
        EXPECT_EQ(timer.getTime(), c.expected) << c.timer << " vs " << c.music;
        EXPECT_EQ(!logText.str().empty(), c.logged) << c.timer << " vs " << c.music;
    }
}

TEST_F(DemoTimerTest, CorrectionLogLine)
{
    timer.restart();
    clock.tick += 1000;
    timer.update(1031, 100000);
    const std::string text = logText.str();
    EXPECT_NE(text.find("     audio out of sync! timer elapsed time = 1000 audio timer = 1031 delta = 31\n"),
              std::string::npos);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\n'), text.size() - 1);  // one line, no empty one after it
}

TEST_F(DemoTimerTest, PauseConsumesTicksAndSeeksClamp)
{
    runTo(4000);
    timer.setPaused(true);
    clock.tick += 10000;
    timer.update(4000, 100000);
    EXPECT_EQ(timer.getTime(), 4000);
    timer.setPaused(false);
    clock.tick += 16;
    timer.update(4016, 100000);
    EXPECT_EQ(timer.getTime(), 4016);

    timer.seekTo(400);
    timer.seekBy(-1000);
    EXPECT_EQ(timer.getTime(), 0);
    timer.seekBy(2500);
    EXPECT_EQ(timer.getTime(), 2500);
    timer.seekTo(-5);
    EXPECT_EQ(timer.getTime(), 0);
}

TEST_F(DemoTimerTest, TickCounterWrapsAround)
{
    clock.tick = 0xFFFFFFF0u;
    timer.restart();
    clock.tick += 40;  // wraps to 24
    timer.update(40, 100000);
    EXPECT_EQ(timer.getTime(), 40);
}

TEST(VirtualClock, SixtyFramesMakeExactlyOneSecondAndTargetsAreHitExactly)
{
    VirtualClock clock;
    std::vector<std::uint32_t> seen;
    for (int i = 0; i < 60; ++i) {
        clock.advanceFrame();
        seen.push_back(clock.now());
    }
    EXPECT_EQ(seen[0], 16u);
    EXPECT_EQ(seen[1], 33u);
    EXPECT_EQ(seen[2], 50u);
    EXPECT_EQ(seen[59], 1000u);

    // A requested time between two frames becomes a frame of its own; the
    // grid goes on unchanged after it.
    clock.advanceFrame(1010);
    EXPECT_EQ(clock.now(), 1010u);
    clock.advanceFrame(1010);
    EXPECT_EQ(clock.now(), 1016u);
    clock.advanceFrame(5000);
    EXPECT_EQ(clock.now(), 1033u);

    // A timer on the virtual clock sees the same times.
    VirtualClock source;
    DemoTimer timer(&source);
    timer.restart();
    for (int i = 0; i < 90; ++i) {
        source.advanceFrame();
        timer.update(0, 0);
    }
    EXPECT_EQ(timer.getTime(), 1500);
}
