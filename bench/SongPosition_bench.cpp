// How well the music position follows the wall clock on SDL's dummy audio
// driver (the output used when there is no sound device): a silent 12 s song
// plays for 10 s while its position is read every millisecond. Reported in
// ms: the mean offset of position against wall time, the spread of that
// offset (max - min), the largest deviation from the mean, and the drift
// between the first and the last second. The first 50 ms are left out of the
// statistics: the position holds at 0 until the output lag (one buffer) has
// passed.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Song.h"
#include "platform/Sound.h"

namespace {

using democore::Song;
using democore::Sound;

std::string silentWav(int rate, int frames)
{
    auto put = [](std::string& out, unsigned value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
        }
    };
    const unsigned dataSize = static_cast<unsigned>(frames) * 4;
    std::string wav = "RIFF";
    put(wav, 36 + dataSize, 4);
    wav += "WAVEfmt ";
    put(wav, 16, 4);
    put(wav, 1, 2);
    put(wav, 2, 2);
    put(wav, static_cast<unsigned>(rate), 4);
    put(wav, static_cast<unsigned>(rate) * 4, 4);
    put(wav, 4, 2);
    put(wav, 16, 2);
    wav += "data";
    put(wav, dataSize, 4);
    wav.append(dataSize, '\0');
    return wav;
}

void BM_SongPositionAgainstWallClock(benchmark::State& state)
{
    const double seconds = static_cast<double>(state.range(0));
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Sound* sound = Sound::create();
    if (!sound->init()) {
        state.SkipWithError("no audio output");
        sound->close();
        return;
    }
    for (auto _ : state) {
        Song song;
        song.loadFromMemory(silentWav(44100, 44100 * static_cast<int>(seconds + 2)), "silence.wav");
        song.play();
        const double start = Sound::now();
        std::vector<double> offsets;
        std::vector<double> times;
        int backwards = 0;
        int last = 0;
        while (Sound::now() - start < seconds) {
            const int position = song.getPosition();
            const double wall = (Sound::now() - start) * 1000.0;
            if (position < last) {
                ++backwards;
            }
            last = position;
            if (wall >= 50.0) {
                offsets.push_back(position - wall);
                times.push_back(wall);
            }
            SDL_Delay(1);
        }
        double sum = 0.0;
        for (double o : offsets) {
            sum += o;
        }
        const double mean = sum / static_cast<double>(offsets.size());
        const auto [lo, hi] = std::minmax_element(offsets.begin(), offsets.end());
        double firstSecond = 0.0;
        double lastSecond = 0.0;
        int firstCount = 0;
        int lastCount = 0;
        for (size_t i = 0; i < offsets.size(); ++i) {
            if (times[i] < 1000.0) {
                firstSecond += offsets[i];
                ++firstCount;
            } else if (times[i] > seconds * 1000.0 - 1000.0) {
                lastSecond += offsets[i];
                ++lastCount;
            }
        }
        state.counters["mean_offset_ms"] = mean;
        state.counters["spread_ms"] = *hi - *lo;
        state.counters["max_dev_ms"] = std::max(*hi - mean, mean - *lo);
        state.counters["drift_ms"] = lastSecond / std::max(lastCount, 1) - firstSecond / std::max(firstCount, 1);
        state.counters["backwards"] = backwards;
        state.counters["samples"] = static_cast<double>(offsets.size());
        song.release();
    }
    sound->close();
}
BENCHMARK(BM_SongPositionAgainstWallClock)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
