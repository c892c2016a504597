#pragma once
// The ffmpeg command of an offline render, as an argument vector (never a
// shell line): raw RGBA frames on standard input, H.264 (yuv420p) video, and
// the music cut to the same span as AAC audio.

#include <string>
#include <vector>

namespace democore {

struct EncoderSettings {
    std::string program = "ffmpeg";
    std::string output;
    int width = 0;
    int height = 0;
    int fps = 60;
    // The music file; empty renders a video without sound.
    std::string audioPath;
    // Where the music is cut, in seconds as text ("12.016667").
    std::string audioStart = "0.000000";
    std::string duration = "0.000000";
};

// argv[0] is the program; no element needs quoting.
std::vector<std::string> encoderArguments(const EncoderSettings& settings);

}  // namespace democore
