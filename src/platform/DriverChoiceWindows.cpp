// SDL's drivers on Windows: SDL's own choices are the right ones there (the
// one video driver; WASAPI, then DirectSound, then the multimedia waveout
// for sound), and Windows always has an audio service to ask.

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
    return {};
}

bool audioCallbackHasOwnThread()
{
    return true;
}

int audioCallbackJitterBuffers()
{
    return 1;
}

}  // namespace democore
