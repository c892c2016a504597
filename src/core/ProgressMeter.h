#pragma once
// The text of an offline render's progress: one line redrawn in place on a
// terminal (bar, frames done of total, frames per second, time left), and the
// closing summary.

#include <cstdint>
#include <string>

namespace democore {

class ProgressMeter {
public:
    explicit ProgressMeter(std::int64_t totalFrames) : total(totalFrames) {}

    // "[#####---------------]    120/1200 frames   41.7 fps   0:25 left",
    // always the same width for the same total, so redrawing it with a
    // carriage return overwrites the previous one completely.
    std::string line(std::int64_t done, double elapsedSeconds) const;

    // True when the line should be redrawn: at most four times a second, and
    // always for the last frame.
    bool due(std::int64_t done, double elapsedSeconds);

private:
    std::int64_t total;
    double lastShown = -1.0;
};

// "m:ss", or "h:mm:ss" from an hour on; "-:--" for a negative value.
std::string formatDuration(double seconds);

}  // namespace democore
