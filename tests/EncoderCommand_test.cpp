// The encoder's argument vector: input format, audio cut, even sizes and the
// output options that make the file end with the video.

#include "core/EncoderCommand.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace democore;

namespace {

// The value after an option, or "" when the option is absent; `nth` picks a
// repeated option.
std::string valueOf(const std::vector<std::string>& args, const std::string& option, int nth = 0)
{
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == option && nth-- == 0)
            return args[i + 1];
    return "";
}

bool has(const std::vector<std::string>& args, const std::string& word)
{
    return std::find(args.begin(), args.end(), word) != args.end();
}

}  // namespace

TEST(EncoderCommand, VideoWithMusic)
{
    EncoderSettings s;
    s.program = "/usr/bin/ffmpeg";
    s.output = "/tmp/a dir/demo.mp4";
    s.width = 1280;
    s.height = 720;
    s.fps = 30;
    s.audioPath = "/data/audio/song name.ogg";
    s.audioStart = "12.016667";
    s.duration = "2.000000";
    const std::vector<std::string> args = encoderArguments(s);

    EXPECT_EQ(args.front(), "/usr/bin/ffmpeg");
    EXPECT_EQ(args.back(), "/tmp/a dir/demo.mp4");  // one element, spaces and all
    EXPECT_EQ(valueOf(args, "-f"), "rawvideo");
    EXPECT_EQ(valueOf(args, "-pix_fmt"), "rgba");
    EXPECT_EQ(valueOf(args, "-s"), "1280x720");
    EXPECT_EQ(valueOf(args, "-r"), "30");
    EXPECT_EQ(valueOf(args, "-i"), "-");
    EXPECT_TRUE(has(args, "-nostdin"));
    // The music: cut before it is opened, the same span as the frames.
    EXPECT_EQ(valueOf(args, "-i", 1), "/data/audio/song name.ogg");
    const auto seek = std::find(args.begin(), args.end(), "-ss");
    const auto music = std::find(args.begin(), args.end(), "/data/audio/song name.ogg");
    ASSERT_TRUE(seek < music);
    EXPECT_EQ(*(seek + 1), "12.016667");
    EXPECT_EQ(valueOf(args, "-t"), "2.000000");
    EXPECT_EQ(valueOf(args, "-c:v"), "libx264");
    EXPECT_EQ(valueOf(args, "-pix_fmt", 1), "yuv420p");
    EXPECT_EQ(valueOf(args, "-c:a"), "aac");
    EXPECT_TRUE(has(args, "-shortest"));
    EXPECT_FALSE(has(args, "-vf"));
}

TEST(EncoderCommand, SilentVideoAndOddSizes)
{
    EncoderSettings s;
    s.output = "out.mp4";
    s.width = 321;
    s.height = 180;
    const std::vector<std::string> args = encoderArguments(s);
    EXPECT_EQ(args.front(), "ffmpeg");
    EXPECT_EQ(std::count(args.begin(), args.end(), "-i"), 1);
    EXPECT_FALSE(has(args, "-c:a"));
    EXPECT_FALSE(has(args, "-shortest"));
    EXPECT_EQ(valueOf(args, "-s"), "321x180");
    // yuv420p cannot hold an odd width: padded to even.
    EXPECT_EQ(valueOf(args, "-vf"), "pad=ceil(iw/2)*2:ceil(ih/2)*2");
}
