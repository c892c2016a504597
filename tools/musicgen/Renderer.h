// Turns a parsed track into stereo PCM: places every pattern step of every
// section on the beat grid, renders the notes, mixes voices with sidechain
// ducking, delay and reverb, and masters the sum to a fixed peak.
#pragma once

#include "Track.h"

#include <cstdint>
#include <string>
#include <vector>

namespace musicgen {

struct SectionTiming {
    std::string name;
    int firstBar = 0;  // 0-based bar of the whole track
    int bars = 0;
    double startMs = 0.0;
    double lengthMs = 0.0;
};

struct Rendering {
    int sampleRate = 44100;
    std::vector<float> samples;  // interleaved stereo
    double beatMs = 0.0;
    double barMs = 0.0;
    double musicMs = 0.0;  // end of the last bar
    std::vector<SectionTiming> sections;
    float peak = 0.0f;  // largest absolute sample after mastering

    int64_t frames() const { return static_cast<int64_t>(samples.size() / 2); }
};

// Section positions only (no audio): the bar math the section map is made of.
std::vector<SectionTiming> sectionTimings(const Track& track);

struct RenderOptions {
    int sampleRate = 44100;
    bool master = true;  // false: no soft knee and no peak normalisation (for balancing voices)
    std::string solo;    // when set, only this voice plays
};

// Renders the whole track: the bars of all sections plus the track's tail.
Rendering renderTrack(const Track& track, const RenderOptions& options = RenderOptions());

// Start times in ms of every note a voice plays, in order (for placing triggers).
std::vector<double> noteTimesMs(const Track& track, const std::string& voice);

// Machine-readable section map: tempo and bar lines, one line per section, and
// one "hits" line per crash voice with the times of its hits.
std::string sectionMapText(const Track& track, const std::vector<SectionTiming>& sections);

}  // namespace musicgen
