// A music track as its text description states it: tempo, key, voices,
// step patterns and the sections that play them. Parsing never throws; every
// line it cannot use is reported in `errors` and skipped.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace musicgen {

// One synthesiser voice: a sound type and the knobs the description may set.
struct Voice {
    std::string name;
    std::string type;        // kick, snare, clap, hat, openhat, crash, riser, bass, pad, lead, pluck, keys, bell
    float gain = 0.5f;       // linear level into the mix
    float pan = 0.0f;        // -1 left .. +1 right
    int octave = 3;          // octave of the tonic the voice plays around (A3 = 57 with key A)
    float cutoff = 2000.0f;  // filter cutoff in Hz
    float resonance = 0.2f;  // 0 .. 0.95
    float envAmount = 2.0f;  // filter envelope depth, multiples of cutoff
    float attack = 0.005f;   // seconds
    float decay = 0.25f;     // seconds
    float sustain = 0.7f;    // 0 .. 1
    float release = 0.15f;   // seconds
    float detune = 8.0f;     // cents between unison oscillators
    float width = 0.5f;      // stereo spread of unison voices, 0 .. 1
    float reverb = 0.0f;     // send level to the reverb
    float delay = 0.0f;      // send level to the tempo delay
    float duck = 0.0f;       // how far the kick ducks this voice, 0 .. 1
    float tone = 1.0f;       // type-specific colour (drum pitch factor, FM index, ...)
};

// One step of a pattern.
struct Step {
    enum Kind { Rest, Hold, Hit, ChordTone, ScaleDegree, Chord };
    Kind kind = Rest;
    int value = 0;  // chord tone index or scale degree
    float velocity = 0.8f;
};

struct Pattern {
    std::string name;
    std::string voice;
    int bars = 1;
    std::vector<Step> steps;  // bars * steps-per-bar entries
};

// A pattern placed in a section, restricted to bars [fromBar, toBar] (1-based, inclusive).
struct Play {
    std::string pattern;
    float gain = 1.0f;
    int fromBar = 1;
    int toBar = 0;  // 0: until the section's end
};

// A diatonic chord: triad on a scale degree (1-based), optionally with its seventh.
struct ChordSymbol {
    int degree = 1;
    bool seventh = false;
};

// A filter sweep: the voice's cutoff is multiplied by a factor that moves
// from `from` to `to` across the section.
struct Sweep {
    std::string voice;
    float from = 1.0f;
    float to = 1.0f;
};

struct Section {
    std::string name;
    int bars = 0;
    std::vector<ChordSymbol> chords;  // one per bar, cycled
    std::vector<Play> plays;
    std::vector<Sweep> sweeps;
    int fadeInBars = 0;   // master gain rises from silence over the first bars
    int fadeOutBars = 0;  // master gain falls to silence over the last bars
};

struct Track {
    std::string title;
    float tempo = 120.0f;  // quarter notes per minute
    int tonic = 9;         // pitch class of the key (C = 0)
    std::string scale = "minor";
    unsigned int seed = 1;
    float tailSeconds = 3.0f;  // rendered after the last bar so reverb and delay ring out
    float peakDb = -1.0f;      // master peak after normalisation, dBFS
    float swing = 0.0f;        // 0 .. 0.5: every second step of a grid of eighths or finer comes that many steps late
    std::map<std::string, Voice> voices;
    std::map<std::string, Pattern> patterns;
    std::vector<Section> sections;
};

// Parses a description. Bad lines are reported as "line N: ..." in `errors`.
Track parseTrack(const std::string& text, std::vector<std::string>& errors);

// Semitone offsets of a named scale (7 entries); an unknown name yields the minor scale.
const std::vector<int>& scaleSteps(const std::string& name);

}  // namespace musicgen
