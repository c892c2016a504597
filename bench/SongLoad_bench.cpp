// Loading the production's music (data/audio/vella.ogg) on the silent output:
// the time until load returns and playback may start (the first seconds
// decoded), and the time until the whole song is decoded, which is what a
// load that decodes everything before returning would cost.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Song.h"
#include "platform/Sound.h"

namespace {

using democore::Song;
using democore::Sound;

const std::string songPath =
    (std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "audio" / "vella.ogg").string();

Sound* openOutput()
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Sound* sound = Sound::instance() ? Sound::instance() : Sound::create();
    return sound->init() ? sound : nullptr;
}

void BM_SongReadyToPlay(benchmark::State& state)
{
    if (!openOutput()) {
        state.SkipWithError("no audio output");
        return;
    }
    for (auto _ : state) {
        Song song;
        if (!song.load(songPath)) {
            state.SkipWithError("cannot load the music");
            return;
        }
        song.waitForFrames(static_cast<int64_t>(Song::LeadSeconds) * song.getSampleRate());
        state.PauseTiming();
        song.release();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SongReadyToPlay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_SongDecodedWhole(benchmark::State& state)
{
    if (!openOutput()) {
        state.SkipWithError("no audio output");
        return;
    }
    for (auto _ : state) {
        Song song;
        if (!song.load(songPath)) {
            state.SkipWithError("cannot load the music");
            return;
        }
        song.waitForFrames(song.getFrameCount());
        state.PauseTiming();
        song.release();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SongDecodedWhole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
