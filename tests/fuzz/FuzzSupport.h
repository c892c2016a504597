#pragma once
// Shared by the fuzz targets: an input size cap, a log kept in memory (the
// parsers log every problem; writing that to log.txt would slow the fuzzer to
// a crawl) and a production that keeps what the script loader hands it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "poemdisk/Poem.h"
#include "script/InertContext.h"
#include "script/SongInfo.h"

namespace vellafuzz {

// Text formats are capped so the fuzzer spends its time on structure, not on
// length: every file the production ships is far below this.
constexpr size_t kMaxTextInput = 64 * 1024;

// Routes the log into memory for the whole run and empties it per input.
inline void resetLog()
{
    static std::ostringstream sink;
    static bool redirected = false;
    if (!redirected) {
        democore::redirectLog(&sink);
        redirected = true;
    }
    sink.str(std::string());
    sink.clear();
}

inline std::string asText(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The lines of a text as the file reader gives them: split at line feeds, a
// carriage return before one dropped, the last line kept when not empty.
inline std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// A production of either type that keeps the records the loader hands it.
class FuzzContext : public democore::InertContext {
public:
    explicit FuzzContext(democore::ProductionType type) : InertContext(type) {}

    void addTimelineEntry(const std::string&, int, int, int) override { ++timelineEntries; }
    void setEndTime(int ms) override { endTime = ms; }
    void addPoem(const poemdisk::PoemRecord& poem) override { poems.push_back(poemdisk::Poem::fromRecord(poem)); }
    void addSongInfo(std::unique_ptr<poemdisk::SongInfo> song) override { songs.push_back(std::move(song)); }

    int timelineEntries = 0;
    int endTime = 0;
    std::vector<std::unique_ptr<poemdisk::Poem>> poems;
    std::vector<std::unique_ptr<poemdisk::SongInfo>> songs;
};

}  // namespace vellafuzz
