#pragma once
// Which frames an offline render writes: the frames of the 1000/fps ms grid
// (counted from demo time 0) whose times lie in [from, to). Frames before the
// first one are still played, so every written frame shows what playback on
// the same grid shows at its time.

#include <cstdint>
#include <string>

namespace democore {

class RenderPlan {
public:
    // fps >= 1, 0 <= fromMs < toMs (checked by the command line).
    RenderPlan(int fps, int fromMs, int toMs);

    int getFps() const { return fps; }
    // Grid index of the first written frame, and how many are written.
    std::int64_t getFirstFrame() const { return firstFrame; }
    std::int64_t getFrameCount() const { return frameCount; }

    // Demo time of a grid frame, in whole ms rounded down (the virtual clock's reading).
    std::int64_t frameTimeMs(std::int64_t frame) const;

    // Exact start and length of the written span, in seconds, as text for the
    // encoder ("12.016667"): the music is cut to exactly the frames written.
    std::string startSecondsText() const;
    std::string durationSecondsText() const;
    double durationSeconds() const { return static_cast<double>(frameCount) / fps; }

private:
    int fps;
    std::int64_t firstFrame;
    std::int64_t frameCount;
};

// Seconds with six decimals, from a whole count of frames at a rate.
std::string framesToSecondsText(std::int64_t frames, int fps);

}  // namespace democore
