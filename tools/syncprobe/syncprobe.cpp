// Measures recorded sound and picture against each other, for the sound
// server test and the A/V benchmark. Recordings are raw s16le stereo at
// 44.1 kHz (what parec and ffmpeg write); brightness is one line per video
// frame, "time_s,luma" (ffprobe's signalstats YAVG).
//
//   syncprobe lag SONG RECORDING
//       where the song (any file vella plays) starts in the recording:
//       prints "lag_ms=L correlation=C" (C near 1: the recording is the song)
//   syncprobe events RECORDING BRIGHTNESS AUDIO_START_S
//       pairs each flash (a frame turning bright) with the nearest click (a
//       jump in loudness; the recording starts at AUDIO_START_S on the
//       brightness times' clock) and prints every offset (flash minus click,
//       ms), then
//       "pairs=N median_ms=M spread_ms=S" (spread: interquartile range)

#include <kiss_fft.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/SoundFileReader.h"

namespace {

constexpr double Rate = 44100.0;

bool readBytes(const std::string& path, std::string& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

// The left channel of a raw s16le stereo recording, -1..1.
std::vector<float> readRecording(const std::string& path)
{
    std::string bytes;
    std::vector<float> left;
    if (!readBytes(path, bytes)) {
        return left;
    }
    const size_t frames = bytes.size() / 4;
    left.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        const int16_t value =
            static_cast<int16_t>(static_cast<uint8_t>(bytes[i * 4]) | (static_cast<uint8_t>(bytes[i * 4 + 1]) << 8));
        left[i] = value / 32768.0f;
    }
    return left;
}

std::vector<float> readSong(const std::string& path, size_t maxFrames)
{
    std::string bytes;
    std::vector<float> left;
    if (!readBytes(path, bytes)) {
        return left;
    }
    democore::SoundFileReader reader(bytes);
    if (!reader.open()) {
        return left;
    }
    std::vector<float> stereo(maxFrames * 2);
    const int64_t got = reader.readStereo(stereo.data(), static_cast<int64_t>(maxFrames));
    left.resize(static_cast<size_t>(got));
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] = stereo[i * 2];
    }
    return left;
}

// Cross-correlation of the recording with the song through one FFT size.
int lagCommand(const std::string& songPath, const std::string& recordingPath)
{
    const std::vector<float> recording = readRecording(recordingPath);
    const std::vector<float> song = readSong(songPath, std::min<size_t>(recording.size(), 3 * 44100));
    if (recording.empty() || song.empty()) {
        std::fprintf(stderr, "syncprobe: cannot read the song or the recording\n");
        return 2;
    }
    size_t size = 1;
    while (size < recording.size() + song.size()) {
        size *= 2;
    }
    std::vector<kiss_fft_cpx> a(size, {0, 0});
    std::vector<kiss_fft_cpx> b(size, {0, 0});
    for (size_t i = 0; i < recording.size(); ++i)
        a[i].r = recording[i];
    for (size_t i = 0; i < song.size(); ++i)
        b[i].r = song[i];
    kiss_fft_cfg forward = kiss_fft_alloc(static_cast<int>(size), 0, nullptr, nullptr);
    kiss_fft_cfg inverse = kiss_fft_alloc(static_cast<int>(size), 1, nullptr, nullptr);
    std::vector<kiss_fft_cpx> fa(size);
    std::vector<kiss_fft_cpx> fb(size);
    kiss_fft(forward, a.data(), fa.data());
    kiss_fft(forward, b.data(), fb.data());
    for (size_t i = 0; i < size; ++i) {
        const kiss_fft_cpx x = fa[i];
        const kiss_fft_cpx y = fb[i];
        fa[i].r = x.r * y.r + x.i * y.i;  // x times conjugate y
        fa[i].i = x.i * y.r - x.r * y.i;
    }
    kiss_fft(inverse, fa.data(), a.data());
    kiss_fft_free(forward);
    kiss_fft_free(inverse);

    size_t best = 0;
    for (size_t lag = 0; lag + song.size() <= recording.size() + song.size() / 2 && lag < size; ++lag) {
        if (a[lag].r > a[best].r) {
            best = lag;
        }
    }
    double songEnergy = 0.0;
    double recordingEnergy = 0.0;
    for (size_t i = 0; i < song.size(); ++i) {
        songEnergy += double(song[i]) * song[i];
        if (best + i < recording.size()) {
            recordingEnergy += double(recording[best + i]) * recording[best + i];
        }
    }
    const double correlation = a[best].r / size / std::sqrt(songEnergy * recordingEnergy + 1e-12);
    std::printf("lag_ms=%.1f correlation=%.3f\n", best * 1000.0 / Rate, correlation);
    return 0;
}

// Times (ms) where the loudness over 1 ms windows first rises far above
// the level before, at least `gap` ms apart.
std::vector<double> clickTimes(const std::vector<float>& audio, double gapMs)
{
    const size_t window = 44;
    std::vector<double> times;
    double last = -1e9;
    float previous = 0.0f;
    for (size_t start = 0; start + window <= audio.size(); start += window) {
        float peak = 0.0f;
        for (size_t i = start; i < start + window; ++i)
            peak = std::max(peak, std::fabs(audio[i]));
        const double ms = start * 1000.0 / Rate;
        if (peak > 0.2f && peak > previous * 4.0f && ms - last > gapMs) {
            // The first sample of the window over half the window's peak.
            size_t onset = start;
            while (onset < start + window && std::fabs(audio[onset]) < peak * 0.5f)
                ++onset;
            times.push_back(onset * 1000.0 / Rate);
            last = ms;
        }
        previous = std::max(peak, previous * 0.9f);
    }
    return times;
}

// Times (ms) of frames that turn bright after a dark one.
std::vector<double> flashTimes(const std::string& text)
{
    std::vector<double> times;
    double previous = 255.0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        double seconds = 0.0;
        double luma = 0.0;
        if (std::sscanf(line.c_str(), "%lf,%lf", &seconds, &luma) != 2)
            continue;
        if (luma > 125.0 && previous <= 125.0)
            times.push_back(seconds * 1000.0);
        previous = luma;
    }
    return times;
}

double quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    const double at = q * (values.size() - 1);
    const size_t low = static_cast<size_t>(at);
    const size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - low);
}

int eventsCommand(const std::string& recordingPath, const std::string& brightnessPath, double audioStartSeconds)
{
    const std::vector<float> audio = readRecording(recordingPath);
    std::string brightness;
    if (audio.empty() || !readBytes(brightnessPath, brightness)) {
        std::fprintf(stderr, "syncprobe: cannot read the recording or the brightness\n");
        return 2;
    }
    std::vector<double> clicks = clickTimes(audio, 100.0);
    for (double& click : clicks)
        click += audioStartSeconds * 1000.0;
    const std::vector<double> flashes = flashTimes(brightness);
    std::vector<double> offsets;
    for (double flash : flashes) {
        double nearest = 1e9;
        for (double click : clicks) {
            if (std::fabs(flash - click) < std::fabs(nearest))
                nearest = flash - click;
        }
        if (std::fabs(nearest) < 500.0) {
            offsets.push_back(nearest);
            std::printf("flash %.1f ms offset %.1f ms\n", flash, nearest);
        }
    }
    if (offsets.empty()) {
        std::printf("pairs=0 clicks=%zu flashes=%zu\n", clicks.size(), flashes.size());
        return 1;
    }
    std::printf("pairs=%zu median_ms=%.1f spread_ms=%.1f\n", offsets.size(), quantile(offsets, 0.5),
                quantile(offsets, 0.75) - quantile(offsets, 0.25));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "lag" && argc == 4) {
        return lagCommand(argv[2], argv[3]);
    }
    if (command == "events" && argc == 5) {
        return eventsCommand(argv[2], argv[3], std::atof(argv[4]));
    }
    std::fprintf(stderr, "usage: syncprobe lag SONG RECORDING\n"
                         "       syncprobe events RECORDING BRIGHTNESS AUDIO_START_S\n");
    return 2;
}
