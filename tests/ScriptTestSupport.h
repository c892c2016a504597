#pragma once
// Shared by the script, parameter and sync tests: log lines captured in memory
// (without their time stamps) and a production that records what the script
// loader hands it.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "poemdisk/Poem.h"
#include "script/InertContext.h"
#include "script/SongInfo.h"

namespace scripttest {

// Captures the log while alive.
class LogCapture {
public:
    LogCapture() { democore::redirectLog(&m_stream); }
    ~LogCapture() { democore::redirectLog(nullptr); }

    // Every line with its "YYYY-MM-DD hh:mm:ss" stamp and five blanks removed.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::istringstream in(m_stream.str());
        std::string line;
        while (std::getline(in, line)) {
            result.push_back(line.size() >= 24 ? line.substr(24) : line);
        }
        return result;
    }

    // Only the lines that start with the given text.
    std::vector<std::string> linesStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> result;
        for (const std::string& line : lines()) {
            if (line.compare(0, prefix.size(), prefix) == 0) {
                result.push_back(line);
            }
        }
        return result;
    }

    std::vector<std::string> parseErrors() const { return linesStartingWith("!! parse error"); }

    void clear() { m_stream.str(std::string()); }

private:
    std::ostringstream m_stream;
};

struct TimelineRecord {
    std::string scene;
    int start, end, priority;
    bool operator==(const TimelineRecord& o) const
    {
        return scene == o.scene && start == o.start && end == o.end && priority == o.priority;
    }
};

class RecordingContext : public democore::InertContext {
public:
    explicit RecordingContext(democore::ProductionType type = democore::ProductionType::Demo) : InertContext(type) {}

    void addTimelineEntry(const std::string& scene, int start, int end, int priority) override
    {
        timeline.push_back({scene, start, end, priority});
    }
    void setEndTime(int ms) override { endTimes.push_back(ms); }
    void addPoem(const poemdisk::PoemRecord& poem) override { poems.push_back(poemdisk::Poem::fromRecord(poem)); }
    void addSongInfo(std::unique_ptr<poemdisk::SongInfo> song) override { songs.push_back(std::move(song)); }

    std::vector<TimelineRecord> timeline;
    std::vector<int> endTimes;
    std::vector<std::unique_ptr<poemdisk::Poem>> poems;
    std::vector<std::unique_ptr<poemdisk::SongInfo>> songs;
};

}  // namespace scripttest
