#pragma once
// The sound system: the one audio output device (SDL), always opened, and the
// source it plays. When no real device opens, SDL's silent "dummy" driver is
// used, which consumes buffers in real time, so the music position (and with
// it the demo time) still advances. An output that goes away while playing
// (the sound server stopped, the device unplugged) is watched for and opened
// again; meanwhile the source runs on the wall clock.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace democore {

class AudioSource;

class Sound {
public:
    // The single instance. Throws std::runtime_error with the text
    // "One instance of class Sound allready running" when one exists, or
    // "Sound::create(): Memory allocation error" when it cannot be allocated.
    static Sound* create();
    // The instance, or nullptr when none was created (or it was closed).
    static Sound* instance();

    // Opens the output (44.1 kHz stereo float, 1024-frame buffers) and starts
    // it; falls back to the dummy driver. False only when nothing opens.
    bool init();
    // Stops and closes the device and deletes the instance.
    void close();

    // Whether sound is allowed at all (dialog and script); songs play at
    // volume 0 when it is not, so their position still runs.
    static void setSoundAllowed(bool allowed);
    static bool isSoundAllowed();

    // The source the device plays from now on (nullptr: silence). The old
    // source's next few milliseconds are faded out under the new one, so a
    // switch does not click; the old source is not touched after this returns.
    void setSource(AudioSource* source);
    // Stops playing `source` if it is the current one (before it is destroyed).
    void detachSource(AudioSource* source);
    AudioSource* getSource() const { return source_; }

    // Wall-clock pacing (on for the silent dummy output): sources consume
    // frames by elapsed time and the device buffer stays silent. Switching it
    // off makes the output mix its buffers as with a real device.
    void setPaced(bool paced);
    bool isPaced() const { return paced_; }

    bool isOpen() const { return device_ != 0; }
    int getSampleRate() const { return sampleRate_; }
    int getBufferFrames() const { return bufferFrames_; }
    const std::string& getDriverName() const { return driverName_; }
    bool isDummyOutput() const { return driverName_ == "dummy"; }

    // Once a frame, from the thread that plays. Notices when the real output
    // has gone away (one log line); the source then runs on the wall clock
    // from where it was, as on the silent output, and every few seconds a
    // new output is tried on the same driver; once one opens, the source
    // plays through it from the position it has reached (one log line).
    void watchOutput();
    bool isOutputLost() const { return outputLost_; }
    // Seconds between tries to open a lost output again.
    static constexpr double ReopenSeconds = 2.0;

    // The device lock: the callback does not run while it is held.
    void lock();
    void unlock();

    // On the wall-clock paced silent output, forgets the frames owed so far,
    // so a source started or moved now gets only the time from now on (no
    // start-up offset). Call with the device lock held.
    void alignPacing();

    // Seconds of a monotonic clock (SDL's performance counter); the audio
    // callback stamps its buffers with it.
    static double now();

    // Device callback body (public for the C callback trampoline).
    void mix(float* out, int frames);

    // What one device's callback reaches: the sound system while the device
    // is the one playing; a device opened to replace a lost one plays
    // silence and counts its calls, until the source is handed to it.
    struct DeviceSlot {
        Sound* sound = nullptr;
        std::atomic<bool> live{false};
        std::atomic<int> silentCalls{0};
    };

private:
    Sound() = default;
    ~Sound();
    bool openDevice();
    // A new device on the current driver calling back into `slot` (0 when
    // none opens), paused.
    unsigned int openNewDevice(DeviceSlot& slot);
    void noticeLostOutput(double time);
    void tryToReopen();
    void handOver();
    // Switches the callback to the wall clock (or back to the device's
    // buffers), counting from now.
    void startPacing(bool paced);

    unsigned int device_ = 0;  // SDL_AudioDeviceID
    bool audioHeld_ = false;
    bool audioInitDirect_ = false;
    int sampleRate_ = 44100;
    int bufferFrames_ = 1024;
    std::string driverName_;
    AudioSource* source_ = nullptr;

    // The silent output is paced by the wall clock: each callback gives the
    // source as many frames as the time since the output started is worth,
    // because the dummy driver's own callbacks run slow by a few percent.
    bool paced_ = false;
    double paceStart_ = 0.0;
    int64_t pacedFrames_ = 0;
    std::vector<float> pacedScratch_;

    // A real output that went away, and when to try opening one again.
    bool outputLost_ = false;
    double nextReopen_ = 0.0;
    DeviceSlot slots_[2];
    int liveSlot_ = 0;
    unsigned int freshDevice_ = 0;  // opened to replace the lost device
    // Calls after which a new device is taken to play steadily.
    static constexpr int SteadyCalls = 3;

    // Fade-out tail of the previous source after a switch.
    static constexpr int PacedChunk = 8192;
    static constexpr int FadeFrames = 441;  // 10 ms at 44.1 kHz
    float fadeTail_[FadeFrames * 2] = {};
    int fadeLength_ = 0;
    int fadePos_ = 0;
};

}  // namespace democore
