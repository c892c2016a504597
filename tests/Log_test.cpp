#include "core/Log.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

using namespace democore;

TEST(Log, StampPadsEveryFieldToTwoDigits)
{
    struct Case {
        int year, month, day, hour, minute, second;
        const char* expected;
    };
    const Case cases[] = {
        {2008, 2, 16, 21, 5, 9, "2008-02-16 21:05:09"},
        {2027, 1, 3, 9, 5, 0, "2027-01-03 09:05:00"},
        {1999, 12, 31, 23, 59, 59, "1999-12-31 23:59:59"},
    };
    for (const Case& c : cases) {
        std::tm utc{};
        utc.tm_year = c.year - 1900;
        utc.tm_mon = c.month - 1;
        utc.tm_mday = c.day;
        utc.tm_hour = c.hour;
        utc.tm_min = c.minute;
        utc.tm_sec = c.second;
        EXPECT_EQ(formatLogStamp(utc), c.expected);
    }
}

TEST(Log, LinesCarryPrefixAndFiveBlanks)
{
    std::ostringstream captured;
    redirectLog(&captured);
    logLine("sound loaded, creating window");
    logLine("ERROR! could not create window!\n");
    logRawLine("1200 350");
    redirectLog(nullptr);

    const std::regex expected(
        "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d     sound loaded, creating window\n"
        "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d     ERROR! could not create window!\n\n"
        "1200 350\n");
    EXPECT_TRUE(std::regex_match(captured.str(), expected)) << captured.str();
}
