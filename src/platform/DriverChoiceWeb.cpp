// SDL's drivers in a browser: SDL has one of each there (the canvas's WebGL
// for video, the page's audio context for sound), so SDL chooses.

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

}  // namespace democore
