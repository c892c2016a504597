// Progress text of offline rendering.

#include "core/ProgressMeter.h"

#include <cstdio>

namespace democore {

namespace {
constexpr int barWidth = 20;
constexpr double redrawInterval = 0.25;
}  // namespace

std::string formatDuration(double seconds)
{
    // NaN is the one value unequal to itself; it must leave here, as casting it to an integer is
    // undefined.
    if (seconds < 0.0 || seconds != seconds)
        return "-:--";
    // Rounded before the split, so 59.6 becomes 1:00 and never 0:60.
    const long long whole = static_cast<long long>(seconds + 0.5);
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

std::string ProgressMeter::line(std::int64_t done, double elapsedSeconds) const
{
    // An empty span counts as complete and avoids the division by zero. 300 of 1200 frames fill 5
    // of the 20 cells.
    const double fraction = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
    const int filled = static_cast<int>(fraction * barWidth);
    std::string bar = "[" + std::string(filled, '#') + std::string(barWidth - filled, '-') + "]";

    // The average since the start: 300 frames in 6 s give 50 fps, so the remaining 900 show 0:18.
    const double rate = elapsedSeconds > 0.0 ? static_cast<double>(done) / elapsedSeconds : 0.0;
    const std::string left = rate > 0.0 ? formatDuration(static_cast<double>(total - done) / rate) : "-:--";
    const int digits = static_cast<int>(std::to_string(total).size());
    char text[160];
    std::snprintf(text, sizeof text, "%s %*lld/%lld frames %6.1f fps %8s left", bar.c_str(), digits,
                  static_cast<long long>(done), static_cast<long long>(total), rate, left.c_str());
    return text;
}

bool ProgressMeter::due(std::int64_t done, double elapsedSeconds)
{
    // lastShown is negative until the first redraw, so the first call passes at once.
    if (done < total && lastShown >= 0.0 && elapsedSeconds - lastShown < redrawInterval)
        return false;
    lastShown = elapsedSeconds;
    return true;
}

}  // namespace democore
