#pragma once
// One line of the timeline: a named scene active from start (inclusive) to
// end (exclusive), drawn in ascending priority.

#include <string>

namespace democore {

class Scene;

class TimelineEntry {
public:
    TimelineEntry(const std::string& sceneName, int start, int end, int priority);

    // start <= time < end.
    bool isActiveAt(int time) const { return start <= time && time < end; }

    // Fraction of the entry elapsed at a time: 0 at or before the start.
    float progressAt(int time) const;

    // The registry's scene, bound by the demo's initScenes; null while unbound
    // or when no scene of the name is registered.
    Scene* scene = nullptr;
    int start;
    int end;
    int priority;
    std::string sceneName;
    // A missing scene is reported once per entry, not on every re-binding.
    bool missingSceneReported = false;
};

}  // namespace democore
