// Builds the encoder's argument vector for offline rendering.

#include "core/EncoderCommand.h"

namespace democore {

std::vector<std::string> encoderArguments(const EncoderSettings& s)
{
    const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
    // Standard input carries the frames, so ffmpeg must not read keys from it.
    std::vector<std::string> args = {s.program,  "-hide_banner",
                                     "-nostdin", "-loglevel",
                                     "error",    "-y",
                                     "-f",       "rawvideo",
                                     "-pix_fmt", "rgba",
                                     "-s",       size,
                                     "-r",       std::to_string(s.fps),
                                     "-i",       "-"};
    const bool audio = !s.audioPath.empty();
    if (audio)
        args.insert(args.end(), {"-ss", s.audioStart, "-t", s.duration, "-i", s.audioPath});
    args.insert(args.end(), {"-map", "0:v:0"});
    if (audio)
        // "?": a music file without an audio stream leaves the video silent.
        args.insert(args.end(), {"-map", "1:a:0?"});
    if (s.width % 2 != 0 || s.height % 2 != 0)
        // yuv420p needs even sizes: one black column or row is added.
        args.insert(args.end(), {"-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2"});
    args.insert(args.end(), {"-c:v", "libx264", "-preset", "veryfast", "-crf", "18", "-pix_fmt", "yuv420p"});
    if (audio)
        // Silence pads music that ends early; the video's end ends the file,
        // also when the render is stopped part-way.
        args.insert(args.end(), {"-c:a", "aac", "-b:a", "192k", "-af", "apad", "-shortest"});
    args.insert(args.end(), {"-t", s.duration, "-movflags", "+faststart", s.output});
    return args;
}

}  // namespace democore
