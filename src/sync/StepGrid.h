#pragma once
// The fixed simulation grid of the timeline: update steps fall on the demo
// times 10, 20, 30 ... ms, and each simulates its own moment. A frame at time
// t takes every step of the grid up to t not taken yet, so the state at a
// time depends only on that time, never on how many frames were drawn on the
// way there (a seek is the same steps without the frames).

namespace democore {

class StepGrid {
public:
    static constexpr int kStepMs = 10;
    // A move back by at most this much holds the simulation until the time
    // catches up (the music clock correcting the tick counter); a larger one
    // is a seek back, and the simulation starts again from 0.
    static constexpr int kHoldBackMs = 250;

    // Forgets every step taken: the next step is the grid's first.
    void restart() { lastStep = 0; }
    // Goes on from a remembered moment: `step` counts as the last step taken.
    void resumeAt(int step) { lastStep = step; }

    // Whether a frame at `time` lies further behind the last step taken than
    // a short hold, so the simulation must start again from 0.
    bool isSeekBack(int time) const { return time < lastStep - kHoldBackMs; }

    // Takes the next step of the grid when it lies at or before `time` and
    // gives its moment; false when the simulation has reached `time`.
    bool takeStep(int time, int& stepTime);

    // The moment of the last step taken, 0 before the first.
    int getLastStep() const { return lastStep; }

private:
    int lastStep = 0;
};

}  // namespace democore
