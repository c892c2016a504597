// Tests of the music generator: bar math, headroom, determinism, the section
// map, description errors and the OGG round trip.
#include "AudioFile.h"
#include "Renderer.h"
#include "Track.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace musicgen;

std::string oneBarTrack(const std::string& tempo, const std::string& seed)
{
    return "title test\n"
           "tempo " +
           tempo +
           "\n"
           "key A minor\n"
           "seed " +
           seed +
           "\n"
           "tail 0\n"
           "voice kick kick gain=1 decay=0.2\n"
           "voice hat hat gain=0.4 decay=0.04\n"
           "voice bass bass octave=1 cutoff=300 duck=0.5\n"
           "voice pad pad octave=4 attack=0.2 reverb=0.5\n"
           "pattern four kick : x...x...x...x...\n"
           "pattern hats hat : ..x. ..x. ..x. ..X.\n"
           "pattern line bass : 0 . 0 3 . 0 2 -\n"
           "pattern chord pad : *\n"
           "section only 1\n"
           "chords 6+\n"
           "play four\nplay hats\nplay line\nplay chord\n";
}

Track parseClean(const std::string& text)
{
    std::vector<std::string> errors;
    Track track = parseTrack(text, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    return track;
}

struct BarCase {
    const char* tempo;
    int64_t frames;  // 4 beats of 60 / tempo seconds at 44.1 kHz
};

TEST(Musicgen, RenderedBarHasExactLengthAndHeadroom)
{
    const BarCase cases[] = {{"120", 88200}, {"125", 84672}, {"90", 117600}};
    for (const BarCase& c : cases) {
        const Rendering rendering = renderTrack(parseClean(oneBarTrack(c.tempo, "3")));
        EXPECT_EQ(rendering.frames(), c.frames) << "tempo " << c.tempo;
        float peak = 0.0f;
        double energy = 0.0;
        for (float sample : rendering.samples) {
            ASSERT_TRUE(std::isfinite(sample));
            peak = std::max(peak, std::fabs(sample));
            energy += static_cast<double>(sample) * sample;
        }
        // Mastered to -1 dBFS: below full scale, and the bar is not silent.
        EXPECT_LT(peak, 0.9f);
        EXPECT_GT(peak, 0.85f);
        EXPECT_GT(std::sqrt(energy / static_cast<double>(rendering.samples.size())), 0.05);
    }
}

TEST(Musicgen, SameSeedRendersIdenticalSamplesAndAnotherSeedDiffers)
{
    const Rendering first = renderTrack(parseClean(oneBarTrack("120", "7")));
    const Rendering again = renderTrack(parseClean(oneBarTrack("120", "7")));
    const Rendering other = renderTrack(parseClean(oneBarTrack("120", "8")));
    ASSERT_EQ(first.samples.size(), again.samples.size());
    EXPECT_TRUE(first.samples == again.samples);
    ASSERT_EQ(first.samples.size(), other.samples.size());
    EXPECT_FALSE(first.samples == other.samples);
}

// A bell with no FM brightness is a pure sine, so counting zero crossings
// measures the pitch the key, scale, chord and step put on the note.
TEST(Musicgen, StepsSoundAtTheirPitchInKeyAndChord)
{
    struct PitchCase {
        const char* key;
        const char* chord;
        const char* step;
        int octave;
        double hertz;
    };
    const PitchCase cases[] = {
        {"A minor", "1", "s0", 4, 440.0},    // tonic
        {"A minor", "1", "s2", 4, 523.25},   // minor third: C5
        {"A dorian", "1", "s5", 4, 739.99},  // dorian sixth: F#5
        {"A minor", "6", "0", 4, 349.23},    // root of VI sits below the tonic: F4
        {"A minor", "6", "1", 4, 440.0},     // third of F major: A4
        {"A minor", "4", "2", 4, 880.0},     // iv sits above the tonic (D5); its fifth is A5
        {"F major", "5", "0", 3, 130.81},    // root of V below the tonic: C3
        {"F major", "1", "3", 3, 349.23},    // chord tone 3: root an octave up
        {"F major", "1", "s-1", 3, 164.81},  // leading tone below the tonic: E3
    };
    for (const PitchCase& c : cases) {
        const std::string text = std::string("tempo 60\ntail 0\nkey ") + c.key +
                                 "\nvoice sine bell tone=0 decay=10 release=0.01 octave=" + std::to_string(c.octave) +
                                 "\npattern p sine : " + c.step + "\nsection a 1\nchords " + c.chord + "\nplay p\n";
        const Rendering rendering = renderTrack(parseClean(text));
        // Count rising zero crossings of the left channel over one second from 0.5 s on.
        int crossings = 0;
        for (int64_t i = 22050; i < 22050 + 44100; ++i) {
            if (rendering.samples[2 * i] <= 0.0f && rendering.samples[2 * (i + 1)] > 0.0f) {
                ++crossings;
            }
        }
        EXPECT_NEAR(crossings, c.hertz, 1.5) << c.key << " chord " << c.chord << " step " << c.step;
    }
}

TEST(Musicgen, SectionMapStartsEverySectionOnItsBarLine)
{
    const Track track = parseClean("title map\ntempo 125\ntail 2\n"
                                   "section intro 8\nsection verse 12\nsection outro 4\n");
    const std::vector<SectionTiming> timings = sectionTimings(track);
    ASSERT_EQ(timings.size(), 3u);
    EXPECT_DOUBLE_EQ(timings[1].startMs, 8 * 1920.0);
    EXPECT_DOUBLE_EQ(timings[2].startMs, 20 * 1920.0);
    EXPECT_EQ(timings[2].firstBar, 20);
    const std::string map = sectionMapText(track, timings);
    EXPECT_NE(map.find("bar_ms 1920.000\n"), std::string::npos) << map;
    EXPECT_NE(map.find("beat_ms 480.000\n"), std::string::npos) << map;
    EXPECT_NE(map.find("section verse 15360 23040 12 8\n"), std::string::npos) << map;
    EXPECT_NE(map.find("music_ms 46080\nlength_ms 48080\n"), std::string::npos) << map;
}

TEST(Musicgen, NoteTimesFollowTheGridSwingAndCrashHitsAreMapped)
{
    const Track track = parseClean("tempo 120\nswing 0.5\n"
                                   "voice hat hat\nvoice crash crash\n"
                                   "pattern eighths hat : xxxx....\npattern one crash : X\n"
                                   "section a 2\nplay eighths\n"
                                   "section b 1\nplay one\nplay eighths\n");
    // Every second eighth comes half a step (125 ms) late; the beats stay put.
    const std::vector<double> hats = noteTimesMs(track, "hat");
    const std::vector<double> expected = {0, 375, 500, 875, 2000, 2375, 2500, 2875, 4000, 4375, 4500, 4875};
    EXPECT_EQ(hats, expected);
    EXPECT_TRUE(noteTimesMs(track, "nobody").empty());
    const std::string map = sectionMapText(track, sectionTimings(track));
    EXPECT_NE(map.find("\nhits crash 4000\n"), std::string::npos) << map;
}

TEST(Musicgen, BadDescriptionLinesAreReportedAndSkipped)
{
    struct BadLine {
        const char* line;
        const char* message;
    };
    const BadLine cases[] = {
        {"tempo fast", "tempo"},
        {"tempo 4000", "tempo"},
        {"key H minor", "key"},
        {"swing 0.9", "swing"},
        {"voice lead theremin", "known type"},
        {"voice lead lead gain=loud", "bad number"},
        {"voice lead lead wobble=3", "unknown voice setting"},
        {"pattern broken kick bars=3 : x...", "not a multiple"},
        {"pattern notes bass : 0 1 q2 3", "bad step"},
        {"chords 9", "outside a section"},
        {"section nothing 0", "bar count"},
        {"dance", "unknown"},
    };
    for (const BadLine& c : cases) {
        std::vector<std::string> errors;
        const Track track = parseTrack(std::string("tempo 100\n") + c.line + "\nkey D dorian\n", errors);
        ASSERT_FALSE(errors.empty()) << c.line;
        EXPECT_NE(errors.front().find("line 2: "), std::string::npos) << errors.front();
        EXPECT_NE(errors.front().find(c.message), std::string::npos) << errors.front();
        // The lines around the bad one still count.
        EXPECT_FLOAT_EQ(track.tempo, 100.0f) << c.line;
        EXPECT_EQ(track.tonic, 2) << c.line;
        EXPECT_EQ(track.scale, "dorian") << c.line;
    }

    // Dangling references are dropped with a message; what remains renders.
    std::vector<std::string> errors;
    const Track track = parseTrack("pattern p ghost : x...\nsection a 1\nplay p\nplay missing\n", errors);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_TRUE(track.patterns.empty());
    EXPECT_TRUE(track.sections.at(0).plays.empty());
    const Rendering silent = renderTrack(track);
    EXPECT_EQ(silent.frames(), 88200 + 3 * 44100);
    EXPECT_EQ(silent.peak, 0.0f);

    // Absurd lengths are cut at 20 minutes instead of allocating for hours.
    errors.clear();
    const Track endless = parseTrack("tempo 20\nsection a 500\nsection b 1\n", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("longer than 20 minutes"), std::string::npos) << errors[0];
    EXPECT_TRUE(endless.sections.empty());
}

TEST(Musicgen, OggFileDecodesToTheRenderedLengthAndIsReproducible)
{
    const Rendering rendering = renderTrack(parseClean(oneBarTrack("120", "1")));
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("musicgen_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "bar.ogg").string();
    std::string error;
    ASSERT_TRUE(writeAudioFile(path, rendering.samples, rendering.sampleRate, 0.4, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));

    SF_INFO info = {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, 44100);
    EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_VORBIS);
    std::vector<float> decoded(static_cast<size_t>(info.frames) * 2);
    EXPECT_EQ(sf_readf_float(file, decoded.data(), info.frames), rendering.frames());
    sf_close(file);
    float peak = 0.0f;
    for (float sample : decoded) {
        peak = std::max(peak, std::fabs(sample));
    }
    EXPECT_LT(peak, 1.0f);

    // The same PCM gives the same file, byte for byte (the Ogg stream serial is fixed).
    const std::string second = (dir / "again.ogg").string();
    ASSERT_TRUE(writeAudioFile(second, rendering.samples, rendering.sampleRate, 0.4, error)) << error;
    std::ifstream a(path, std::ios::binary);
    std::ifstream b(second, std::ios::binary);
    const std::string bytesA((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
    const std::string bytesB((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(bytesA.empty());
    EXPECT_TRUE(bytesA == bytesB);

    // A directory that does not exist fails cleanly.
    EXPECT_FALSE(writeAudioFile((dir / "no" / "such.ogg").string(), rendering.samples, 44100, 0.4, error));
    EXPECT_FALSE(error.empty());
    std::filesystem::remove_all(dir);
}

}  // namespace
