// Process age and peak memory: the start time is read from the stat line's
// 22nd field even when the command name holds blanks or parentheses.

#include "platform/ProcessClock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using democore::ProcessClock;

TEST(ProcessClock, StartTicksComeFromTheFieldAfterTheCommandName)
{
    const std::string tail = " S 1 1 1 0 -1 4194560 100 0 0 0 5 3 0 0 20 0 1 0 1119107 2535424 274";
    struct Case {
        std::string line;
        long long ticks;
    };
    const Case cases[] = {
        {"15423 (vella)" + tail, 1119107},
        {"15423 (my (odd) name) x)" + tail, 1119107},  // the last ')' closes the name
        {"15423 (vella) S 1 1", -1},                   // cut short
        {"15423 vella" + tail, -1},                    // no name in parentheses
        {"15423 (vella) S 1 1 1 0 -1 4194560 100 0 0 0 5 3 0 0 20 0 1 0 11x9 0", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(c.ticks, ProcessClock::parseStartTicks(c.line));
    }
}

TEST(ProcessClock, AgeAndPeakMemoryOfThisProcessAreSensible)
{
    const double first = ProcessClock::millisecondsSinceStart();
    EXPECT_GE(first, 0.0);
    EXPECT_LT(first, 24.0 * 3600 * 1000);
    EXPECT_GE(ProcessClock::millisecondsSinceStart(), first);
    EXPECT_GT(ProcessClock::peakResidentKilobytes(), 0);
    EXPECT_GT(ProcessClock::residentKilobytes(), 0);
}

TEST(ProcessClock, ResidentMemoryIsTheVmRssLine)
{
    const struct {
        const char* text;
        long kilobytes;
    } cases[] = {
        {"Name:\tvella\nVmHWM:\t  190000 kB\nVmRSS:\t  186436 kB\nRssAnon:\t 1000 kB\n", 186436},
        {"VmRSS:\t42 kB\n", 42},
        {"Name:\tvella\nRssAnon:\t1000 kB\n", 0},
        {"Name:\tVmRSS: 5 kB\n", 0},
        {"VmRSS:\tlots\n", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.kilobytes, ProcessClock::parseResidentKilobytes(c.text));
    }
}

}  // namespace
