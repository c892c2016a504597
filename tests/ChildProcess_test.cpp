// Child process fed through a pipe: every byte arrives in order, a child
// that stops reading is an error value (not SIGPIPE), exit statuses, its own
// process group, and the PATH look-up.

#include "ScopedGlobals.h"
#include "platform/ChildProcess.h"

#include <gtest/gtest.h>

#include "TempFileSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace democore;

namespace {

using filetest::readFile;
using filetest::TempDir;

}  // namespace

// Many pieces (more than one writev batch) and more bytes than a pipe holds,
// so partial writes must be resumed in the middle of a piece.
TEST(ChildProcess, AllBytesArriveInOrder)
{
    TempDir dir;
    const std::string out = (dir.path / "out").string();
    ChildProcess child;
    std::string error;
    ASSERT_TRUE(child.start({"sh", "-c", "cat > \"$0\"", out}, error)) << error;

    std::vector<std::string> rows;
    std::string expected;
    for (int i = 0; i < 300; ++i) {
        rows.push_back(std::string(static_cast<std::size_t>(4000 + i * 37), static_cast<char>('a' + i % 26)));
        expected += rows.back();
    }
    std::vector<ChildProcess::Piece> pieces;
    for (const std::string& row : rows)
        pieces.push_back({row.data(), row.size()});
    // Reversed, as frames are flipped on the way out.
    std::vector<ChildProcess::Piece> reversed(pieces.rbegin(), pieces.rend());
    std::string expectedReversed;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        expectedReversed += *row;

    ASSERT_TRUE(child.write(pieces));
    ASSERT_TRUE(child.write(reversed));
    EXPECT_EQ(child.wait(), 0);
    EXPECT_EQ(readFile(out), expected + expectedReversed);
    EXPECT_FALSE(child.write(pieces));
}

TEST(ChildProcess, ChildThatStopsReadingIsAFailedWrite)
{
    ChildProcess child;
    std::string error;
    ASSERT_TRUE(child.start({"sh", "-c", "exec head -c 10 > /dev/null"}, error)) << error;
    const std::string block(1 << 20, 'x');
    bool ok = true;
    for (int i = 0; i < 16 && ok; ++i)
        ok = child.write({{block.data(), block.size()}});
    EXPECT_FALSE(ok);
    EXPECT_EQ(child.writeError(), EPIPE);
    EXPECT_EQ(child.wait(), 0);
}

TEST(ChildProcess, ExitStatusesAndStartFailures)
{
    std::string error;
    ChildProcess exits;
    ASSERT_TRUE(exits.start({"sh", "-c", "exit 3"}, error));
    EXPECT_EQ(exits.wait(), 3);
    EXPECT_EQ(exits.wait(), 3);

    ChildProcess killed;
    ASSERT_TRUE(killed.start({"sh", "-c", "kill -TERM $$"}, error));
    EXPECT_EQ(killed.wait(), 128 + 15);

    ChildProcess missing;
    EXPECT_FALSE(missing.start({"vella-no-such-program"}, error));
    EXPECT_NE(error.find("vella-no-such-program"), std::string::npos);
    EXPECT_EQ(missing.wait(), -1);
    EXPECT_FALSE(missing.write({{"x", 1}}));
}

// The terminal's Ctrl+C goes to the foreground process group: the child must
// lead a group of its own.
TEST(ChildProcess, RunsInItsOwnProcessGroup)
{
    TempDir dir;
    const std::string out = (dir.path / "ids").string();
    ChildProcess child;
    std::string error;
    ASSERT_TRUE(child.start({"sh", "-c", "echo $$ $(cut -d' ' -f5 /proc/$$/stat) > \"$0\"", out}, error));
    ASSERT_EQ(child.wait(), 0);
    std::istringstream ids(readFile(out));
    long pid = 0, group = 0;
    ids >> pid >> group;
    EXPECT_EQ(pid, group);
    EXPECT_NE(group, static_cast<long>(getpgrp()));
}

TEST(ChildProcess, FindOnPath)
{
    EXPECT_FALSE(ChildProcess::findOnPath("sh").empty());
    EXPECT_TRUE(ChildProcess::findOnPath("vella-no-such-program").empty());
    EXPECT_EQ(ChildProcess::findOnPath("/bin/sh"), "/bin/sh");
    EXPECT_TRUE(ChildProcess::findOnPath("/nonexistent/sh").empty());
    // A directory of the name is not a program.
    TempDir dir;
    std::filesystem::create_directory(dir.path / "ffmpeg");
    const testsupport::ScopedEnv path("PATH", dir.path.c_str());
    EXPECT_TRUE(ChildProcess::findOnPath("ffmpeg").empty());
}

// A parent running several children: each starts in a folder of its own,
// its standard output and error come back without waiting, its end is
// polled, and a stop request reaches it as Ctrl+C would.
TEST(ChildProcess, FolderOutputPollingAndStopRequest)
{
    TempDir dir;
    ChildProcess child;
    child.setWorkingDirectory(dir.path.string());
    child.captureOutput();
    std::string error;
    ASSERT_TRUE(child.start({"sh", "-c",
                             "trap 'echo stopping; exit 7' INT; pwd; echo oops >&2; "
                             "while :; do sleep 0.05; done"},
                            error))
        << error;
    const auto readUntil = [&child](const std::string& text, std::string& output) {
        for (int i = 0; i < 100 && output.find(text) == std::string::npos; ++i) {
            output += child.readOutput();
            usleep(20000);
        }
        return output.find(text) != std::string::npos;
    };
    std::string output;
    ASSERT_TRUE(readUntil("oops", output)) << output;
    EXPECT_NE(output.find(std::filesystem::canonical(dir.path).string()), std::string::npos) << output;
    EXPECT_FALSE(child.exited());

    child.interrupt();
    bool ended = false;
    for (int i = 0; i < 250 && !ended; ++i) {
        ended = child.exited();
        usleep(20000);
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(child.wait(), 7);
    EXPECT_TRUE(readUntil("stopping", output)) << output;
    EXPECT_TRUE(child.exited());

    // Without captureOutput there is nothing to read.
    ChildProcess plain;
    ASSERT_TRUE(plain.start({"true"}, error)) << error;
    EXPECT_EQ(plain.readOutput(), "");
    EXPECT_EQ(plain.wait(), 0);
}
