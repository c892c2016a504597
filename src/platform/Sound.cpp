// The audio output: one SDL device (44.1 kHz, stereo float, 1024-frame
// buffers) whose callback asks the current AudioSource for samples. Falls back
// to SDL's "dummy" driver when no real device opens, so playback positions
// keep running in real time without sound hardware, and opens a real output
// again after it went away during the show.

#include "platform/Sound.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "base/Log.h"
#include "platform/AudioSource.h"
#include "platform/DriverChoice.h"

namespace democore {

namespace {

Sound* soundInstance = nullptr;
std::atomic<bool> soundAllowed{true};

void audioCallback(void* userdata, Uint8* stream, int length)
{
    Sound::DeviceSlot* slot = static_cast<Sound::DeviceSlot*>(userdata);
    if (slot->live) {
        slot->sound->mix(reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
    } else {
        std::memset(stream, 0, static_cast<size_t>(length));
        ++slot->silentCalls;
    }
}

}  // namespace

Sound* Sound::create()
{
    if (soundInstance != nullptr) {
        throw std::runtime_error("One instance of class Sound allready running");
    }
    Sound* sound = new (std::nothrow) Sound();
    if (sound == nullptr) {
        throw std::runtime_error("Sound::create(): Memory allocation error");
    }
    soundInstance = sound;
    return sound;
}

Sound* Sound::instance()
{
    return soundInstance;
}

Sound::~Sound()
{
    if (freshDevice_ != 0) {
        SDL_CloseAudioDevice(freshDevice_);
    }
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (audioHeld_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else if (audioInitDirect_) {
        SDL_AudioQuit();
    }
    if (soundInstance == this) {
        soundInstance = nullptr;
    }
}

void Sound::close()
{
    delete this;
}

void Sound::setSoundAllowed(bool allowed)
{
    soundAllowed = allowed;
}

bool Sound::isSoundAllowed()
{
    return soundAllowed;
}

double Sound::now()
{
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

unsigned int Sound::openNewDevice(DeviceSlot& slot)
{
    slot.sound = this;
    SDL_AudioSpec wanted;
    SDL_zero(wanted);
    wanted.freq = 44100;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = audioCallback;
    wanted.userdata = &slot;
    SDL_AudioSpec obtained;
    // Rate, format, channels and buffer size are fixed; SDL converts for the
    // device. A 44.1 kHz song is then played as decoded, never resampled at
    // load (which would hold up start-up on a 48 kHz sound server).
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device != 0) {
        sampleRate_ = obtained.freq;
        bufferFrames_ = obtained.samples;
    }
    return device;
}

bool Sound::openDevice()
{
    slots_[liveSlot_].live = true;
    device_ = openNewDevice(slots_[liveSlot_]);
    if (device_ == 0) {
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    driverName_ = driver != nullptr ? driver : "";
    return true;
}

bool Sound::init()
{
    if (device_ != 0) {
        return true;
    }
    const std::string drivers = soundDriverHint();
    if (drivers == "dummy") {
        logLine("no sound hardware or sound server, playing silently");
    }
    if (!drivers.empty()) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        audioHeld_ = true;
        if (!openDevice()) {
            logLine(std::string("no audio device (") + SDL_GetError() + "), playing silently");
            SDL_AudioQuit();  // the subsystem reference stays; only the driver changes
        }
    } else {
        logLine(std::string("no audio driver (") + SDL_GetError() + "), playing silently");
    }
    if (device_ == 0) {
        // The dummy driver consumes buffers in real time without a device.
        if (SDL_AudioInit("dummy") != 0) {
            logLine(std::string("cannot start silent audio output: ") + SDL_GetError());
            return false;
        }
        audioInitDirect_ = !audioHeld_;
        if (!openDevice()) {
            logLine(std::string("cannot open silent audio output: ") + SDL_GetError());
            return false;
        }
    }
    paced_ = isDummyOutput();
    pacedScratch_.assign(static_cast<size_t>(PacedChunk) * 2, 0.0f);
    paceStart_ = now();
    pacedFrames_ = 0;
    logLine("audio output " + driverName_ + " " + std::to_string(sampleRate_) + " hz, " +
            std::to_string(bufferFrames_) + " frames per buffer");
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void Sound::lock()
{
    if (device_ != 0) {
        SDL_LockAudioDevice(device_);
    }
}

void Sound::unlock()
{
    if (device_ != 0) {
        SDL_UnlockAudioDevice(device_);
    }
}

void Sound::setSource(AudioSource* source)
{
    lock();
    if (source != source_) {
        // Keep the old source's next 10 ms to fade out under the new one.
        if (source_ != nullptr && device_ != 0 && !paced_) {
            source_->render(fadeTail_, FadeFrames, now());
            fadeLength_ = FadeFrames;
            fadePos_ = 0;
        }
        source_ = source;
    }
    unlock();
}

void Sound::detachSource(AudioSource* source)
{
    lock();
    if (source_ == source) {
        source_ = nullptr;
    }
    unlock();
}

void Sound::setPaced(bool paced)
{
    lock();
    startPacing(paced);
    unlock();
}

void Sound::startPacing(bool paced)
{
    paced_ = paced;
    paceStart_ = now();
    pacedFrames_ = 0;
    fadeLength_ = 0;
}

void Sound::watchOutput()
{
    if (device_ == 0 || isDummyOutput()) {
        return;  // nothing real to lose
    }
    const double time = now();
    if (!outputLost_) {
        // SDL marks a device the driver lost as stopped (and sends
        // SDL_AUDIODEVICEREMOVED); its callback keeps running, paced by a
        // sleep, into a buffer nobody hears. It never comes back by itself.
        if (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) {
            noticeLostOutput(time);
        }
        return;
    }
    if (freshDevice_ != 0 && slots_[1 - liveSlot_].silentCalls >= SteadyCalls) {
        handOver();
    } else if (time >= nextReopen_) {
        nextReopen_ = time + ReopenSeconds;
        tryToReopen();
    }
}

void Sound::noticeLostOutput(double time)
{
    lock();
    startPacing(true);
    unlock();
    outputLost_ = true;
    nextReopen_ = time + ReopenSeconds;
    logLine("audio output " + driverName_ + " lost, playing on silently; trying to open it again every " +
            std::to_string(static_cast<int>(ReopenSeconds)) + " s");
}

// The lost device cannot be revived: a new one is opened on the same driver
// (which connects to the sound server afresh). It plays silence until it
// asks for samples steadily: a new PulseAudio stream asks for its first
// buffer at once and for the next one only about a second later, when the
// server has started it. Meanwhile the lost device's callback keeps the
// source on the wall clock, so the music neither stops nor falls behind.
void Sound::tryToReopen()
{
    if (freshDevice_ != 0) {
        SDL_CloseAudioDevice(freshDevice_);  // opened, but it did not start playing
    }
    DeviceSlot& slot = slots_[1 - liveSlot_];
    slot.live = false;
    slot.silentCalls = 0;
    freshDevice_ = openNewDevice(slot);
    if (freshDevice_ != 0) {
        SDL_PauseAudioDevice(freshDevice_, 0);
    }
}

void Sound::handOver()
{
    const SDL_AudioDeviceID fresh = freshDevice_;
    freshDevice_ = 0;
    if (SDL_GetAudioDeviceStatus(fresh) == SDL_AUDIO_STOPPED) {
        SDL_CloseAudioDevice(fresh);  // lost again already
        return;
    }
    // Closing waits for the old device's thread: no callback of it runs after.
    SDL_CloseAudioDevice(device_);
    device_ = fresh;
    startPacing(false);
    outputLost_ = false;
    liveSlot_ = 1 - liveSlot_;
    slots_[liveSlot_].live = true;
    logLine("audio output " + driverName_ + " open again, " + std::to_string(sampleRate_) + " hz, " +
            std::to_string(bufferFrames_) + " frames per buffer: the music plays on");
}

void Sound::alignPacing()
{
    if (paced_) {
        pacedFrames_ = static_cast<int64_t>((now() - paceStart_) * sampleRate_);
    }
}

void Sound::mix(float* out, int frames)
{
    const double time = now();
    if (paced_) {
        // Nobody hears this output: the buffer stays silent and the source
        // consumes what the wall clock says, in chunks after a long stall.
        std::memset(out, 0, static_cast<size_t>(frames) * 2 * sizeof(float));
        const int64_t due = static_cast<int64_t>((time - paceStart_) * sampleRate_);
        int64_t owed = due - pacedFrames_;
        if (owed > static_cast<int64_t>(sampleRate_) * 10) {
            owed = 0;  // the process was stopped for long: start counting again
            pacedFrames_ = due;
        }
        do {
            const int chunk = static_cast<int>(std::min<int64_t>(std::max<int64_t>(owed, 0), PacedChunk));
            if (source_ != nullptr) {
                source_->render(pacedScratch_.data(), chunk, time);
            }
            pacedFrames_ += chunk;
            owed -= chunk;
        } while (owed > 0);
        return;
    }
    if (source_ != nullptr) {
        source_->render(out, frames, time);
    } else {
        std::memset(out, 0, static_cast<size_t>(frames) * 2 * sizeof(float));
    }
    // Fade the previous source out and the new one in over the same frames.
    for (int i = 0; i < frames && fadePos_ < fadeLength_; ++i, ++fadePos_) {
        const float gain = static_cast<float>(fadePos_) / static_cast<float>(fadeLength_);
        out[2 * i] = out[2 * i] * gain + fadeTail_[2 * fadePos_] * (1.0f - gain);
        out[2 * i + 1] = out[2 * i + 1] * gain + fadeTail_[2 * fadePos_ + 1] * (1.0f - gain);
    }
}

}  // namespace democore
