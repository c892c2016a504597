// System services without a window: the script's setters, sound flags,
// seeks and the developer-key gate work before (and without) graphics.

#include "render/DemoSystem.h"

#include <gtest/gtest.h>

using namespace democore;

TEST(DemoSystem, ScriptSettersWorkWithoutWindow)
{
    DemoSystem& system = getDemoSystem();
    // The system is shared by all tests in the process, so the developer flag is kept here and put
    // back at the end.
    const bool developer = system.isDeveloperMode();

    system.setSongName("vella.ogg");
    system.setJumpTime(42000);
    system.setDeveloperMode(false);
    EXPECT_EQ(system.getSongName(), "vella.ogg");
    EXPECT_EQ(system.getJumpTime(), 42000);
    EXPECT_FALSE(system.isDeveloperMode());

    // Sound needs both the script and the dialog.
    system.setSoundAllowed(false);
    system.setSoundEnabled(true);
    EXPECT_FALSE(system.isSoundEnabled());
    system.setSoundAllowed(true);
    system.setSoundEnabled(true);
    EXPECT_TRUE(system.isSoundEnabled());

    // With no window, key queries and message processing answer false instead of failing.
    EXPECT_FALSE(system.isKeyHeld(27));
    EXPECT_FALSE(system.wasKeyPressed(27));
    EXPECT_FALSE(system.processWindowMessage());

    // The developer keys are handed on only in developer mode.
    EXPECT_FALSE(system.handleKeys());
    system.setDeveloperMode(true);
    EXPECT_TRUE(system.handleKeys());
    system.setDeveloperMode(developer);
}

TEST(DemoSystem, SeeksClampAtZeroAndJumpGoesToJumpTime)
{
    DemoSystem& system = getDemoSystem();
    system.getTimer().seekTo(400);
    system.seekBy(-1000);
    // 400 - 1000 stops at 0 and the excess is dropped: the two seeks that follow give 2000, not
    // 1400.
    EXPECT_EQ(system.getTime(), 0);
    system.seekBy(1000);
    system.seekBy(1000);
    EXPECT_EQ(system.getTime(), 2000);
    system.setJumpTime(15000);
    system.jumpToJumpTime();
    // The jump time is absolute, so the clock lands on 15000 whatever it showed before.
    EXPECT_EQ(system.getTime(), 15000);
    // Puts the shared clock back to 0 for later tests.
    system.getTimer().seekTo(0);
}

TEST(DemoSystem, LoadingCountersAndMute)
{
    DemoSystem& system = getDemoSystem();
    // Other tests may already have raised these shared counters, so only the growth is compared.
    const int total = system.getLoadingTotal();
    const int done = system.getLoadingDone();
    system.addLoadingTotal(30);
    system.addLoadingDone(2);
    EXPECT_EQ(system.getLoadingTotal(), total + 30);
    EXPECT_EQ(system.getLoadingDone(), done + 2);

    // Audibility depends on shared state, so the test checks that one toggle flips it and a second
    // restores it.
    const bool audible = system.isMusicAudible();
    system.toggleMute();
    EXPECT_NE(system.isMusicAudible(), audible);
    system.toggleMute();
    EXPECT_EQ(system.isMusicAudible(), audible);
}
