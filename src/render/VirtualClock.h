#pragma once
// A clock that moves only when told to: a fixed 1000/fps ms per frame, kept
// exact (no rounding drift), or straight to a given time. Frame capture and
// offline rendering run the production on it, so a frame at time T always
// shows the same state.

#include <cstdint>

#include "base/ClockSource.h"

namespace democore {

class VirtualClock : public ClockSource {
public:
    // Whole milliseconds elapsed, rounded down.
    std::uint32_t now() override;

    // Frames per second of the grid (default 60; values below 1 count as 1).
    // Set before the first frame: the present time is kept, rounded down to
    // a whole millisecond.
    void setFramesPerSecond(int fps);
    int getFramesPerSecond() const { return rate; }

    // One frame: the next point of the 1000/fps ms grid, or `limitMs` when
    // that comes first (a requested capture time between two frames).
    void advanceFrame(std::int64_t limitMs = -1);

    // Moves straight to a time (never backwards).
    void advanceTo(std::int64_t ms);
    // Moves straight to an earlier time (a seek back); counts as one frame.
    void moveBackTo(std::int64_t ms);
    // Moves straight to a frame of the grid, counted from time 0 (never
    // backwards); counts as one frame.
    void advanceToFrame(std::int64_t frame);

    std::int64_t frameCount() const { return frames; }

private:
    // Time in 1/fps ms: one frame is exactly 1000 units.
    std::int64_t units = 0;
    std::int64_t frames = 0;
    int rate = 60;
};

}  // namespace democore
