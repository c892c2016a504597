// Timeline entries: activity interval and progress of a scene on the timeline.

#include "sync/TimelineEntry.h"

namespace democore {

TimelineEntry::TimelineEntry(const std::string& name, int startMs, int endMs, int drawPriority)
    : start(startMs), end(endMs), priority(drawPriority), sceneName(name)
{}

float TimelineEntry::progressAt(int time) const
{
    if (time <= start || end <= start)
        return 0.0f;
    return static_cast<float>(time - start) / static_cast<float>(end - start);
}

}  // namespace democore
