// The tasks that run between frames, shared by every system's frame loop.

#include "platform/MainLoop.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace democore {

namespace {

struct Task {
    int id;
    std::function<bool()> step;
};

std::vector<Task>& tasks()
{
    static std::vector<Task> list;
    return list;
}

int lastId = 0;

}  // namespace

int addBetweenFramesTask(std::function<bool()> step)
{
    tasks().push_back({++lastId, std::move(step)});
    return lastId;
}

void removeBetweenFramesTask(int id)
{
    std::vector<Task>& list = tasks();
    list.erase(std::remove_if(list.begin(), list.end(), [id](const Task& task) { return task.id == id; }), list.end());
}

void runBetweenFramesTasks(double milliseconds)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double, std::milli>(milliseconds));
    std::vector<Task>& list = tasks();
    // By id, as a step may add or remove tasks.
    for (std::size_t turn = 0; !list.empty() && Clock::now() < end; ++turn) {
        const int id = list[turn % list.size()].id;
        const std::function<bool()> step = list[turn % list.size()].step;
        if (!step())
            removeBetweenFramesTask(id);
    }
}

}  // namespace democore
