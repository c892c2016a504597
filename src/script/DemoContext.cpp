// Default loader hooks of a production: records the production has no use for
// are dropped.

#include "script/DemoContext.h"

// A dropped record is freed here: where a unique_ptr passes in a register
// (the web build's library), the callee destroys its parameters.
#include "script/SongInfo.h"

namespace democore {

DemoContext::~DemoContext() = default;

void DemoContext::addTimelineEntry(const std::string&, int, int, int) {}

void DemoContext::setEndTime(int) {}

void DemoContext::addPoem(const poemdisk::PoemRecord&) {}

void DemoContext::addSongInfo(std::unique_ptr<poemdisk::SongInfo>) {}

}  // namespace democore
