// Music file checks made before and while a song is decoded: the signature
// of the two accepted formats, and the rate, channel and length limits.

#include "platform/SongFormat.h"

#include <algorithm>
#include <optional>

#include "base/FileUtils.h"
#include "platform/VorbisHeaders.h"

namespace democore {

namespace {

// An Ogg page header is 27 bytes and its segment table follows; the first
// packet of a Vorbis stream starts right after that table.
constexpr size_t OggHeaderBytes = 27;

bool startsWith(const std::string& bytes, size_t at, const std::string& text)
{
    return bytes.size() >= at + text.size() && bytes.compare(at, text.size(), text) == 0;
}

// Where the first packet of an Ogg stream starts, or 0 when the bytes are no
// Ogg page.
size_t firstOggPacket(const std::string& bytes)
{
    if (!startsWith(bytes, 0, "OggS") || bytes.size() < OggHeaderBytes) {
        return 0;
    }
    return OggHeaderBytes + static_cast<unsigned char>(bytes[OggHeaderBytes - 1]);
}

bool isOggVorbis(const std::string& bytes)
{
    const size_t packet = firstOggPacket(bytes);
    return packet > 0 && startsWith(bytes, packet, std::string("\x01vorbis", 7));
}

bool isWav(const std::string& bytes)
{
    return startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WAVE");
}

uint32_t readLittle32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    }
    return value;
}

bool endsWithIgnoringCase(const std::string& name, const std::string& suffix)
{
    return name.size() >= suffix.size() && toLowerAscii(name.substr(name.size() - suffix.size())) == suffix;
}

constexpr size_t WavChunkHeader = 8;

struct WavChunk {
    size_t at;        // where the chunk's header starts
    uint64_t length;  // what the header claims
};

// The first chunk of a WAV file named `id`, walking the chunk list from its
// start; none when the list ends, or a chunk before it runs past the file,
// first.
std::optional<WavChunk> findWavChunk(const std::string& bytes, const char* id)
{
    size_t at = 12;  // after "RIFF", the size and "WAVE"
    while (bytes.size() >= at + WavChunkHeader) {
        const uint64_t length = readLittle32(bytes, at + 4);
        if (bytes.compare(at, 4, id) == 0) {
            return WavChunk{at, length};
        }
        if (length >= bytes.size() - at - WavChunkHeader) {
            return std::nullopt;
        }
        at += WavChunkHeader + static_cast<size_t>(length) + (length & 1);
    }
    return std::nullopt;
}

// Whether a WAV file's format chunk names MPEG audio (0x50 layers 1 and 2,
// 0x55 layer 3), which libsndfile would decode with an MP3 decoder.
bool holdsMpeg(const std::string& bytes)
{
    const std::optional<WavChunk> format = findWavChunk(bytes, "fmt ");
    if (!format || bytes.size() < format->at + WavChunkHeader + 2) {
        return false;
    }
    const size_t tagAt = format->at + WavChunkHeader;
    const int tag = static_cast<unsigned char>(bytes[tagAt]) | static_cast<unsigned char>(bytes[tagAt + 1]) << 8;
    return tag == 0x50 || tag == 0x55;
}

}  // namespace

uint64_t missingWavBytes(const std::string& bytes)
{
    if (songFormatOf(bytes) != SongFormat::Wav) {
        return 0;
    }
    const std::optional<WavChunk> data = findWavChunk(bytes, "data");
    if (!data) {
        return 0;
    }
    const uint64_t held = bytes.size() - data->at - WavChunkHeader;
    return data->length > held ? data->length - held : 0;
}

std::string songFileProblem(const std::string& bytes, const std::string& name)
{
    const SongFormat format = songFormatOf(bytes);
    if (format == SongFormat::Unknown) {
        return "not an Ogg Vorbis or WAV file";
    }
    if (format == SongFormat::OggVorbis && !vorbisHeadersReadable(bytes)) {
        return "its Vorbis headers are broken";
    }
    if (format == SongFormat::Wav && holdsMpeg(bytes)) {
        return "a WAV file holding MPEG audio";
    }
    if (format == SongFormat::Wav && endsWithIgnoringCase(name, ".ogg")) {
        return "named .ogg but holds WAV";
    }
    if (format == SongFormat::OggVorbis && endsWithIgnoringCase(name, ".wav")) {
        return "named .wav but holds Ogg Vorbis";
    }
    return "";
}

SongFormat songFormatOf(const std::string& bytes)
{
    if (isOggVorbis(bytes)) {
        return SongFormat::OggVorbis;
    }
    return isWav(bytes) ? SongFormat::Wav : SongFormat::Unknown;
}

int64_t maxSongFrames(size_t fileBytes, int outputRate)
{
    return std::min(int64_t{MaxSongSeconds} * outputRate, static_cast<int64_t>(fileBytes) * MaxFramesPerFileByte);
}

std::string songHeaderProblem(int64_t fileRate, int channels, int64_t frames, size_t fileBytes, int outputRate)
{
    if (fileRate < MinSongRate || fileRate > MaxSongRate) {
        return "sample rate " + std::to_string(fileRate) + " Hz outside " + std::to_string(MinSongRate) + " to " +
               std::to_string(MaxSongRate);
    }
    if (channels < 1 || channels > MaxSongChannels) {
        return std::to_string(channels) + " channels, more than " + std::to_string(MaxSongChannels);
    }
    // In long double: a claimed count near 2^63 times the rate would overflow.
    const long double outputFrames = static_cast<long double>(frames) * outputRate / fileRate;
    if (frames > 0 && outputFrames > static_cast<long double>(maxSongFrames(fileBytes, outputRate))) {
        return "claims " + std::to_string(frames) + " frames, more than " + std::to_string(MaxSongSeconds / 60) +
               " minutes or a file of " + std::to_string(fileBytes) + " bytes can hold";
    }
    return "";
}

}  // namespace democore
