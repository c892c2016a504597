#pragma once
// A clock that moves only when told to: a fixed 1000/60 ms per frame, kept
// exact (no rounding drift), or straight to a given time. Frame capture runs
// the production on it so a frame at time T always shows the same state.

#include <cstdint>

#include "core/ClockSource.h"

namespace democore {

class VirtualClock : public ClockSource {
public:
    // Whole milliseconds elapsed, rounded down.
    std::uint32_t now() override;

    // One 60 Hz frame: the next multiple of 1000/60 ms, or `limitMs` when that
    // comes first (a requested capture time between two frames).
    void advanceFrame(std::int64_t limitMs = -1);

    // Moves straight to a time (never backwards).
    void advanceTo(std::int64_t ms);

    std::int64_t frameCount() const { return frames; }

private:
    // Time in sixtieths of a millisecond: one frame is exactly 1000 units.
    std::int64_t units = 0;
    std::int64_t frames = 0;
};

}  // namespace democore
