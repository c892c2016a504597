// The frame loop of a native program: frames one after another until the
// last, inside the call.

#include "platform/MainLoop.h"

namespace democore {

int runMainLoop(std::function<bool()> frame, std::function<int()> finish)
{
    while (frame()) {
    }
    return finish();
}

}  // namespace democore
