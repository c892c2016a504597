#pragma once
// The ffmpeg command of an offline render, as an argument vector (never a
// shell line), and the encoder settings it is built from. Raw frames arrive
// on standard input; the quality preset chooses the video codec, its colour
// conversion and tags, its group of pictures, the audio codec and the
// container. The pieces are separate functions so that a video-only encode
// and a later mux of the music onto that video use exactly the same settings
// as a one-process render.

#include <string>
#include <vector>

namespace democore {

enum class Quality { draft, upload, master };

// How the frames on standard input are laid out.
enum class FrameFormat {
    // 4 bytes a pixel, top row first; ffmpeg's scaler converts them.
    rgba,
    // Planar Y'CbCr 4:2:0 already converted (BT.709, limited range): the Y
    // plane, then Cb and Cr at half size, each top row first; even sizes,
    // rows perhaps padded (EncoderSettings::planeWidth).
    yuv420p,
};

// Where the frames are converted to 4:2:0 planes when the preset takes
// them: `automatic` is the processor when the graphics driver draws on the
// processor (its shaders are slow and its threads need the cores), else the
// graphics card.
enum class PlaneConversion { automatic, graphicsCard, processor };
// "auto", "gpu" or "cpu"; false for any other name.
bool parsePlaneConversion(const std::string& name, PlaneConversion& conversion);

struct QualityPreset {
    Quality quality;
    const char* name;
    // One line each for --help and the README: what it is for, what it writes.
    const char* purpose;
    const char* settings;
    // The container's usual file name ending ("mp4", "mkv").
    const char* extension;
};

// Every preset, in the order --help lists them; upload is the default.
const std::vector<QualityPreset>& qualityPresets();
const QualityPreset& qualityPreset(Quality quality);
// False when `name` is no preset's name.
bool parseQuality(const std::string& name, Quality& quality);

struct EncoderSettings {
    std::string program = "ffmpeg";
    std::string output;
    int width = 0;
    int height = 0;
    int fps = 60;
    Quality quality = Quality::upload;
    FrameFormat input = FrameFormat::rgba;
    // Planar frames whose rows are wider than the video: their width (0:
    // the video's); the columns past the video's width are cropped.
    int planeWidth = 0;
    // The music file; empty renders a video without sound.
    std::string audioPath;
    // Where the music is cut, in seconds as text ("12.016667").
    std::string audioStart = "0.000000";
    std::string duration = "0.000000";
};

// The frame format a preset wants on standard input: planar 4:2:0 for the
// H.264 presets when the frames are converted before they are sent,
// otherwise RGBA.
FrameFormat presetInput(Quality quality, bool convertedFrames);

// Standard input as raw frames of the settings' size, rate and format.
std::vector<std::string> rawVideoInputArguments(const EncoderSettings& settings);

// Everything about the video stream of the output: the conversion (when the
// frames are RGBA), codec, rate, group of pictures (closed, half a second,
// the first frame an IDR), the colour tags. Equal settings give streams that
// join with -c copy.
std::vector<std::string> videoCodecArguments(const EncoderSettings& settings);

// The audio codec, rate and channels of the preset.
std::vector<std::string> audioCodecArguments(Quality quality);

// The container's options (fast start for MP4, Matroska for master).
std::vector<std::string> containerArguments(Quality quality);

// Frames in a group of pictures of the preset at a rate: where a render may
// be cut into pieces that join without re-encoding.
int groupOfPicturesFrames(Quality quality, int fps);

// The bit rate of the upload preset in bits per second for a size and rate.
long long uploadBitRate(int width, int height, int fps);

// A one-process render: frames and music in, the finished file out.
// argv[0] is the program; no element needs quoting.
std::vector<std::string> encoderArguments(const EncoderSettings& settings);

}  // namespace democore
