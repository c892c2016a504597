// Checkpoints of the simulation: which moments are worth keeping, what each
// keeps, and which one a simulation to a given time resumes from.

#include "core/SimulationCheckpoints.h"

#include <algorithm>

#include "math/Random.h"
#include "sync/StepGrid.h"

namespace democore {

namespace {

constexpr int kStep = StepGrid::kStepMs;

// The first and last update step an entry takes (first > last: none).
int firstStep(const TimelineEntry& entry)
{
    const int start = std::max(entry.start, kStep);
    return (start + kStep - 1) / kStep * kStep;
}

int lastStep(const TimelineEntry& entry)
{
    return (entry.end - 1) / kStep * kStep;
}

bool takesSteps(const TimelineEntry& entry)
{
    return entry.end > 0 && firstStep(entry) <= lastStep(entry);
}

// Whether any entry of the scene took a step at or before `time`.
bool steppedBy(const std::string& scene, int time, const SimulationCheckpoints::Timeline& timeline)
{
    for (const auto& entry : timeline)
        if (entry->sceneName == scene && takesSteps(*entry) && firstStep(*entry) <= time)
            return true;
    return false;
}

}  // namespace

bool SimulationCheckpoints::isWanted(int time, const Timeline& timeline)
{
    if ((time + kStep) % kEveryMs == 0)
        return true;
    for (const auto& entry : timeline)
        if (takesSteps(*entry) && firstStep(*entry) == time + kStep)
            return true;
    return false;
}

void SimulationCheckpoints::record(int time, const Timeline& timeline, const Scenes& scenes, std::vector<Beat> beats)
{
    const auto later = std::lower_bound(checkpoints.begin(), checkpoints.end(), time,
                                        [](const std::unique_ptr<Checkpoint>& c, int t) { return c->time < t; });
    if (later != checkpoints.end() && (*later)->time == time)
        return;
    auto checkpoint = std::make_unique<Checkpoint>();
    checkpoint->time = time;
    for (const auto& entry : timeline) {
        if (!takesSteps(*entry) || lastStep(*entry) <= time || !steppedBy(entry->sceneName, time, timeline))
            continue;
        // A scene that goes on after the moment and has a past: copied, or
        // the resumed simulation must stop before its next step.
        const std::string& name = entry->sceneName;
        if (checkpoint->scenes.count(name))
            continue;
        const auto scene = scenes.find(name);
        if (scene == scenes.end())
            continue;  // an unbound entry takes no steps
        std::unique_ptr<Scene> copy = scene->second->snapshot();
        if (copy)
            checkpoint->scenes[name] = std::move(copy);
        else
            checkpoint->horizon = std::min(checkpoint->horizon, std::max(firstStep(*entry), time + kStep));
    }
    if (checkpoint->horizon <= time + kStep)
        return;
    checkpoint->random = randomState();
    checkpoint->beats = std::move(beats);
    checkpoints.insert(later, std::move(checkpoint));
}

const SimulationCheckpoints::Checkpoint* SimulationCheckpoints::find(int time) const
{
    for (auto it = checkpoints.rbegin(); it != checkpoints.rend(); ++it)
        if ((*it)->time <= time && time < (*it)->horizon)
            return it->get();
    return nullptr;
}

}  // namespace democore
