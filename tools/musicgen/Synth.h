// The synthesiser's sound sources and effects: one function renders one note
// of a voice into a stereo buffer; a reverb and a tempo delay process the send
// buses. Everything is deterministic: noise comes from a seeded generator.
#pragma once

#include "Track.h"

#include <cstdint>
#include <vector>

namespace musicgen {

// Small, fast, seedable generator (xorshift64*); the same seed gives the same numbers everywhere.
class Random {
public:
    explicit Random(uint64_t seed);
    uint64_t next();
    float uniform();  // [0, 1)
    float bipolar();  // [-1, 1)

private:
    uint64_t state_;
};

// Mixes two values into one well-spread seed (splitmix64 finaliser).
uint64_t mixSeed(uint64_t a, uint64_t b);

struct Note {
    int64_t start = 0;         // first frame
    int64_t gate = 0;          // frames the note is held
    float frequency = 440.0f;  // Hz (ignored by most drums)
    float velocity = 0.8f;     // 0 .. 1
    float cutoffScale = 1.0f;  // multiplies the voice's cutoff (section sweeps)
    uint64_t seed = 1;         // noise and phase seed of this note
};

// Frames the note sounds in total, its release or decay included.
int64_t noteFrames(const Voice& voice, const Note& note, float sampleRate);

// Adds the note into left/right from note.start on; frames beyond the buffers are dropped.
void renderNote(const Voice& voice, const Note& note, float sampleRate, std::vector<float>& left,
                std::vector<float>& right);

bool isDrum(const std::string& type);

// Stereo plate-like reverb (eight damped combs and four allpasses per side).
class Reverb {
public:
    Reverb(float sampleRate, float roomSize, float damping);
    void process(float input, float& outLeft, float& outRight);

private:
    struct Comb {
        std::vector<float> buffer;
        size_t index = 0;
        float store = 0.0f;
    };
    struct Allpass {
        std::vector<float> buffer;
        size_t index = 0;
    };
    float combStep(Comb& comb, float input);
    float allpassStep(Allpass& allpass, float input);
    std::vector<Comb> combs_[2];
    std::vector<Allpass> allpasses_[2];
    float feedback_;
    float damping_;
};

// Ping-pong delay with a damped feedback path.
class PingPongDelay {
public:
    PingPongDelay(int delayFrames, float feedback, float damping);
    void process(float input, float& outLeft, float& outRight);

private:
    std::vector<float> left_;
    std::vector<float> right_;
    size_t index_ = 0;
    float feedback_;
    float damping_;
    float lowLeft_ = 0.0f;
    float lowRight_ = 0.0f;
};

}  // namespace musicgen
