#pragma once
// What the developer GUI reads of a production's timeline: its end time, its
// entries in start order and the loop span set in developer mode.

#include <vector>

namespace democore {

class TimelineEntry;

class TimelineView {
public:
    virtual ~TimelineView() = default;
    virtual int getEndTime() const = 0;
    virtual std::vector<TimelineEntry*> getEntriesByStart() const = 0;
    virtual bool hasLoop() const = 0;
    virtual int getLoopStart() const = 0;
    virtual int getLoopEnd() const = 0;
};

}  // namespace democore
