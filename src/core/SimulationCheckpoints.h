#pragma once
// Remembered moments of the demo's simulation that a restart resumes from
// instead of time 0. One is taken a step before a timeline entry's first
// step and every two seconds, and holds what the scenes share (the random generator, the beats'
// running state) and a copy of every scene stepped both before and after it.
// A scene stepped only after it is, at that moment, exactly as init leaves
// it, so resuming there after a restart (every scene built anew and
// initialised) gives the state simulating from 0 gives, up to the horizon:
// the first step of a scene that was stepped before the moment and could not
// be copied.

#include <climits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "scenes/Scene.h"
#include "sync/Beat.h"
#include "sync/TimelineEntry.h"

namespace democore {

class SimulationCheckpoints {
public:
    using Timeline = std::vector<std::unique_ptr<TimelineEntry>>;
    using Scenes = std::map<std::string, std::unique_ptr<Scene>>;

    struct Checkpoint {
        // The last update step taken.
        int time = 0;
        // Steps at or after this one may not be taken from here.
        int horizon = INT_MAX;
        std::mt19937 random;
        std::vector<Beat> beats;
        // Copies of the scenes stepped before and after the moment, by name.
        Scenes scenes;
    };

    // Whether the step just taken at `time` is a moment worth remembering:
    // the step before some entry's first, or the last of every two seconds.
    static bool isWanted(int time, const Timeline& timeline);

    // Remembers the simulation as it stands after the step at `time` (the
    // scenes as given, the generator and the beats as they are now). Nothing
    // when that moment is known already or would have no use.
    void record(int time, const Timeline& timeline, const Scenes& scenes, std::vector<Beat> beats);

    // The latest checkpoint a simulation to `time` can resume from, or null.
    const Checkpoint* find(int time) const;

    static constexpr int kEveryMs = 2000;

    void clear() { checkpoints.clear(); }
    int size() const { return static_cast<int>(checkpoints.size()); }

private:
    // By time, ascending.
    std::vector<std::unique_ptr<Checkpoint>> checkpoints;
};

}  // namespace democore
