#pragma once
// Where the demo timer reads its millisecond tick: the platform's tick counter
// during playback, a virtual per-frame clock for frame capture, or a fake in
// tests. Differences between ticks are taken in 32-bit unsigned arithmetic, so
// the counter may wrap.

#include <cstdint>

namespace democore {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual std::uint32_t now() = 0;
};

}  // namespace democore
