#pragma once
// Frame capture: the requested demo times, and writing the window's back
// buffer as DIR/frame_T.png when the frame for a time T has been drawn.

#include <string>
#include <vector>

#include "core/BackBufferSource.h"
#include "core/MotionBlur.h"

namespace democore {

class VirtualClock;

class FrameCapture {
public:
    // Times in ms, in the order they are captured (repeats and times before
    // the one ahead of them allowed). `playThrough` draws every frame of the
    // clock's grid on the way to each later time instead of seeking there.
    // `blurMoments` > 1 blurs each frame as a render at `fps` does (not
    // with `playThrough`).
    FrameCapture(const std::string& directory, const std::vector<int>& times, bool playThrough = false,
                 int blurMoments = 1, int fps = 60);
    ~FrameCapture();

    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;

    // The next time to capture; -1 when every frame has been written.
    int nextTime() const;
    bool done() const { return next >= times.size(); }

    // Moves the clock straight to the next requested time (the demo takes
    // the update steps on the way without drawing them); when playing
    // through, by one frame of the clock's grid, or exactly to the next
    // requested time if that comes sooner; with motion blur to each moment
    // of the next requested time's frame in turn. A time before the clock's
    // is always a move straight back there; true for such a seek back. Call
    // once at the start of every frame.
    bool advanceClock(VirtualClock& clock) const;

    // Writes the requested frame due at the demo time and those after it in
    // the list that are due too without going back (the drawn picture stands
    // for all of them). Call after drawing, before the buffer swap.
    // `samples` > 0 resolves the multisampled back buffer first.
    void captureDue(int time, int width, int height, int samples);

    int framesWritten() const { return written; }
    int framesFailed() const { return failed; }

    // "DIR/frame_T.png"
    std::string framePath(int time) const;

    // Reads the back buffer and writes it as a PNG, top row first; false
    // (with a log line) when reading or writing failed.
    bool writeBackBuffer(const std::string& path, int width, int height, int samples);

private:
    std::string directory;
    std::vector<int> times;
    bool playThrough;
    MotionBlur blur;
    std::size_t next = 0;
    int written = 0;
    int failed = 0;
    std::vector<unsigned char> pixels;
    std::vector<unsigned char> flipped;
    BackBufferSource source;
};

}  // namespace democore
