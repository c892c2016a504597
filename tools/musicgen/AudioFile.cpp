// Encodes through libsndfile into a temporary file beside the target and
// renames it into place, so a failed run never leaves a broken track behind.
// OGG files get a fixed stream serial, so the same PCM gives the same bytes.
#include "AudioFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace musicgen {

namespace {

uint32_t oggCrc(const unsigned char* data, size_t size)
{
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit) {
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            }
            table[i] = r;
        }
        ready = true;
    }
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc = (crc << 8) ^ table[((crc >> 24) & 0xFF) ^ data[i]];
    }
    return crc;
}

// libsndfile gives every Ogg stream a serial number drawn from the clock, so
// two renders of the same track would differ in those bytes alone. Rewrites the
// serial of every page (and the page checksum) so the file depends only on the PCM.
bool setOggSerial(const std::string& path, uint32_t serial)
{
    std::vector<unsigned char> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    size_t pos = 0;
    while (pos + 27 <= bytes.size()) {
        if (bytes[pos] != 'O' || bytes[pos + 1] != 'g' || bytes[pos + 2] != 'g' || bytes[pos + 3] != 'S') {
            return false;
        }
        const size_t segments = bytes[pos + 26];
        if (pos + 27 + segments > bytes.size()) {
            return false;
        }
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) {
            body += bytes[pos + 27 + i];
        }
        const size_t pageSize = 27 + segments + body;
        if (pos + pageSize > bytes.size()) {
            return false;
        }
        for (int i = 0; i < 4; ++i) {
            bytes[pos + 14 + i] = static_cast<unsigned char>(serial >> (8 * i));
            bytes[pos + 22 + i] = 0;
        }
        const uint32_t crc = oggCrc(bytes.data() + pos, pageSize);
        for (int i = 0; i < 4; ++i) {
            bytes[pos + 22 + i] = static_cast<unsigned char>(crc >> (8 * i));
        }
        pos += pageSize;
    }
    if (pos != bytes.size()) {
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

bool writeAudioFile(const std::string& path, const std::vector<float>& samples, int sampleRate, double quality,
                    std::string& error)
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
    if (!wav && !setOggSerial(temporary, 0x76656C6Cu)) {
        error = "cannot make the Ogg stream serial of " + temporary + " fixed";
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

}  // namespace musicgen
