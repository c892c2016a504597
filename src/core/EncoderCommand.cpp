// The encoder settings of offline rendering: the quality presets and the
// ffmpeg argument vector built from them, piece by piece.

#include "core/EncoderCommand.h"

#include <algorithm>
#include <utility>

namespace democore {

namespace {

using Args = std::vector<std::string>;

void append(Args& args, const Args& more)
{
    args.insert(args.end(), more.begin(), more.end());
}

// Players and video sites assume BT.709 for HD video; the conversion and the
// tags say the same, so a decode that honours the tags shows the colours
// drawn.
const Args h264ColourTags = {"-colorspace", "bt709", "-color_primaries", "bt709",
                             "-color_trc",  "bt709", "-color_range",     "tv"};
// The master keeps the drawn RGB values: no matrix, full range.
const Args rgbColourTags = {"-colorspace", "rgb",   "-color_primaries", "bt709",
                            "-color_trc",  "bt709", "-color_range",     "pc"};

// RGBA frames to 4:2:0 with the BT.709 matrix, limited range, rounding
// accurately; odd sizes gain one black column or row first.
std::string conversionFilter(const EncoderSettings& s)
{
    std::string filter;
    if (s.width % 2 != 0 || s.height % 2 != 0)
        filter = "pad=ceil(iw/2)*2:ceil(ih/2)*2,";
    return filter + "scale=out_color_matrix=bt709:out_range=tv:flags=accurate_rnd,format=yuv420p";
}

// A closed group of pictures of half a second, whatever the scenes do: every
// piece of a render split at those boundaries starts with an IDR frame of its
// own and joins the next without re-encoding.
Args halfSecondGop(int fps)
{
    const std::string frames = std::to_string(groupOfPicturesFrames(Quality::upload, fps));
    return {"-g", frames, "-keyint_min", frames, "-sc_threshold", "0", "-flags", "+cgop", "-x264-params", "open-gop=0"};
}

Args h264Arguments(const EncoderSettings& s)
{
    Args args;
    if (s.input == FrameFormat::rgba)
        append(args, {"-vf", conversionFilter(s)});
    else if (s.planeWidth > s.width)
        // Cutting columns off planes moves no pixel: nothing is converted.
        append(args, {"-vf", "crop=" + std::to_string(s.width) + ":" + std::to_string(s.height) + ":0:0"});
    append(args, {"-c:v", "libx264", "-profile:v", "high", "-pix_fmt", "yuv420p"});
    if (s.quality == Quality::draft) {
        // ultrafast measured no faster at 1080p and wrote files three times
        // the size (no CABAC, no B-frames).
        append(args, {"-preset", "superfast", "-crf", "26"});
    } else {
        const std::string rate = std::to_string(uploadBitRate(s.width, s.height, s.fps));
        append(args, {"-preset", "veryfast", "-b:v", rate});
    }
    append(args, halfSecondGop(s.fps));
    append(args, h264ColourTags);
    return args;
}

Args masterArguments()
{
    // FFV1 version 3 in slices with checksums: lossless RGB, every frame a
    // key frame, encoded on several threads.
    Args args = {"-c:v", "ffv1", "-level", "3", "-slices", "24", "-slicecrc", "1", "-g", "1", "-pix_fmt", "bgr0"};
    append(args, rgbColourTags);
    return args;
}

}  // namespace

const std::vector<QualityPreset>& qualityPresets()
{
    static const std::vector<QualityPreset> presets = {
        {Quality::draft, "draft", "a quick look, fast and small",
         "H.264 4:2:0 BT.709, x264 superfast CRF 26, AAC 128 kb/s, MP4", "mp4"},
        {Quality::upload, "upload", "video sites, the default",
         "H.264 High 4:2:0 BT.709, x264 veryfast at 0.15 bits a pixel and at least 8 Mb/s (1080p60: 18.7 Mb/s, "
         "2160p60: 74.6 Mb/s), AAC-LC 320 kb/s 48 kHz stereo, MP4 with fast start",
         "mp4"},
        {Quality::master, "master", "editing, lossless",
         "FFV1 RGB, every frame a key frame, FLAC, Matroska: name the file .mkv", "mkv"},
    };
    return presets;
}

const QualityPreset& qualityPreset(Quality quality)
{
    const std::vector<QualityPreset>& presets = qualityPresets();
    return *std::find_if(presets.begin(), presets.end(),
                         [&](const QualityPreset& preset) { return preset.quality == quality; });
}

bool parseQuality(const std::string& name, Quality& quality)
{
    for (const QualityPreset& preset : qualityPresets())
        if (name == preset.name) {
            quality = preset.quality;
            return true;
        }
    return false;
}

bool parsePlaneConversion(const std::string& name, PlaneConversion& conversion)
{
    static const std::pair<const char*, PlaneConversion> names[] = {{"auto", PlaneConversion::automatic},
                                                                    {"gpu", PlaneConversion::graphicsCard},
                                                                    {"cpu", PlaneConversion::processor}};
    for (const auto& [text, value] : names)
        if (name == text) {
            conversion = value;
            return true;
        }
    return false;
}

int groupOfPicturesFrames(Quality quality, int fps)
{
    return quality == Quality::master ? 1 : std::max(1, fps / 2);
}

long long uploadBitRate(int width, int height, int fps)
{
    // 0.15 bits a pixel is above what the large video sites recommend for
    // uploads at 720p to 2160p, 24 to 60 frames a second; small sizes get a
    // floor.
    const long long pixelRate = static_cast<long long>(width) * height * fps;
    return std::max(8000000LL, pixelRate * 15 / 100);
}

FrameFormat presetInput(Quality quality, bool convertedFrames)
{
    return quality != Quality::master && convertedFrames ? FrameFormat::yuv420p : FrameFormat::rgba;
}

std::vector<std::string> rawVideoInputArguments(const EncoderSettings& s)
{
    const bool planar = s.input == FrameFormat::yuv420p;
    const int width = planar && s.planeWidth > s.width ? s.planeWidth : s.width;
    const std::string size = std::to_string(width) + "x" + std::to_string(s.height);
    Args args = {"-f", "rawvideo", "-pix_fmt", planar ? "yuv420p" : "rgba", "-s", size, "-r", std::to_string(s.fps)};
    if (planar)
        // The planes arrive converted: say how, so nothing converts them again.
        append(args, {"-colorspace", "bt709", "-color_range", "tv"});
    append(args, {"-i", "-"});
    return args;
}

std::vector<std::string> videoCodecArguments(const EncoderSettings& s)
{
    return s.quality == Quality::master ? masterArguments() : h264Arguments(s);
}

std::vector<std::string> audioCodecArguments(Quality quality)
{
    switch (quality) {
    case Quality::draft:
        return {"-c:a", "aac", "-b:a", "128k", "-ar", "48000", "-ac", "2"};
    case Quality::upload:
        return {"-c:a", "aac", "-profile:a", "aac_low", "-b:a", "320k", "-ar", "48000", "-ac", "2"};
    case Quality::master:
        return {"-c:a", "flac", "-ac", "2"};
    }
    return {};
}

std::vector<std::string> containerArguments(Quality quality)
{
    if (quality == Quality::master)
        return {"-f", "matroska"};
    return {"-f", "mp4", "-movflags", "+faststart"};
}

std::vector<std::string> encoderArguments(const EncoderSettings& s)
{
    // Standard input carries the frames, so ffmpeg must not read keys from it.
    Args args = {s.program, "-hide_banner", "-nostdin", "-loglevel", "error", "-y"};
    append(args, rawVideoInputArguments(s));
    const bool audio = !s.audioPath.empty();
    if (audio)
        append(args, {"-ss", s.audioStart, "-t", s.duration, "-i", s.audioPath});
    append(args, {"-map", "0:v:0"});
    if (audio)
        // "?": a music file without an audio stream leaves the video silent.
        append(args, {"-map", "1:a:0?"});
    append(args, videoCodecArguments(s));
    if (audio) {
        append(args, audioCodecArguments(s.quality));
        // Silence pads music that ends early; the video's end ends the file,
        // also when the render is stopped part-way.
        append(args, {"-af", "apad", "-shortest"});
    }
    append(args, {"-t", s.duration});
    append(args, containerArguments(s.quality));
    args.push_back(s.output);
    return args;
}

}  // namespace democore
