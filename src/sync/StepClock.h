#pragma once
// Fixed-step accumulator: turns the frame-to-frame change of the demo time
// into a whole number of fixed simulation steps, with a cap on the backlog.

namespace democore {

class StepClock {
public:
    StepClock(int stepMs, int maxSteps);

    // Adds |time - last time| to the backlog, capped at step x maximum steps.
    void update(int time);

    // Takes one step off the backlog while more than one step remains
    // (strictly greater), so a backlog of exactly one step waits for the next
    // frame. Returns false when no step was taken.
    bool takeStep();

    int getLastDelta() const { return lastDelta; }
    int getLastTime() const { return lastTime; }
    int getAccumulated() const { return accumulated; }

private:
    int lastDelta = 0;
    int lastTime = 0;
    int accumulated = 0;
    int step;
    int maxSteps;
};

}  // namespace democore
