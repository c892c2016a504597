// Sound sources of the music generator: analytic drums (pitched sine kick,
// noise snare and clap, metallic hats and crash, noise riser), subtractive
// voices (band-limited saw and square through a state-variable filter) and two
// FM voices (electric piano and bell); plus the reverb and the tempo delay.
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace musicgen {

namespace {

const float kTwoPi = 6.28318530718f;

// Zero-delay-feedback state-variable filter; coefficients are set from cutoff and resonance.
struct Filter {
    // Integrator states, carried from sample to sample. set() leaves them alone, so the cutoff can
    // move in the middle of a note without resetting the signal.
    float ic1 = 0.0f, ic2 = 0.0f;
    // With these starting coefficients tick() returns silence for any input, so set() has to run
    // before the first sample.
    float a1 = 1.0f, a2 = 0.0f, a3 = 0.0f, k = 2.0f;

    void set(float cutoff, float resonance, float sampleRate)
    {
        // The tangent below has a pole at half the sample rate; stopping at 0.45 of it (19845 Hz
        // at 44100) keeps g finite and positive.
        cutoff = std::clamp(cutoff, 20.0f, sampleRate * 0.45f);
        const float g = std::tan(3.14159265f * cutoff / sampleRate);
        // k is the damping: 2 without resonance, 0.1 at the 0.95 limit. It stays above zero so the
        // filter rings but does not oscillate on its own.
        k = 2.0f - 2.0f * std::clamp(resonance, 0.0f, 0.95f);
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }

    // Returns low-pass output; band and high are optional.
    float tick(float input, float* band = nullptr, float* high = nullptr)
    {
        // Solves the two coupled integrators for this sample directly instead of using last
        // sample's output. v1 is the band-pass and v2 the low-pass value; both are needed before
        // the states are updated.
        const float v3 = input - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        if (band != nullptr) {
            *band = v1;
        }
        if (high != nullptr) {
            *high = input - k * v1 - v2;
        }
        return v2;
    }
};

// Band-limited step correction for saw and square edges.
float polyBlep(double t, double dt)
{
    // Just after the wrap the correction runs from -1 at t = 0 to 0 at t = dt; the branch below
    // runs from 0 up to 1 just before the wrap. t must lie in [0, 1), and dt is the phase step per
    // sample.
    if (t < dt) {
        const double x = t / dt;
        return static_cast<float>(x + x - x * x - 1.0);
    }
    if (t > 1.0 - dt) {
        const double x = (t - 1.0) / dt;
        return static_cast<float>(x * x + x + x + 1.0);
    }
    return 0.0f;
}

// Phase is counted in cycles, not radians, and dt is frequency divided by sample rate. Each
// waveform method reads the current phase first and then advances it, so call one of them once per
// sample.
struct Oscillator {
    double phase = 0.0;

    float saw(double dt)
    {
        // The ramp drops from 1 to -1 at the wrap. Subtracting the correction pulls both ends to 0
        // there: -1 - (-1) at phase 0, and 1 - 1 just before it.
        const float value = static_cast<float>(2.0 * phase - 1.0) - polyBlep(phase, dt);
        advance(dt);
        return value;
    }

    float square(double dt)
    {
        float value = phase < 0.5 ? 1.0f : -1.0f;
        value += polyBlep(phase, dt);
        // The square has a second, falling edge at phase 0.5. Shifting by half a cycle moves that
        // edge to 0, where polyBlep expects it, and the opposite sign matches its direction.
        double shifted = phase + 0.5;
        if (shifted >= 1.0) {
            shifted -= 1.0;
        }
        value -= polyBlep(shifted, dt);
        advance(dt);
        return value;
    }

    float sine(double dt)
    {
        const float value = std::sin(kTwoPi * static_cast<float>(phase));
        advance(dt);
        return value;
    }

    void advance(double dt)
    {
        phase += dt;
        // Wrapping with floor keeps the phase in [0, 1) even for steps above one cycle, and keeps
        // precision on long notes.
        phase -= std::floor(phase);
    }
};

// Attack (linear), decay towards sustain (exponential), and a squared linear release after the gate.
float envelope(float t, float gate, const Voice& voice)
{
    // Level while the note is held. With zero attack the first branch is skipped even at time 0,
    // so there is no division by zero.
    auto held = [&voice](float time) {
        if (time < voice.attack) {
            return time / voice.attack;
        }
        return voice.sustain + (1.0f - voice.sustain) * std::exp(-(time - voice.attack) / voice.decay);
    };
    if (t < gate) {
        return held(t);
    }
    // The release starts from the level reached at the gate, so a note let go during its attack
    // does not jump. With attack 0.1 s and gate 0.05 s that level is 0.5; halfway through the
    // release rest is 0.5 and the result 0.5 * 0.25 = 0.125.
    const float rest = 1.0f - (t - gate) / voice.release;
    return rest <= 0.0f ? 0.0f : held(gate) * rest * rest;
}

// Six detuned square waves: the metallic core of hats and cymbals.
float metal(float t, float tone)
{
    // Despite the name these act as frequencies in Hz before scaling: at tone 1 the first wave
    // runs at 205.3 * 1.7, about 349 Hz. Phase is computed from t, so no oscillator state is
    // needed.
    static const float ratios[6] = {205.3f, 304.4f, 369.6f, 522.7f, 540.0f, 800.0f};
    float sum = 0.0f;
    for (float ratio : ratios) {
        const float cycles = t * ratio * 1.7f * tone;
        sum += (cycles - std::floor(cycles)) < 0.5f ? 1.0f : -1.0f;
    }
    return sum / 6.0f;
}

float drumLength(const Voice& voice)
{
    // After seven decay times the exponential is below 0.001, so the cut at the end is hardly
    // audible. A decay of 0.2 s gives 1.45 s.
    return voice.decay * 7.0f + 0.05f;
}

}  // namespace

// A xorshift state of zero would stay zero for good; setting the lowest bit rules that out for
// every seed.
Random::Random(uint64_t seed) : state_(mixSeed(seed, 0x9E3779B97F4A7C15ull) | 1u) {}

uint64_t Random::next()
{
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

float Random::uniform()
{
    // Keeps the top 24 bits and divides by 2^24. A float holds such values exactly, so the result
    // cannot round up to 1.
    return static_cast<float>(next() >> 40) / 16777216.0f;
}

float Random::bipolar()
{
    return uniform() * 2.0f - 1.0f;
}

uint64_t mixSeed(uint64_t a, uint64_t b)
{
    // Using b + 1 makes b = 0 change the value too. The arithmetic relies on unsigned wraparound,
    // and swapping a and b gives a different seed.
    uint64_t z = a + 0x9E3779B97F4A7C15ull * (b + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

bool isDrum(const std::string& type)
{
    // Types listed here get their length from the decay and ignore the gate. The riser is noise
    // too, but is left out because it has to last as long as its gate.
    return type == "kick" || type == "snare" || type == "clap" || type == "hat" || type == "openhat" || type == "crash";
}

int64_t noteFrames(const Voice& voice, const Note& note, float sampleRate)
{
    float seconds = 0.0f;
    if (isDrum(voice.type)) {
        seconds = drumLength(voice);
    } else if (voice.type == "riser") {
        // The extra 0.02 s is the fade-out that renderNote applies after the riser's peak; the two
        // values must agree or the fade is cut short.
        seconds = static_cast<float>(note.gate) / sampleRate + 0.02f;
    } else {
        seconds = static_cast<float>(note.gate) / sampleRate + voice.release;
    }
    return static_cast<int64_t>(std::ceil(seconds * sampleRate));
}

void renderNote(const Voice& voice, const Note& note, float sampleRate, std::vector<float>& left,
                std::vector<float>& right)
{
    const int64_t size = static_cast<int64_t>(std::min(left.size(), right.size()));
    // A note starting outside the buffers is dropped whole, not shifted in. This must come before
    // the pointers below are formed from note.start.
    if (note.start >= size || note.start < 0) {
        return;
    }
    const int64_t frames = std::min(noteFrames(voice, note, sampleRate), size - note.start);
    float* outL = left.data() + note.start;
    float* outR = right.data() + note.start;
    // The generator is created per note, so a note sounds the same whatever was rendered before
    // it. The number and order of draws in each branch are part of the sound.
    Random random(note.seed);
    const float v = note.velocity;
    const float gate = static_cast<float>(note.gate) / sampleRate;
    const float rate = 1.0f / sampleRate;
    const std::string& type = voice.type;
    Filter filterL;
    Filter filterR;

    if (type == "kick") {
        Oscillator body;
        float click = 0.0f;
        for (int64_t i = 0; i < frames; ++i) {
            const float t = static_cast<float>(i) * rate;
            // The pitch falls from 154 Hz to 44 Hz at tone 1, with a 35 ms time constant. The
            // oscillator accumulates phase, so the sweep has no jumps.
            const float f = 44.0f * voice.tone + 110.0f * voice.tone * std::exp(-t / 0.035f);
            const float s = body.sine(f * rate) * std::exp(-t / voice.decay);
            // One-pole low-pass over the noise, which softens the click; its own 3 ms envelope
            // below limits it to the onset.
            click += (random.bipolar() - click) * 0.3f;
            // Dividing by tanh(1.8) brings a full-scale sine back to 1 after saturation, so the
            // drive changes the shape and not the peak.
            const float y = std::tanh(1.8f * s) / std::tanh(1.8f) + click * 0.6f * std::exp(-t / 0.003f);
            outL[i] += y * v;
            outR[i] += y * v;
        }
        return;
    }
    if (type == "snare") {
        Oscillator body;
        filterL.set(1400.0f * voice.tone, 0.1f, sampleRate);
        for (int64_t i = 0; i < frames; ++i) {
            const float t = static_cast<float>(i) * rate;
            const float f = 185.0f * voice.tone * (1.0f + 0.4f * std::exp(-t / 0.012f));
            // The tonal body has a fixed 45 ms decay; voice.decay only shapes the noise part.
            const float tonePart = body.sine(f * rate) * std::exp(-t / 0.045f);
            float high = 0.0f;
            filterL.tick(random.bipolar(), nullptr, &high);
            const float y = 0.55f * tonePart + 0.6f * high * std::exp(-t / voice.decay);
            outL[i] += y * v;
            outR[i] += y * v;
        }
        return;
    }
    if (type == "clap") {
        filterL.set(1150.0f * voice.tone, 0.45f, sampleRate);
        for (int64_t i = 0; i < frames; ++i) {
            const float t = static_cast<float>(i) * rate;
            float env = 0.0f;
            // Three bursts start at 0, 10.5 and 21 ms. Taking the maximum instead of the sum keeps
            // the envelope at or below 1; it falls to about 0.2 before the next burst lifts it
            // again.
            for (int burst = 0; burst < 3; ++burst) {
                const float since = t - 0.0105f * static_cast<float>(burst);
                if (since >= 0.0f) {
                    env = std::max(env, std::exp(-since / 0.0065f));
                }
            }
            // The tail begins with the third burst at 0.75, hidden under it at first, and takes
            // over as the burst dies away.
            if (t > 0.021f) {
                env = std::max(env, 0.75f * std::exp(-(t - 0.021f) / voice.decay));
            }
            float band = 0.0f;
            filterL.tick(random.bipolar(), &band);
            const float y = 1.8f * band * env;
            outL[i] += y * v;
            outR[i] += y * v;
        }
        return;
    }
    if (type == "hat" || type == "openhat" || type == "crash") {
        const bool crash = type == "crash";
        filterL.set(crash ? 4500.0f : 7200.0f, 0.15f, sampleRate);
        filterR.set(crash ? 4500.0f : 7200.0f, 0.15f, sampleRate);
        Random other(mixSeed(note.seed, 7));
        for (int64_t i = 0; i < frames; ++i) {
            const float t = static_cast<float>(i) * rate;
            const float m = metal(t, voice.tone) * (crash ? 0.35f : 0.6f);
            // The level starts at 0.2 and reaches full after 0.64 ms, which keeps the attack sharp
            // without a full-height step.
            const float env = std::exp(-t / voice.decay) * std::min(1.0f, t / 0.0008f + 0.2f);
            float highL = 0.0f;
            float highR = 0.0f;
            filterL.tick(m + random.bipolar() * 0.55f, nullptr, &highL);
            // The crash draws the right channel's noise from its own generator for width. Hats
            // take a second number from the shared one each frame, so dropping this call would
            // change their left noise as well; they send highL to both sides.
            filterR.tick(m + (crash ? other.bipolar() : random.bipolar()) * 0.55f, nullptr, &highR);
            outL[i] += highL * env * v;
            outR[i] += (crash ? highR : highL) * env * v;
        }
        return;
    }
    if (type == "riser") {
        Random other(mixSeed(note.seed, 11));
        // The lower limit avoids dividing by zero for a note with an empty gate.
        const float span = std::max(gate, 0.01f);
        for (int64_t i = 0; i < frames; ++i) {
            const float t = static_cast<float>(i) * rate;
            const float p = std::min(t / span, 1.0f);
            // Coefficients are refreshed every 16 frames because tan is costly per sample. Frame 0
            // is included, so the filters are set before their first tick.
            if ((i & 15) == 0) {
                // The sweep is quadratic: a cutoff of 500 with envAmount 8 reaches 500 * 3 = 1500
                // Hz halfway and 4500 Hz at the end.
                const float cutoff = voice.cutoff * note.cutoffScale * (1.0f + voice.envAmount * p * p);
                filterL.set(cutoff, voice.resonance, sampleRate);
                filterR.set(cutoff, voice.resonance, sampleRate);
            }
            float amp = p * p;
            if (t > span) {
                amp = std::max(0.0f, 1.0f - (t - span) / 0.02f);
            }
            float bandL = 0.0f;
            float bandR = 0.0f;
            filterL.tick(random.bipolar(), &bandL);
            filterR.tick(other.bipolar(), &bandR);
            outL[i] += bandL * amp * v;
            outR[i] += bandR * amp * v;
        }
        return;
    }
    if (type == "keys" || type == "bell") {
        const bool bell = type == "bell";
        Oscillator carrier;
        Oscillator modulator;
        Oscillator tine;
        const double dt = note.frequency * rate;
        // The bell's non-integer ratio gives inharmonic partials; the keys' 1:1 ratio keeps them
        // harmonic.
        const float ratio = bell ? 3.5f : 1.0f;
        const float tremoloPhase = random.uniform() * kTwoPi;
        for (int64_t i = 0; i < frames; ++i) {
            const float t = static_cast<float>(i) * rate;
            // Velocity raises the modulation index as well as the level, so harder notes are
            // brighter. At tone 1 and velocity 0.8 the factor is 0.98.
            const float brightness = voice.tone * (0.5f + 0.6f * v);
            const float index = bell ? brightness * 2.2f * std::exp(-t / (voice.decay * 0.4f))
                                     : brightness * (1.1f * std::exp(-t / 0.5f) + 0.2f);
            const float mod = modulator.sine(dt * ratio);
            // The modulator is added to the phase in radians. The carrier phase is read directly
            // here, so it has to be advanced by hand afterwards.
            const float s = std::sin(kTwoPi * static_cast<float>(carrier.phase) + index * mod);
            carrier.advance(dt);
            float y = s;
            if (!bell) {
                y += 0.12f * tine.sine(dt * 14.0) * std::exp(-t / 0.025f) * v;
            }
            // The bell decays from its onset even while held; the gate merely starts a linear fade
            // on top. Keys use the common envelope.
            const float amp = bell ? std::min(1.0f, t / 0.002f) * std::exp(-t / voice.decay) *
                                         (t < gate ? 1.0f : std::max(0.0f, 1.0f - (t - gate) / voice.release))
                                   : envelope(t, gate, voice);
            // The opposite signs on left and right turn this into an auto-pan: one side gains what
            // the other loses. The random start phase keeps notes from swaying in step.
            const float tremolo = bell ? 0.0f : 0.18f * voice.width * std::sin(kTwoPi * 4.2f * t + tremoloPhase);
            outL[i] += y * amp * v * (1.0f + tremolo);
            outR[i] += y * amp * v * (1.0f - tremolo);
        }
        return;
    }

    // Subtractive voices: bass, pad, lead, pluck.
    const double baseDt = note.frequency * rate;
    // Holds octaves, not cents: a detune of 12 gives 0.01, and 2^0.01 moves 220 Hz to about 221.5
    // Hz.
    const float cents = voice.detune / 1200.0f;
    const float cutoffBase = voice.cutoff * note.cutoffScale;
    if (type == "pad") {
        Oscillator osc[4];
        const float spread[4] = {-1.0f, -0.33f, 0.33f, 1.0f};
        double dts[4];
        for (int k = 0; k < 4; ++k) {
            // Random start phases keep the four saws from beginning in line, which would add a
            // strong common edge at the onset.
            osc[k].phase = random.uniform();
            dts[k] = baseDt * std::pow(2.0, static_cast<double>(spread[k] * cents));
        }
        for (int64_t i = 0; i < frames; ++i) {
            const float t = static_cast<float>(i) * rate;
            const float amp = envelope(t, gate, voice);
            if ((i & 31) == 0) {
                const float cutoff = cutoffBase * (1.0f + 0.3f * voice.envAmount * amp);
                filterL.set(cutoff, voice.resonance, sampleRate);
                filterR.set(cutoff, voice.resonance, sampleRate);
            }
            const float s0 = osc[0].saw(dts[0]);
            const float s1 = osc[1].saw(dts[1]);
            const float s2 = osc[2].saw(dts[2]);
            const float s3 = osc[3].saw(dts[3]);
            const float mid = (s0 + s1 + s2 + s3) * 0.25f;
            // Added on the left and subtracted on the right, so it cancels when both channels are
            // summed. Width 0 makes the channels equal.
            const float side = (s0 - s3 + 0.5f * (s1 - s2)) * 0.25f * voice.width;
            outL[i] += filterL.tick(mid + side) * amp * v;
            outR[i] += filterR.tick(mid - side) * amp * v;
        }
        return;
    }

    Oscillator a;
    Oscillator b;
    Oscillator c;
    b.phase = random.uniform();
    // Each oscillator takes half of the detune, one up and one down, so the pair stays centred on
    // the note.
    const double dtUp = baseDt * std::pow(2.0, static_cast<double>(cents * 0.5f));
    const double dtDown = baseDt * std::pow(2.0, static_cast<double>(-cents * 0.5f));
    const float velocityCutoff = 0.55f + 0.45f * v;
    for (int64_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) * rate;
        const float amp = envelope(t, gate, voice);
        if ((i & 15) == 0) {
            const float decayTime = type == "pluck" ? voice.decay * 0.5f : voice.decay;
            // The cutoff starts at (1 + envAmount) times its resting value and falls back to it; a
            // base of 1000 at full velocity with envAmount 3 opens at 4000 Hz. A pluck closes
            // twice as fast.
            const float cutoff = cutoffBase * velocityCutoff * (1.0f + voice.envAmount * std::exp(-t / decayTime));
            filterL.set(cutoff, voice.resonance, sampleRate);
            filterR.set(cutoff, voice.resonance, sampleRate);
        }
        if (type == "bass") {
            const float x = 0.7f * a.saw(baseDt) + 0.55f * b.sine(baseDt);
            const float y = filterL.tick(x) * amp * v;
            outL[i] += y;
            outR[i] += y;
        } else if (type == "lead") {
            // Vibrato fades in from 0.25 s to 0.65 s, up to 0.18 semitones; dividing by 12 below
            // converts to octaves. All three oscillators share the bend, so their detune ratio
            // holds.
            const float vibratoDepth = 0.18f * std::clamp((t - 0.25f) / 0.4f, 0.0f, 1.0f);
            const double bend = std::pow(2.0, static_cast<double>(vibratoDepth * std::sin(kTwoPi * 5.2f * t) / 12.0f));
            const float sa = a.saw(dtUp * bend);
            const float sb = b.saw(dtDown * bend);
            const float sq = 0.35f * c.square(baseDt * bend);
            const float w = 0.5f * voice.width;
            outL[i] += filterL.tick(0.5f * (sa + sb) + sq + w * (sa - sb) * 0.5f) * amp * v;
            outR[i] += filterR.tick(0.5f * (sa + sb) + sq - w * (sa - sb) * 0.5f) * amp * v;
        } else {  // pluck
            // Also reached by types that match none of the names tested above, which then use the
            // undivided decay for the filter.
            const float x = 0.6f * a.saw(dtUp) + 0.4f * b.square(dtDown);
            const float y = filterL.tick(x) * amp * v;
            outL[i] += y;
            outR[i] += y;
        }
    }
}

// Room sizes from 0 to 1 map to a comb feedback of 0.7 to 0.98; it must stay below 1 or the tail
// would grow instead of dying out.
Reverb::Reverb(float sampleRate, float roomSize, float damping)
    : feedback_(roomSize * 0.28f + 0.7f), damping_(damping * 0.4f)
{
    static const int combTuning[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int allpassTuning[4] = {556, 441, 341, 225};
    const float scale = sampleRate / 44100.0f;
    for (int side = 0; side < 2; ++side) {
        // The right side's delay lines are 23 samples longer at 44100 Hz, so the same mono input
        // yields different tails left and right.
        const int spread = side * 23;
        for (int length : combTuning) {
            Comb comb;
            // Lengths are scaled to keep the delay time at other rates, then truncated: 1116
            // becomes 1214 at 48000 Hz. The step functions read before they wrap, so a buffer must
            // not be empty.
            comb.buffer.assign(static_cast<size_t>(static_cast<float>(length + spread) * scale), 0.0f);
            combs_[side].push_back(comb);
        }
        for (int length : allpassTuning) {
            Allpass allpass;
            allpass.buffer.assign(static_cast<size_t>(static_cast<float>(length + spread) * scale), 0.0f);
            allpasses_[side].push_back(allpass);
        }
    }
}

float Reverb::combStep(Comb& comb, float input)
{
    const float output = comb.buffer[comb.index];
    // A low-pass inside the loop: high frequencies lose more on each pass, so the tail darkens as
    // it decays.
    comb.store = output * (1.0f - damping_) + comb.store * damping_;
    comb.buffer[comb.index] = input + comb.store * feedback_;
    if (++comb.index >= comb.buffer.size()) {
        comb.index = 0;
    }
    return output;
}

float Reverb::allpassStep(Allpass& allpass, float input)
{
    const float stored = allpass.buffer[allpass.index];
    // An impulse of 1 comes out as -1 at once, then as 1, 0.5, 0.25 and so on, one buffer length
    // apart.
    const float output = stored - input;
    allpass.buffer[allpass.index] = input + stored * 0.5f;
    if (++allpass.index >= allpass.buffer.size()) {
        allpass.index = 0;
    }
    return output;
}

void Reverb::process(float input, float& outLeft, float& outRight)
{
    float out[2] = {0.0f, 0.0f};
    const float scaled = input * 0.015f;
    for (int side = 0; side < 2; ++side) {
        // The combs run in parallel on the same input and are summed; the allpasses then run in
        // series on that sum to thicken the echoes. The small input scale makes room for eight
        // resonant combs.
        for (Comb& comb : combs_[side]) {
            out[side] += combStep(comb, scaled);
        }
        for (Allpass& allpass : allpasses_[side]) {
            out[side] = allpassStep(allpass, out[side]);
        }
    }
    // Overwrites the outputs with the wet signal alone; the dry input is not mixed in.
    outLeft = out[0] * 3.0f;
    outRight = out[1] * 3.0f;
}

PingPongDelay::PingPongDelay(int delayFrames, float feedback, float damping)
    : left_(static_cast<size_t>(std::max(delayFrames, 1)), 0.0f),
      right_(static_cast<size_t>(std::max(delayFrames, 1)), 0.0f), feedback_(feedback), damping_(damping)
{}

void PingPongDelay::process(float input, float& outLeft, float& outRight)
{
    const float readLeft = left_[index_];
    const float readRight = right_[index_];
    lowLeft_ += (readLeft - lowLeft_) * (1.0f - damping_);
    lowRight_ += (readRight - lowRight_) * (1.0f - damping_);
    // Input enters on the left only, and each side feeds the other. With feedback 0.5 and damping
    // 0, an impulse returns as 1 on the left after one delay, 0.5 on the right after two and 0.25
    // on the left after three.
    left_[index_] = input + lowRight_ * feedback_;
    right_[index_] = lowLeft_ * feedback_;
    if (++index_ >= left_.size()) {
        index_ = 0;
    }
    outLeft = readLeft;
    outRight = readRight;
}

}  // namespace musicgen
