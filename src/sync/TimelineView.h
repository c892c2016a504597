#pragma once
// What the developer GUI reads of a production's timeline: its end time and
// its entries in start order.

#include <vector>

namespace democore {

class TimelineEntry;

class TimelineView {
public:
    virtual ~TimelineView() = default;
    virtual int getEndTime() const = 0;
    virtual std::vector<TimelineEntry*> getEntriesByStart() const = 0;
};

}  // namespace democore
