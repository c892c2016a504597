#pragma once
// The play position of a source as the listener hears it: the frame the
// device was given at its last callback plus the time since then, capped at
// the end of that buffer and never going backwards between seeks. Pure
// bookkeeping; every call takes the current time, so tests drive the clock.

#include <cstdint>

namespace democore {

class PlaybackPosition {
public:
    explicit PlaybackPosition(int sampleRate = 44100);

    void setSampleRate(int sampleRate);
    int getSampleRate() const { return sampleRate_; }

    // Frames in one device buffer. The listener is taken to hear the start
    // of a buffer when its callback runs; a callback that consumes more or
    // fewer frames than a buffer (the wall-clock paced silent output) moves
    // that point by the difference. 0: always the start of the callback's frames.
    void setBufferFrames(int frames) { bufferFrames_ = frames; }

    // Callback jitter a real output absorbs: it keeps playing what it holds
    // queued when a callback comes late. Within this many frames of where the
    // callbacks put it (three times as many for early ones, which refill the
    // queue), the position keeps running on the wall clock
    // instead of snapping to each callback's moment, and it may run this far
    // past what the device was last given. 0 (the default): every callback
    // sets the position.
    void setJitterFrames(int frames) { jitterFrames_ = frames > 0 ? frames : 0; }

    // Frames a real output plays before it reaches what a callback hands
    // it: the listener hears a callback's first frame this much later than
    // the callback runs. 0 (the default, and the silent output's): at once.
    void setOutputLatencyFrames(int frames) { latencyFrames_ = frames > 0 ? frames : 0; }

    // A callback at time `now` consumed `deviceFrames` frames of the device
    // and handed it `writtenFrames` frames of the source from `startFrame`
    // on (fewer at the end of the source), while playing (running) or
    // silence while paused or stopped.
    void onCallback(int64_t startFrame, int deviceFrames, int writtenFrames, bool running, double now);

    // Jump (seek, play from the start): the position is `frame` from now on.
    void reset(int64_t frame, double now);

    // Pause holds the position where it stands at `now`; resume continues from it.
    void setPaused(bool paused, double now);

    // Whether a callback has handed out frames since the last reset.
    bool isRunning() const { return running_; }

    // Whether the listener hears the source at `now`: a callback has handed
    // out frames and the output's latency has passed since.
    bool isAudibleAt(double now) const { return running_ && now >= baseTime_; }

    // The position in frames at time `now`.
    int64_t framesAt(double now);
    // The same in milliseconds.
    int64_t millisecondsAt(double now);

private:
    int64_t interpolate(double now) const;
    bool keepsRunningThrough(int64_t target, bool running, double now) const;

    int sampleRate_;
    int bufferFrames_ = 0;
    int jitterFrames_ = 0;
    int latencyFrames_ = 0;
    int64_t baseFrame_ = 0;   // frame at the last callback or reset
    int64_t startFrame_ = 0;  // where the last reset put it
    int64_t limitFrame_ = 0;  // end of what the device was given
    double baseTime_ = 0.0;   // when that was
    bool running_ = false;    // frames advance with time
    bool paused_ = false;
    int64_t lastReported_ = 0;
};

}  // namespace democore
