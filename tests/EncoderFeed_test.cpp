// The encoder's writing thread: frames reach the child whole and in order
// while the caller fills the next ones, finish() writes what is still queued
// before the thread ends, and a child that stops reading ends the feed
// without a hang (later frames get no buffer).

#include "core/EncoderFeed.h"

#include <gtest/gtest.h>

#include "TempFileSupport.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ChildProcess.h"

using namespace democore;

namespace {

using filetest::readFile;
using filetest::TempDir;

// Frame i: every byte is 'a' + i % 26, so a frame that arrives torn, twice or
// out of order shows in the file.
std::string frameText(int i, std::size_t bytes)
{
    return std::string(bytes, static_cast<char>('a' + i % 26));
}

}  // namespace

// Frames bigger than the pipe and more of them than there are buffers, into a
// child that starts reading late: the caller waits for free buffers, and
// finish() still writes the ones queued at the end.
TEST(EncoderFeed, FramesArriveWholeAndInOrder)
{
    TempDir dir;
    const std::string out = (dir.path / "out").string();
    ChildProcess child;
    std::string error;
    ASSERT_TRUE(child.start({"sh", "-c", "sleep 0.2; exec cat > \"$0\"", out}, error)) << error;
    const std::size_t bytes = (3 << 20) + 5;
    const int frames = 8;
    std::string expected;
    {
        EncoderFeed feed(child, bytes, 3);
        for (int i = 0; i < frames; ++i) {
            unsigned char* frame = feed.nextFree();
            ASSERT_NE(frame, nullptr) << "frame " << i;
            const std::string text = frameText(i, bytes);
            std::memcpy(frame, text.data(), bytes);
            feed.queue();
            expected += text;
        }
        feed.finish();
        EXPECT_FALSE(feed.failed());
        EXPECT_EQ(feed.framesWritten(), frames);
        feed.finish();
    }
    EXPECT_EQ(child.wait(), 0);
    const std::string written = readFile(out);
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);
}

// A child that exits after a few bytes: the write fails with EPIPE, the
// caller gets no more buffers, and finish() and the destructor return.
TEST(EncoderFeed, ChildThatStopsReadingEndsTheFeed)
{
    ChildProcess child;
    std::string error;
    ASSERT_TRUE(child.start({"sh", "-c", "exec head -c 10 > /dev/null"}, error)) << error;
    EncoderFeed feed(child, 1 << 20, 2);
    bool gotBuffer = true;
    for (int i = 0; i < 64 && gotBuffer; ++i) {
        unsigned char* frame = feed.nextFree();
        gotBuffer = frame != nullptr;
        if (gotBuffer)
            feed.queue();
    }
    EXPECT_FALSE(gotBuffer);
    EXPECT_TRUE(feed.failed());
    EXPECT_EQ(feed.writeError(), EPIPE);
    EXPECT_LT(feed.framesWritten(), 64);
    feed.finish();
    EXPECT_EQ(feed.nextFree(), nullptr);
    EXPECT_EQ(child.wait(), 0);
}

// Ending before anything was queued, or with frames queued to a child that
// reads them slowly: the thread ends, nothing queued is lost.
TEST(EncoderFeed, FinishWithNothingOrAFullQueue)
{
    {
        ChildProcess child;
        std::string error;
        ASSERT_TRUE(child.start({"sh", "-c", "exec cat > /dev/null"}, error)) << error;
        EncoderFeed feed(child, 16, 3);
    }
    TempDir dir;
    const std::string out = (dir.path / "out").string();
    ChildProcess child;
    std::string error;
    ASSERT_TRUE(child.start({"sh", "-c", "sleep 0.3; exec cat > \"$0\"", out}, error)) << error;
    EncoderFeed feed(child, 1000, 3);
    for (int i = 0; i < 3; ++i) {
        std::memset(feed.nextFree(), 'x', 1000);
        feed.queue();
    }
    feed.finish();
    EXPECT_EQ(feed.framesWritten(), 3);
    EXPECT_EQ(child.wait(), 0);
    EXPECT_EQ(readFile(out), std::string(3000, 'x'));
}
