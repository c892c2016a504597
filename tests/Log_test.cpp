#include "base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "ScopedGlobals.h"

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
    const testsupport::ScopedLog redirected(captured);
    logLine("sound loaded, creating window");
    logLine("ERROR! could not create window!\n");
    logRawLine("1200 350");

    const std::regex expected("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d     sound loaded, creating window\n"
                              "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d     ERROR! could not create window!\n\n"
                              "1200 350\n");
    EXPECT_TRUE(std::regex_match(captured.str(), expected)) << captured.str();
}

// What reaches log.txt when the process dies: every finished line, no piece
// of an unfinished one, nothing of the file's earlier content.
TEST(LogDeathTest, CrashLeavesEveryFinishedLineAndNoHalfLine)
{
    // A name the death test's child finds again: on Windows the child is a
    // new run of the program, with a process id of its own.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vella_log_death_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "log.txt").string();
    // A long log from an earlier run: its tail must not show through.
    std::ofstream(path) << std::string(4096, 'x') << "\n";

    EXPECT_DEATH(
        {
            reopenLog(path);
            logLine("first");
            logLine("ends in a line feed\n");
            writeLogPrefix(logStream()) << "half a line" << std::flush;
            std::abort();
        },
        "");

    std::string text;
    {
        std::ifstream file(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    const std::regex expected("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d     first\n"
                              "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d     ends in a line feed\n\n");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
    std::filesystem::remove_all(dir);
}

TEST(Log, UnopenableFileDropsWritesSilently)
{
    const bool opened = reopenLog("/nonexistent-directory/log.txt");
    EXPECT_FALSE(opened);
    logLine("dropped");
    logStream() << "also dropped" << std::endl;
    EXPECT_TRUE(reopenLog("log.txt"));
}
