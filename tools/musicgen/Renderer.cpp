// Arranges and mixes a track. Bar b (0-based) starts at b * 4 beats; a beat
// lasts 60 / tempo seconds; every note starts on the frame nearest to its exact
// beat position, so the grid never drifts whatever the tempo.
#include "Renderer.h"

#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace musicgen {

namespace {

// Division that rounds down for negative a as well; b must be positive. floorDiv(-1, 7) is -((1 +
// 6) / 7) = -1, where plain division gives 0. The remainder a - b * result thus stays within 0 ..
// b - 1 and can serve as an index.
int floorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// MIDI note of a scale index counted from the tonic of the voice's octave.
int degreeMidi(const Track& track, int base, int index)
{
    const std::vector<int>& steps = scaleSteps(track.scale);
    // Index -1 gives octave -1 and step 6: the seventh note of the scale, an octave lower. The
    // scale must have seven steps for this to hold.
    const int octave = floorDiv(index, 7);
    return base + steps[static_cast<size_t>(index - 7 * octave)] + 12 * octave;
}

// Scale index of a chord's root, kept within a fifth of the tonic so bass lines stay in register.
int chordRootIndex(const ChordSymbol& chord)
{
    // Degrees count from 1. Degree 4 stays at index 3, while degree 5 becomes 4 - 7 = -3, the same
    // note below the tonic.
    const int root = chord.degree - 1;
    return root >= 4 ? root - 7 : root;
}

// Chord tone k: 0 root, 1 third, 2 fifth, 3 root an octave up, negative values go down.
int chordToneMidi(const Track& track, int base, const ChordSymbol& chord, int k)
{
    const int octave = floorDiv(k, 3);
    // Chord tones lie two scale steps apart, so the scale decides whether a third is major or
    // minor. k = -1 gives octave -1 and j = 2, the fifth below the root.
    const int j = k - 3 * octave;
    return degreeMidi(track, base, chordRootIndex(chord) + 2 * j + 7 * octave);
}

// Close voicing of the whole chord around the fifth above the voice's tonic;
// pads get the root an octave below the voicing as well.
std::vector<int> chordVoicing(const Track& track, int base, const ChordSymbol& chord, bool withBass)
{
    // The window from centre - 6 to centre + 5 spans twelve semitones, so each note has exactly
    // one place in it and the two loops cannot undo each other. With base 48 it covers 49 .. 60: a
    // C major chord of 48, 52, 55 becomes 60, 52, 55 and is sorted to 52, 55, 60.
    const int centre = base + 7;
    std::vector<int> notes;
    const int count = chord.seventh ? 4 : 3;
    for (int j = 0; j < count; ++j) {
        int midi = degreeMidi(track, base, chordRootIndex(chord) + 2 * j);
        while (midi < centre - 6) {
            midi += 12;
        }
        while (midi > centre + 5) {
            midi -= 12;
        }
        notes.push_back(midi);
    }
    std::sort(notes.begin(), notes.end());
    if (withBass) {
        int root = notes.front();
        // After sorting, the root can be anywhere in the chord, so it is found as the note a whole
        // number of octaves from chord tone 0. An octave below it lies under the whole window, so
        // inserting it in front keeps the list ascending.
        for (int midi : notes) {
            if ((midi - chordToneMidi(track, base, chord, 0)) % 12 == 0) {
                root = midi;
            }
        }
        notes.insert(notes.begin(), root - 12);
    }
    return notes;
}

// Equal temperament around note 69 at 440 Hz; twelve notes up doubles the frequency, so 81 gives
// 880 Hz.
float midiFrequency(int midi)
{
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// Written out here because std::hash may differ between standard libraries, and the note seeds
// depend on this value. Reading the characters as unsigned keeps bytes above 127 from being
// sign-extended.
uint64_t nameHash(const std::string& name)
{
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : name) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

// Rounds once, from the full beat position. At 48000 Hz and tempo 130 a beat has 22153.85 frames,
// so beat 4 falls on frame 88615; adding up rounded beats would give 88616.
struct Grid {
    double framesPerBeat;
    int64_t frame(double beats) const { return static_cast<int64_t>(std::llround(beats * framesPerBeat)); }
};

// A note whose end is still open: later Hold steps can move endBeat, so times stay in beats until
// the note is flushed.
struct PendingNote {
    double startBeat = 0.0;
    double endBeat = 0.0;
    float frequency = 0.0f;
    float velocity = 0.0f;
    float cutoffScale = 1.0f;
};

// Collects the notes of every voice, in a fixed order, from the sections' plays.
std::map<std::string, std::vector<Note>> scheduleNotes(const Track& track, const Grid& grid)
{
    // The map sorts by voice name, so the mixing order does not depend on which section brings a
    // voice in first. A voice without notes gets no entry.
    std::map<std::string, std::vector<Note>> notes;
    // One running number per voice through the whole track, so repeated patterns and the notes of
    // one chord get different numbers.
    std::map<std::string, uint64_t> counters;
    int firstBar = 0;
    for (const Section& section : track.sections) {
        for (const Play& play : section.plays) {
            const Pattern& pattern = track.patterns.at(play.pattern);
            const Voice& voice = track.voices.at(pattern.voice);
            // MIDI note of the tonic in the voice's octave: octave 4 with tonic 0 gives 60, with
            // tonic 9 it gives 69.
            const int base = 12 * (voice.octave + 1) + track.tonic;
            const int perBar = static_cast<int>(pattern.steps.size()) / pattern.bars;
            const double stepBeats = 4.0 / perBar;
            // Swing delays every second step of an even grid of eighths or finer;
            // the beats themselves stay where they are.
            const bool swung = track.swing > 0.0f && perBar % 2 == 0 && perBar >= 8;
            // With 8 steps to the bar and a swing of 0.2, step 1 moves from beat 0.5 to 0.6 while
            // step 2 stays at 1.0. Step ends use the same function, so the step before a delayed
            // one grows by what the delayed one loses. i may equal perBar, which gives the end of
            // the bar.
            auto stepOffset = [&](int i) {
                return i * stepBeats + (swung && i % 2 == 1 ? track.swing * stepBeats : 0.0);
            };
            // Bars in a play count from 1 within the section. A toBar of 0 means up to the
            // section's end, and a larger one is cut to it.
            const int lastBar = play.toBar == 0 ? section.bars : std::min(play.toBar, section.bars);
            float sweepFrom = 1.0f;
            float sweepTo = 1.0f;
            // If several sweeps name the voice, the last one counts. Without one, 1 to 1 leaves
            // the cutoff scale at 1.
            for (const Sweep& sweep : section.sweeps) {
                if (sweep.voice == voice.name) {
                    sweepFrom = sweep.from;
                    sweepTo = sweep.to;
                }
            }
            std::vector<PendingNote> pending;
            // Turns the open notes into finished ones. It runs once nothing can lengthen them any
            // more.
            auto flush = [&]() {
                for (const PendingNote& p : pending) {
                    Note note;
                    note.start = grid.frame(p.startBeat);
                    // The length is the difference of two rounded positions, so a note ends on the
                    // very frame where the next step starts. At least one frame remains, however
                    // short the step.
                    note.gate = std::max<int64_t>(1, grid.frame(p.endBeat) - note.start);
                    note.frequency = p.frequency;
                    note.cutoffScale = p.cutoffScale;
                    // The seed depends on the track seed, the voice's name and the note's number
                    // within the voice, so changing one voice leaves the random variation of the
                    // others as it was.
                    note.seed = mixSeed(mixSeed(track.seed, nameHash(voice.name)), counters[voice.name]++);
                    Random humanise(note.seed);
                    note.velocity = std::clamp(p.velocity * (0.96f + 0.08f * humanise.uniform()), 0.0f, 1.5f);
                    notes[voice.name].push_back(note);
                }
                pending.clear();
            };
            for (int bar = play.fromBar; bar <= lastBar; ++bar) {
                // The pattern repeats from the play's first bar, the chords from the section's.
                // With fromBar 3, a two-bar pattern and four chords, bar 4 takes the second
                // pattern bar and the fourth chord, and bar 5 the first of each.
                const int patternBar = (bar - play.fromBar) % pattern.bars;
                const ChordSymbol& chord = section.chords[static_cast<size_t>(bar - 1) % section.chords.size()];
                for (int i = 0; i < perBar; ++i) {
                    const Step& step = pattern.steps[static_cast<size_t>(patternBar * perBar + i)];
                    const double beat = (firstBar + bar - 1) * 4.0 + stepOffset(i);
                    const double next = (firstBar + bar - 1) * 4.0 + stepOffset(i + 1);
                    // A hold lengthens the whole open chord and may cross a bar line, as the open
                    // notes outlive the bar. After a rest nothing is open, so it acts as a further
                    // rest.
                    if (step.kind == Step::Hold) {
                        for (PendingNote& p : pending) {
                            p.endBeat = next;
                        }
                        continue;
                    }
                    // Both a rest and a new note end what is sounding, so this comes before the
                    // two are told apart.
                    flush();
                    if (step.kind == Step::Rest) {
                        continue;
                    }
                    const double position = (beat - firstBar * 4.0) / (section.bars * 4.0);
                    PendingNote p;
                    p.startBeat = beat;
                    p.endBeat = next;
                    p.velocity = step.velocity * play.gain;
                    // The sweep moves by equal ratios: from 0.5 to 2, the middle of the section
                    // gives 0.5 * 4^0.5 = 1. Both ends must be above 0. The value is fixed at the
                    // note's start and does not change while it sounds.
                    p.cutoffScale = sweepFrom * std::pow(sweepTo / sweepFrom, static_cast<float>(position));
                    std::vector<int> midis;
                    if (step.kind == Step::Chord) {
                        midis = chordVoicing(track, base, chord, voice.type == "pad");
                    } else if (step.kind == Step::ScaleDegree) {
                        midis.push_back(degreeMidi(track, base, step.value));
                    } else if (step.kind == Step::ChordTone) {
                        midis.push_back(chordToneMidi(track, base, chord, step.value));
                    } else {
                        // The remaining step kinds carry no pitch of their own and take the
                        // chord's root.
                        midis.push_back(chordToneMidi(track, base, chord, 0));
                    }
                    for (int midi : midis) {
                        // Limits the pitch to about 16 Hz .. 8372 Hz, whatever octave and step add
                        // up to.
                        p.frequency = midiFrequency(std::clamp(midi, 12, 120));
                        pending.push_back(p);
                    }
                }
            }
            // The notes of the last steps are still open when the bars run out and would be lost
            // without this. Holds therefore do not reach into the next play.
            flush();
        }
        firstBar += section.bars;
    }
    return notes;
}

// Soft knee: unity below 0.7, then a smooth approach to 1.0.
float softClip(float x)
{
    const float magnitude = std::fabs(x);
    if (magnitude <= 0.7f) {
        return x;
    }
    // tanh has slope 1 at 0, so the curve leaves the straight part without a kink. An input of 1.0
    // gives 0.7 + 0.3 * tanh(1) = 0.93.
    const float shaped = 0.7f + 0.3f * std::tanh((magnitude - 0.7f) / 0.3f);
    return x < 0.0f ? -shaped : shaped;
}

}  // namespace

// Entry s belongs to section s of the track, which renderTrack relies on. Starts are computed from
// the bar count instead of summed: at tempo 120 a bar lasts 2000 ms, so a section after 8 bars
// starts at 16000 ms.
std::vector<SectionTiming> sectionTimings(const Track& track)
{
    std::vector<SectionTiming> timings;
    const double barMs = 4.0 * 60000.0 / track.tempo;
    int bar = 0;
    for (const Section& section : track.sections) {
        SectionTiming timing;
        timing.name = section.name;
        timing.firstBar = bar;
        timing.bars = section.bars;
        timing.startMs = bar * barMs;
        timing.lengthMs = section.bars * barMs;
        timings.push_back(timing);
        bar += section.bars;
    }
    return timings;
}

// The stages depend on their order. The ducking curve needs the kicks of the whole track before a
// voice is mixed, the effects need the finished sends, and the master gain needs the peak of the
// faded mix.
Rendering renderTrack(const Track& track, const RenderOptions& options)
{
    const int sampleRate = options.sampleRate;
    Rendering out;
    out.sampleRate = sampleRate;
    out.beatMs = 60000.0 / track.tempo;
    out.barMs = 4.0 * out.beatMs;
    out.sections = sectionTimings(track);
    int totalBars = 0;
    for (const Section& section : track.sections) {
        totalBars += section.bars;
    }
    out.musicMs = totalBars * out.barMs;

    const float rate = static_cast<float>(sampleRate);
    const Grid grid{sampleRate * 60.0 / track.tempo};
    const int64_t musicFrames = grid.frame(totalBars * 4.0);
    // The tail leaves room for echoes and reverb after the last bar; musicMs does not include it.
    const size_t frames = static_cast<size_t>(musicFrames + static_cast<int64_t>(track.tailSeconds * rate));
    std::vector<float> mixL(frames, 0.0f), mixR(frames, 0.0f);
    std::vector<float> reverbSend(frames, 0.0f), delaySend(frames, 0.0f);

    const std::map<std::string, std::vector<Note>> notes = scheduleNotes(track, grid);

    // Sidechain: every kick pushes the ducked voices down and lets them swell back within the beat.
    std::vector<float> duck(frames, 0.0f);
    // The dip lasts 0.55 of a beat but at most 0.3 s: 0.275 s at tempo 120, and the limit applies
    // below tempo 110.
    const int64_t duckFrames = static_cast<int64_t>(std::min(0.3, 0.55 * 60.0 / track.tempo) * sampleRate);
    const float duckAttack = 0.004f * rate;
    // Looks at every voice regardless of options.solo, so a voice rendered alone is still ducked
    // as in the full mix.
    for (const auto& [name, list] : notes) {
        if (track.voices.at(name).type != "kick") {
            continue;
        }
        for (const Note& note : list) {
            for (int64_t i = 0; i < duckFrames && note.start + i < static_cast<int64_t>(frames); ++i) {
                // The amount rises over the first 4 ms, which avoids a click, and falls off with
                // the square of the time left. Kicks of velocity 0.8 or more reach full strength,
                // softer ones proportionally less.
                const float x = 1.0f - static_cast<float>(i) / static_cast<float>(duckFrames);
                const float amount =
                    x * x * std::min(1.0f, static_cast<float>(i) / duckAttack) * std::min(1.0f, note.velocity / 0.8f);
                float& slot = duck[static_cast<size_t>(note.start + i)];
                // Overlapping kicks take the larger amount instead of the sum, so the curve stays
                // within 0 .. 1 and the ducked gain cannot change sign.
                slot = std::max(slot, amount);
            }
        }
    }

    std::vector<float> voiceL(frames), voiceR(frames);
    for (const auto& [name, list] : notes) {
        const Voice& voice = track.voices.at(name);
        if (!options.solo.empty() && options.solo != name) {
            continue;
        }
        // The two buffers are shared by all voices, so what the previous voice left has to go
        // first.
        std::fill(voiceL.begin(), voiceL.end(), 0.0f);
        std::fill(voiceR.begin(), voiceR.end(), 0.0f);
        for (const Note& note : list) {
            renderNote(voice, note, rate, voiceL, voiceR);
        }
        // At the centre both sides keep full level, and panning lowers just the far side: 0.5
        // gives 0.5 on the left and 1 on the right.
        const float panL = std::min(1.0f, 1.0f - voice.pan);
        const float panR = std::min(1.0f, 1.0f + voice.pan);
        for (size_t i = 0; i < frames; ++i) {
            const float g = voice.gain * (1.0f - voice.duck * duck[i]);
            const float l = voiceL[i] * g * panL;
            const float r = voiceR[i] * g * panR;
            mixL[i] += l;
            mixR[i] += r;
            // The sends are the mono mean taken after gain, pan and ducking, so echoes and reverb
            // follow the level of the voice in the mix.
            reverbSend[i] += (l + r) * 0.5f * voice.reverb;
            delaySend[i] += (l + r) * 0.5f * voice.delay;
        }
    }
    voiceL.clear();
    // clear() alone keeps the memory; this asks for it back before the fade and output buffers are
    // allocated.
    voiceL.shrink_to_fit();
    voiceR.clear();
    voiceR.shrink_to_fit();

    // Dotted-eighth ping-pong delay, then one shared room; the delay feeds the room a little.
    PingPongDelay delay(static_cast<int>(grid.frame(0.75)), 0.38f, 0.35f);
    Reverb reverb(rate, 0.84f, 0.45f);
    for (size_t i = 0; i < frames; ++i) {
        float dl = 0.0f, dr = 0.0f, rl = 0.0f, rr = 0.0f;
        // The delay runs first because the reverb takes a quarter of its output in the same frame.
        delay.process(delaySend[i], dl, dr);
        reverb.process(reverbSend[i] + 0.25f * (dl + dr), rl, rr);
        mixL[i] += dl + rl;
        mixR[i] += dr + rr;
    }

    // Section fades shape the master; the tail keeps the gain the last section ended with.
    std::vector<float> fade(frames, 1.0f);
    for (size_t s = 0; s < track.sections.size(); ++s) {
        const Section& section = track.sections[s];
        const SectionTiming& timing = out.sections[s];
        // Borders come from the same grid as the notes, so one section's end is the next one's
        // begin and no frame is skipped or written twice.
        const int64_t begin = grid.frame(timing.firstBar * 4.0);
        const int64_t end = grid.frame((timing.firstBar + section.bars) * 4.0);
        const int64_t inEnd = grid.frame((timing.firstBar + section.fadeInBars) * 4.0);
        const int64_t outBegin = grid.frame((timing.firstBar + section.bars - section.fadeOutBars) * 4.0);
        const bool last = s + 1 == track.sections.size();
        for (int64_t i = begin; i < (last ? static_cast<int64_t>(frames) : end); ++i) {
            float g = 1.0f;
            if (section.fadeInBars > 0 && i < inEnd) {
                const float p = static_cast<float>(i - begin) / static_cast<float>(inEnd - begin);
                // The square makes the start gentle: halfway through the fade the gain is 0.25.
                g *= p * p;
            }
            if (section.fadeOutBars > 0 && i >= outBegin) {
                // In the last section the loop runs on through the tail, past end. Without the
                // limit, p would exceed 1 and the squared gain would rise again.
                const float p = std::min(1.0f, static_cast<float>(i - outBegin) / static_cast<float>(end - outBegin));
                g *= (1.0f - p) * (1.0f - p);
            }
            fade[static_cast<size_t>(i)] = g;
        }
    }

    // Master: a gentle 20 Hz high-pass against offset and rumble, the fades, a soft
    // knee for the loudest transients, then a fixed peak.
    const float highPass = 1.0f / (1.0f + 2.0f * 3.14159265f * 20.0f / rate);
    float lastInL = 0.0f, lastInR = 0.0f, lastOutL = 0.0f, lastOutR = 0.0f;
    float peak = 0.0f;
    for (size_t i = 0; i < frames; ++i) {
        // Adds the change of the input to a slightly shrinking memory of the output, so a constant
        // offset dies away. The fade comes after the filter and does not disturb its memory.
        lastOutL = highPass * (lastOutL + mixL[i] - lastInL);
        lastOutR = highPass * (lastOutR + mixR[i] - lastInR);
        // The unfiltered input has to be saved here, as mixL and mixR are overwritten with the
        // result just below.
        lastInL = mixL[i];
        lastInR = mixR[i];
        mixL[i] = lastOutL * fade[i];
        mixR[i] = lastOutR * fade[i];
        peak = std::max({peak, std::fabs(mixL[i]), std::fabs(mixR[i])});
    }
    // Brings the peak to 1.25, so samples up to 0.56 of it stay below the knee and the loudest one
    // is shaped to about 0.985. A silent track keeps a drive of 1 instead of dividing by zero.
    const float drive = peak > 0.0f && options.master ? 1.25f / peak : 1.0f;
    float shapedPeak = 0.0f;
    for (size_t i = 0; i < frames; ++i) {
        if (options.master) {
            mixL[i] = softClip(mixL[i] * drive);
            mixR[i] = softClip(mixR[i] * drive);
        }
        shapedPeak = std::max({shapedPeak, std::fabs(mixL[i]), std::fabs(mixR[i])});
    }
    // Decibels to a linear level: a peakDb of -6 gives about 0.5.
    const float target = std::pow(10.0f, track.peakDb / 20.0f);
    const float makeup = shapedPeak > 0.0f && options.master ? target / shapedPeak : 1.0f;
    // The last 50 ms ramp down so that the end does not click, also without mastering. At 48000 Hz
    // these are 2400 frames, the last with a gain of 1/2400; a shorter track is ramped as a whole.
    const size_t endFade = std::min(frames, static_cast<size_t>(0.05f * rate));
    out.samples.resize(frames * 2);
    out.peak = 0.0f;
    for (size_t i = 0; i < frames; ++i) {
        float g = makeup;
        if (i >= frames - endFade) {
            g *= static_cast<float>(frames - i) / static_cast<float>(endFade);
        }
        out.samples[2 * i] = mixL[i] * g;
        out.samples[2 * i + 1] = mixR[i] * g;
        // Measured on the final samples, so it includes the closing ramp and is right without
        // mastering too.
        out.peak = std::max({out.peak, std::fabs(out.samples[2 * i]), std::fabs(out.samples[2 * i + 1])});
    }
    return out;
}

std::vector<double> noteTimesMs(const Track& track, const std::string& voice)
{
    // A grid of one frame per microsecond keeps the times exact to well below a millisecond.
    const Grid grid{1000000.0 * 60.0 / track.tempo};
    std::vector<double> times;
    const std::map<std::string, std::vector<Note>> notes = scheduleNotes(track, grid);
    const auto found = notes.find(voice);
    if (found != notes.end()) {
        for (const Note& note : found->second) {
            times.push_back(static_cast<double>(note.start) / 1000.0);
        }
        // Plays are scheduled one after another, so a later one may hold earlier notes. Sorting
        // puts equal times side by side, and unique then leaves one time per chord. Equal beats
        // round to the same frame, so comparing exactly is enough.
        std::sort(times.begin(), times.end());
        times.erase(std::unique(times.begin(), times.end()), times.end());
    }
    return times;
}

std::string sectionMapText(const Track& track, const std::vector<SectionTiming>& sections)
{
    const double beatMs = 60000.0 / track.tempo;
    double musicMs = 0.0;
    for (const SectionTiming& section : sections) {
        // The music ends with the section that reaches furthest; length_ms below adds the tail to
        // it.
        musicMs = std::max(musicMs, section.startMs + section.lengthMs);
    }
    char line[256];
    std::ostringstream out;
    out << "# section map of \"" << track.title << "\": times in ms from the first downbeat (0 ms)\n";
    std::snprintf(line, sizeof line, "tempo %g\nbeat_ms %.3f\nbar_ms %.3f\nmusic_ms %.0f\nlength_ms %.0f\n",
                  static_cast<double>(track.tempo), beatMs, 4.0 * beatMs, musicMs,
                  musicMs + track.tailSeconds * 1000.0);
    out << line;
    out << "# section name start_ms length_ms bars first_bar\n";
    for (const SectionTiming& section : sections) {
        std::snprintf(line, sizeof line, "section %s %.0f %.0f %d %d\n", section.name.c_str(), section.startMs,
                      section.lengthMs, section.bars, section.firstBar);
        out << line;
    }
    for (const auto& [name, voice] : track.voices) {
        if (voice.type != "crash") {
            continue;
        }
        const std::vector<double> times = noteTimesMs(track, name);
        // A crash voice that is defined but not played gets no hits line.
        if (times.empty()) {
            continue;
        }
        out << "# hits of the crash voice " << name << ": ms of each hit\nhits " << name;
        for (double time : times) {
            std::snprintf(line, sizeof line, " %.0f", time);
            out << line;
        }
        out << "\n";
    }
    return out.str();
}

}  // namespace musicgen
