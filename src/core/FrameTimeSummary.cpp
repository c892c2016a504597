// Frame-time summary: per-entry histograms of the frame times of a real-time
// run, and the closing log lines with each entry's median and 95th percentile.

#include "core/FrameTimeSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/Log.h"

namespace democore {

void FrameTimeSummary::addEntry(const std::string& name, int start, int end)
{
    Entry entry;
    entry.name = name;
    entry.start = start;
    entry.end = end;
    // All bins are allocated here, which lets record() count without allocating. Entries must be
    // added before the frames they should count.
    entry.bins.assign(kBinCount, 0);
    entries.push_back(std::move(entry));
}

void FrameTimeSummary::record(int demoTime, double frameMs)
{
    // The total counts each frame once, even when no entry plays. Overlapping entries each count
    // it below, so their frame counts can add up to more than this.
    ++frames;
    const double clamped = std::clamp(frameMs, 0.0, kRangeMs);
    // A frame of 20.04 ms goes to bin 200, which covers 20.0 to 20.1 ms. Times of 1000 ms and
    // above are clamped into the last bin, index 10000.
    const int bin = std::min(kBinCount - 1, static_cast<int>(clamped / kBinMs));
    for (Entry& entry : entries) {
        if (demoTime >= entry.start && demoTime < entry.end) {
            ++entry.frames;
            ++entry.bins[static_cast<size_t>(bin)];
        }
    }
}

void FrameTimeSummary::frameDrawn(int demoTime)
{
    const auto now = std::chrono::steady_clock::now();
    // The first call has no earlier frame to measure from, so N calls record N - 1 frames. The
    // interval is booked under the demo time of the frame that ends it.
    if (clockStarted)
        record(demoTime, std::chrono::duration<double, std::milli>(now - lastFrame).count());
    clockStarted = true;
    lastFrame = now;
}

double FrameTimeSummary::percentile(const Entry& entry, double share, bool& beyond)
{
    // Nearest rank, counted from 1: for 10 frames the median is the 5th shortest, and the 95th
    // percentile is ceil(9.5), the 10th.
    const int rank = std::max(1, static_cast<int>(std::ceil(share * entry.frames)));
    int seen = 0;
    for (int bin = 0; bin < kBinCount; ++bin) {
        seen += entry.bins[static_cast<size_t>(bin)];
        if (seen >= rank) {
            if (bin == kBinCount - 1) {
                // The flag is only ever set, never cleared, so one variable can gather the result
                // of both percentile calls.
                beyond = true;
                return kRangeMs;
            }
            // Bin 200 yields 200.5 * 0.1 = 20.05 ms, at most half a bin from the true time.
            return (bin + 0.5) * kBinMs;
        }
    }
    // Reached only by an entry without frames, where the rank is still 1 but no bin ever counts up
    // to it.
    return 0.0;
}

FrameTimeSummary::EntryStatistics FrameTimeSummary::entryStatistics(size_t index) const
{
    // at() throws std::out_of_range for an index past the last entry.
    const Entry& entry = entries.at(index);
    EntryStatistics statistics;
    statistics.name = entry.name;
    statistics.start = entry.start;
    statistics.end = entry.end;
    statistics.frames = entry.frames;
    if (entry.frames > 0) {
        statistics.medianMs = percentile(entry, 0.5, statistics.beyondRange);
        statistics.p95Ms = percentile(entry, 0.95, statistics.beyondRange);
    }
    return statistics;
}

std::vector<std::string> FrameTimeSummary::report() const
{
    std::vector<std::string> lines;
    lines.push_back("frame times: " + std::to_string(frames) + " frames drawn");
    for (size_t i = 0; i < entries.size(); ++i) {
        const EntryStatistics s = entryStatistics(i);
        char text[256];
        if (s.frames == 0) {
            std::snprintf(text, sizeof text, "  %s %d-%d ms: no frames", s.name.c_str(), s.start, s.end);
        } else {
            // beyondRange covers both figures, so each is also compared with the limit. A median
            // of 20.05 ms stays plain while a 95th percentile of 1000 ms gets "or more".
            const char* more = s.beyondRange ? " or more" : "";
            // snprintf cuts the line at 255 characters, so a very long entry name costs the
            // figures at its end but does not overrun the buffer.
            std::snprintf(text, sizeof text, "  %s %d-%d ms: %d frames, median %.1f ms%s, 95th percentile %.1f ms%s",
                          s.name.c_str(), s.start, s.end, s.frames, s.medianMs, s.medianMs >= kRangeMs ? more : "",
                          s.p95Ms, s.p95Ms >= kRangeMs ? more : "");
        }
        lines.push_back(text);
    }
    return lines;
}

void FrameTimeSummary::writeToLog() const
{
    for (const std::string& line : report())
        logLine(line);
}

}  // namespace democore
