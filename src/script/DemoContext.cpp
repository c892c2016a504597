// Default loader hooks of a production: records the production has no use for
// are dropped.

#include "script/DemoContext.h"

// Parameters are destroyed in the caller's context (which knows the complete
// record types), so a dropped record is freed there.

namespace democore {

DemoContext::~DemoContext() = default;

void DemoContext::addTimelineEntry(const std::string&, int, int, int) {}

void DemoContext::setEndTime(int) {}

void DemoContext::addPoem(const poemdisk::PoemRecord&) {}

void DemoContext::addSongInfo(std::unique_ptr<poemdisk::SongInfo>) {}

}  // namespace democore
