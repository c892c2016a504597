#pragma once
// Something the audio device plays: the demo's song, or a jukebox that
// switches between songs. Sound's device callback asks the current source for
// each buffer.

namespace democore {

class AudioSource {
public:
    virtual ~AudioSource() = default;

    // Fills `frames` interleaved stereo float frames at the device's rate.
    // Runs on the audio thread with the device lock held: no blocking, no
    // allocation. `deviceTime` is the performance-counter time (seconds) at
    // which the callback started.
    virtual void render(float* out, int frames, double deviceTime) = 0;
};

}  // namespace democore
