#pragma once
// Motion blur of offline frames: a frame at time T stands for a shutter open
// half of the frame's interval (a 180 degree shutter, as film cameras use:
// motion reads as smooth and still parts stay sharp), opening at T: a cut of
// the camera on a beat that falls on a frame's time shows only the new shot,
// where a shutter centred on T would expose both. N moments
// spread evenly over it are drawn into the offscreen target one after the
// other and averaged in linear light, as light adds up on film or a sensor
// (averaging the sRGB values would darken whatever moves over black, such as
// the Neon lights' tubes). Moments are whole milliseconds of the virtual
// clock, so more moments than the shutter has milliseconds repeat some.

#include <cstdint>
#include <memory>

namespace democore {

class FrameAccumulator;

class MotionBlur {
public:
    // `moments` 1 is no blur. No OpenGL is touched until the first moment
    // is drawn.
    MotionBlur(int moments, int fps);
    ~MotionBlur();

    MotionBlur(const MotionBlur&) = delete;
    MotionBlur& operator=(const MotionBlur&) = delete;

    bool enabled() const { return moments > 1; }
    int getMoments() const { return moments; }

    // The time of moment i (0 <= i < moments) of the frame at `frameMs`:
    // the first is `frameMs`, none is before the previous moment.
    std::int64_t momentMs(std::int64_t frameMs, int i) const;
    // The moment to draw next, 0 when a frame starts.
    int nextMoment() const { return moment; }

    // After drawing a moment into the offscreen target: adds it. True when
    // that was the frame's last: the target then holds the average. Without
    // blur (or without a target to blur in) every frame is complete.
    bool momentDrawn();

private:
    int moments;
    int fps;
    int moment = 0;
    std::unique_ptr<FrameAccumulator> accumulator;
};

}  // namespace democore
