// Encodes through libsndfile into a temporary file beside the target and
// renames it into place, so a failed run never leaves a broken track behind.
#include "AudioFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>

namespace musicgen {

bool writeAudioFile(const std::string& path, const std::vector<float>& samples, int sampleRate,
                    double quality, std::string& error)
{
    const bool wav = path.size() >= 4 && path.compare(path.size() - 4, 4, ".wav") == 0;
    SF_INFO info = {};
    info.samplerate = sampleRate;
    info.channels = 2;
    info.format = wav ? (SF_FORMAT_WAV | SF_FORMAT_PCM_16) : (SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    const std::string temporary = path + ".part";
    SNDFILE* file = sf_open(temporary.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        error = "cannot open " + temporary + " for writing: " + sf_strerror(nullptr);
        return false;
    }
    if (!wav) {
        double level = quality;
        sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &level, sizeof level);
    } else {
        // Float to 16-bit conversion with clipping instead of wrap-around.
        sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    }
    // Written in blocks: the Vorbis encoder takes stack space in proportion to
    // the block handed to it, and a whole track at once overflows the stack.
    const sf_count_t frames = static_cast<sf_count_t>(samples.size() / 2);
    const sf_count_t block = 4096;
    sf_count_t written = 0;
    while (written < frames) {
        const sf_count_t count = std::min(block, frames - written);
        const sf_count_t done = sf_writef_float(file, samples.data() + 2 * written, count);
        written += done;
        if (done != count) {
            break;
        }
    }
    const int closed = sf_close(file);
    if (written != frames || closed != 0) {
        error = "writing " + temporary + " failed";
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot rename " + temporary + " to " + path;
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace musicgen
