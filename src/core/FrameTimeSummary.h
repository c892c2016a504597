#pragma once
// Frame times of a real-time run, per timeline entry: every drawn frame is
// counted for each entry playing at its demo time, in a fixed histogram of
// tenth-of-a-millisecond bins, so recording allocates nothing. At the end the
// frames drawn and each entry's median and 95th-percentile frame time go to
// the log, so a developer sees which scene drops frames on their machine.

#include <chrono>
#include <string>
#include <vector>

namespace democore {

class FrameTimeSummary {
public:
    struct EntryStatistics {
        std::string name;
        int start = 0;
        int end = 0;
        int frames = 0;
        double medianMs = 0.0;
        double p95Ms = 0.0;
        bool beyondRange = false;  // a percentile lies past the histogram's last bin
    };

    // Frame times are kept to this many ms; longer frames count as this long
    // and mark the figures they reach as "or more".
    static constexpr double kRangeMs = 1000.0;
    static constexpr double kBinMs = 0.1;

    // A timeline entry playing from start (inclusive) to end (exclusive), ms.
    void addEntry(const std::string& name, int start, int end);

    // One drawn frame at the demo time that took frameMs.
    void record(int demoTime, double frameMs);
    // The wall time since the previous call recorded for the demo time; the
    // first call only starts the clock.
    void frameDrawn(int demoTime);

    int framesDrawn() const { return frames; }
    EntryStatistics entryStatistics(size_t index) const;
    size_t entryCount() const { return entries.size(); }

    // "frame times: N frames drawn" and one line per entry:
    // "  credits 0-17000 ms: 1020 frames, median 16.7 ms, 95th percentile 18.3 ms"
    std::vector<std::string> report() const;
    // The report, line by line, into the log.
    void writeToLog() const;

private:
    static constexpr int kBinCount = static_cast<int>(kRangeMs / kBinMs) + 1;

    struct Entry {
        std::string name;
        int start = 0;
        int end = 0;
        int frames = 0;
        std::vector<int> bins;
    };

    // The frame time below which the given share of an entry's frames lie
    // (nearest rank), at the middle of its bin.
    static double percentile(const Entry& entry, double share, bool& beyond);

    std::vector<Entry> entries;
    int frames = 0;
    bool clockStarted = false;
    std::chrono::steady_clock::time_point lastFrame;
};

}  // namespace democore
