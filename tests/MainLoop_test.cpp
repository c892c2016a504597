// The frame loop's between-frames tasks: steps in turn, a finished task
// leaves, a removed one runs no more, and the time budget ends a turn.

#include "platform/MainLoop.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using democore::addBetweenFramesTask;
using democore::removeBetweenFramesTask;
using democore::runBetweenFramesTasks;

TEST(BetweenFramesTasks, StepInTurnUntilEachIsDone)
{
    std::string order;
    int a = 0;
    int b = 0;
    addBetweenFramesTask([&] {
        order += 'a';
        return ++a < 3;
    });
    addBetweenFramesTask([&] {
        order += 'b';
        return ++b < 1;
    });
    runBetweenFramesTasks(10000.0);
    EXPECT_EQ("abaa", order);
    runBetweenFramesTasks(10000.0);  // both done: nothing runs
    EXPECT_EQ("abaa", order);
}

TEST(BetweenFramesTasks, RemovedTaskRunsNoMoreAndTheBudgetEndsATurn)
{
    int steps = 0;
    const int id = addBetweenFramesTask([&] {
        ++steps;
        return true;
    });
    runBetweenFramesTasks(0.0);
    EXPECT_EQ(0, steps);
    runBetweenFramesTasks(1.0);  // a task that never ends stops at the budget
    EXPECT_GT(steps, 0);
    removeBetweenFramesTask(id);
    const int before = steps;
    runBetweenFramesTasks(10000.0);
    EXPECT_EQ(before, steps);
}

}  // namespace
