// SDL's drivers in a browser: SDL has one of each there (the canvas's WebGL
// for video, the page's audio context for sound), so SDL chooses; the
// context is WebGL 2, and the audio callback shares the page's one thread.

#include "platform/DriverChoice.h"

namespace democore {

std::string soundDriverHint()
{
    return "";
}

std::string videoDriverHint()
{
    return "";
}

GLContextRequest glContextRequest()
{
    return {true, 3, 0};
}

bool audioCallbackHasOwnThread()
{
    return false;
}

int audioCallbackJitterBuffers()
{
    return 4;
}

}  // namespace democore
