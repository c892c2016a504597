// The encoder's argument vector: input format, audio cut, even sizes, the
// output options that make the file end with the video, and what each
// quality preset writes.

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
    // RGBA is converted with the matrix the stream is tagged with.
    EXPECT_EQ(valueOf(args, "-vf"), "scale=out_color_matrix=bt709:out_range=tv:flags=accurate_rnd,format=yuv420p");
    EXPECT_EQ(valueOf(args, "-colorspace"), "bt709");
    EXPECT_EQ(valueOf(args, "-color_primaries"), "bt709");
    EXPECT_EQ(valueOf(args, "-color_trc"), "bt709");
    EXPECT_EQ(valueOf(args, "-color_range"), "tv");
    // Upload is the default: half-second closed groups of pictures.
    EXPECT_EQ(valueOf(args, "-g"), "15");
    EXPECT_EQ(valueOf(args, "-keyint_min"), "15");
    EXPECT_EQ(valueOf(args, "-sc_threshold"), "0");
    EXPECT_EQ(valueOf(args, "-x264-params"), "open-gop=0");
    EXPECT_EQ(valueOf(args, "-b:a"), "320k");
    EXPECT_EQ(valueOf(args, "-f", 1), "mp4");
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
    // yuv420p cannot hold an odd width: padded to even before converting.
    EXPECT_EQ(valueOf(args, "-vf").rfind("pad=ceil(iw/2)*2:ceil(ih/2)*2,scale=", 0), 0u);
}

// The pieces of the command are the whole command: a video-only encode and a
// later mux of the music use the same settings as a one-process render.
TEST(EncoderCommand, PiecesMakeTheWhole)
{
    for (const QualityPreset& preset : qualityPresets()) {
        EncoderSettings s;
        s.output = std::string("out.") + preset.extension;
        s.width = 1920;
        s.height = 1080;
        s.quality = preset.quality;
        s.input = presetInput(preset.quality, true);
        s.audioPath = "song.ogg";
        std::vector<std::string> whole = {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y"};
        for (const auto& piece :
             {rawVideoInputArguments(s),
              {"-ss", s.audioStart, "-t", s.duration, "-i", s.audioPath, "-map", "0:v:0", "-map", "1:a:0?"},
              videoCodecArguments(s),
              audioCodecArguments(s.quality),
              {"-af", "apad", "-shortest", "-t", s.duration},
              containerArguments(s.quality),
              {s.output}})
            whole.insert(whole.end(), piece.begin(), piece.end());
        EXPECT_EQ(encoderArguments(s), whole) << preset.name;
    }
}

TEST(EncoderCommand, Presets)
{
    struct Case {
        Quality quality;
        FrameFormat input;
        const char* codec;
        const char* pixels;
        const char* audio;
        const char* container;
    };
    const Case cases[] = {
        {Quality::draft, FrameFormat::yuv420p, "libx264", "yuv420p", "aac", "mp4"},
        {Quality::upload, FrameFormat::yuv420p, "libx264", "yuv420p", "aac", "mp4"},
        {Quality::master, FrameFormat::rgba, "ffv1", "bgr0", "flac", "matroska"},
    };
    for (const Case& c : cases) {
        const char* name = qualityPreset(c.quality).name;
        Quality parsed = Quality::draft;
        ASSERT_TRUE(parseQuality(name, parsed));
        EXPECT_EQ(parsed, c.quality);
        EncoderSettings s;
        s.width = 3840;
        s.height = 2160;
        s.quality = c.quality;
        s.input = presetInput(c.quality, true);
        EXPECT_EQ(s.input, c.input) << name;
        const std::vector<std::string> video = videoCodecArguments(s);
        EXPECT_EQ(valueOf(video, "-c:v"), c.codec) << name;
        EXPECT_EQ(valueOf(video, "-pix_fmt"), c.pixels) << name;
        // Converted frames are not converted again.
        EXPECT_FALSE(has(video, "-vf")) << name;
        EXPECT_EQ(valueOf(audioCodecArguments(c.quality), "-c:a"), c.audio) << name;
        EXPECT_EQ(valueOf(containerArguments(c.quality), "-f"), c.container) << name;
    }
    Quality unchanged = Quality::master;
    EXPECT_FALSE(parseQuality("Upload", unchanged));
    EXPECT_FALSE(parseQuality("", unchanged));
    EXPECT_EQ(unchanged, Quality::master);
    // Upload's rate: 0.15 bits a pixel, at least 8 Mb/s.
    EXPECT_EQ(uploadBitRate(3840, 2160, 60), 74649600);
    EXPECT_EQ(uploadBitRate(1920, 1080, 60), 18662400);
    EXPECT_EQ(uploadBitRate(320, 180, 30), 8000000);
    // Planes in rows wider than the video: the extra columns are cut off.
    EncoderSettings wide;
    wide.width = 1366;
    wide.height = 768;
    wide.input = FrameFormat::yuv420p;
    wide.planeWidth = 1368;
    EXPECT_EQ(valueOf(rawVideoInputArguments(wide), "-s"), "1368x768");
    EXPECT_EQ(valueOf(videoCodecArguments(wide), "-vf"), "crop=1366:768:0:0");
    // A rate of one frame a second still has a group of pictures.
    EncoderSettings slow;
    slow.fps = 1;
    EXPECT_EQ(valueOf(videoCodecArguments(slow), "-g"), "1");
}
