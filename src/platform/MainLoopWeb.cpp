// The frame loop in a browser: one frame per animation frame of the page,
// then back to the browser; after the last one the program exits with
// finish()'s status.

#include "platform/MainLoop.h"

#include <emscripten.h>

#include <algorithm>
#include <utility>

namespace democore {

namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<int()> finish;
};

Loop* running = nullptr;

void runOneFrame()
{
    const double started = emscripten_get_now();
    if (running->frame()) {
        // A slow frame gives the tasks more time, so that decoding the song
        // keeps ahead of playing it at any frame rate.
        runBetweenFramesTasks(std::max(kBetweenFramesMilliseconds, (emscripten_get_now() - started) / 8.0));
        return;
    }
    emscripten_cancel_main_loop();
    const int status = running->finish();
    delete running;
    running = nullptr;
    emscripten_force_exit(status);
}

}  // namespace

int runMainLoop(std::function<bool()> frame, std::function<int()> finish)
{
    running = new Loop{std::move(frame), std::move(finish)};
    // 0 frames per second: at the browser's own pace (requestAnimationFrame).
    // The call unwinds the caller's stack without returning, so everything
    // the loop uses must live on the heap.
    emscripten_set_main_loop(runOneFrame, 0, 1);
    return 0;
}

}  // namespace democore
