// The small production of bench/avsync.sh: a window that flashes white for
// 100 ms on every beat (each second of demo time) while a click track plays,
// both driven by the demo clock exactly as in vella (DemoSystem: the song,
// the timer pulled to its position, the frame loop).
//
//   avsync_flash SONG DURATION_MS            demo clock and song
//   avsync_flash --direct DURATION_MS        the recording chain's reference:
//       flash and click made together on the wall clock, the click from an
//       output of its own with 6 ms buffers, no demo clock or song

#include <GL/glew.h>
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/ConfigDialog.h"
#include "render/DemoSystem.h"

using namespace democore;

namespace {

constexpr int BeatMs = 1000;
constexpr int FlashMs = 100;

void drawFlash(DemoSystem& system, bool white)
{
    const float level = white ? 1.0f : 0.0f;
    glClearColor(level, level, level, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    system.swapBuffers();
}

bool openWindow(DemoSystem& system)
{
    ConfigPreset preset;
    preset.noDialog = true;
    preset.fullscreen = 0;
    preset.width = 640;
    preset.height = 360;
    preset.samples = 0;
    ConfigDialog config;
    system.init();
    return config.runWithPreset(preset) && system.initGraphics(config);
}

int playWithDemoClock(DemoSystem& system, const std::string& song, int durationMs)
{
    if (!system.loadSong(song)) {
        std::fprintf(stderr, "avsync_flash: cannot load %s\n", song.c_str());
        return 1;
    }
    system.startSong();
    while (system.getTime() < durationMs) {
        system.update();
        system.processWindowMessage();
        drawFlash(system, system.getTime() % BeatMs < FlashMs);
    }
    system.releaseSound();
    return 0;
}

// The reference click: rendered by its own SDL output with 256-frame buffers
// (under 6 ms), started by the callback after the flash that asks for it.
std::atomic<bool> clickRequested{false};
int clickFrame = 220;  // audio thread: frames of the click played so far

void clickCallback(void*, Uint8* stream, int length)
{
    short* out = reinterpret_cast<short*>(stream);
    const int frames = length / 4;
    if (clickRequested.exchange(false)) {
        clickFrame = 0;
    }
    for (int i = 0; i < frames; ++i, ++clickFrame) {
        const short value = clickFrame < 220
                                ? static_cast<short>(0.8 * 32767 * std::sin(2.0 * M_PI * 1000.0 * clickFrame / 44100.0))
                                : 0;
        out[2 * i] = value;
        out[2 * i + 1] = value;
    }
}

SDL_AudioDeviceID openClickOutput()
{
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "pulseaudio");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return 0;
    }
    SDL_AudioSpec wanted;
    SDL_zero(wanted);
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 256;
    wanted.callback = clickCallback;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device != 0) {
        SDL_PauseAudioDevice(device, 0);
    }
    return device;
}

// Flash and click on the wall clock; the window is drawn only when the
// flash changes, so the X server stays idle between.
int playDirect(DemoSystem& system, int durationMs)
{
    const SDL_AudioDeviceID device = openClickOutput();
    if (device == 0) {
        std::fprintf(stderr, "avsync_flash: no audio output: %s\n", SDL_GetError());
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    int shown = -1;
    int beat = 0;
    for (;;) {
        const int now = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
        if (now >= durationMs) {
            break;
        }
        const int white = now % BeatMs < FlashMs ? 1 : 0;
        if (white != shown) {
            drawFlash(system, white != 0);
            shown = white;
        }
        if (now >= beat * BeatMs) {
            clickRequested = true;
            ++beat;
        }
        system.processWindowMessage();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    SDL_CloseAudioDevice(device);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: avsync_flash SONG DURATION_MS | avsync_flash --direct DURATION_MS\n");
        return 2;
    }
    DemoSystem& system = getDemoSystem();
    if (!openWindow(system)) {
        std::fprintf(stderr, "avsync_flash: no window\n");
        return 1;
    }
    const std::string first = argv[1];
    const int duration = std::atoi(argv[2]);
    const int status = first == "--direct" ? playDirect(system, duration) : playWithDemoClock(system, first, duration);
    system.killWindow();
    return status;
}
