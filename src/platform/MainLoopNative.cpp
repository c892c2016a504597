// The frame loop of a native program: frames one after another until the
// last, inside the call, with the between-frames tasks after each.

#include "platform/MainLoop.h"

namespace democore {

int runMainLoop(std::function<bool()> frame, std::function<int()> finish)
{
    while (frame())
        runBetweenFramesTasks(kBetweenFramesMilliseconds);
    return finish();
}

}  // namespace democore
