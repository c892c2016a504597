// SDL's drivers on Linux. Video: X11 only; without a display SDL would
// otherwise take its offscreen driver, whose EGL context GLEW cannot use.
// Sound: without sound hardware ALSA can only fail (loudly, on stderr); a
// sound server may still forward the output elsewhere, but only one whose
// socket exists can answer: asking the others costs start-up time for
// nothing. SDL_AUDIODRIVER wins.

#include "platform/DriverChoice.h"

#include <unistd.h>

#include <cstdlib>

namespace democore {

namespace {

// The SDL drivers of the sound servers whose sockets exist, comma separated.
std::string reachableSoundServers()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string userDir =
        runtime != nullptr && *runtime != '\0' ? std::string(runtime) : "/run/user/" + std::to_string(getuid());
    std::string drivers;
    auto add = [&drivers](const char* name) { drivers += (drivers.empty() ? "" : ",") + std::string(name); };
    if (std::getenv("PIPEWIRE_REMOTE") != nullptr || access((userDir + "/pipewire-0").c_str(), F_OK) == 0) {
        add("pipewire");
    }
    if (std::getenv("PULSE_SERVER") != nullptr || access((userDir + "/pulse/native").c_str(), F_OK) == 0 ||
        access("/run/pulse/native", F_OK) == 0 || access("/var/run/pulse/native", F_OK) == 0) {
        add("pulseaudio");
    }
    return drivers;
}

}  // namespace

std::string soundDriverHint()
{
    if (std::getenv("SDL_AUDIODRIVER") != nullptr || access("/dev/snd", F_OK) == 0)
        return "";
    const std::string servers = reachableSoundServers();
    return servers.empty() ? "dummy" : servers;
}

std::string videoDriverHint()
{
    return "x11";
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
