#pragma once
// What a music file must be before it is decoded: one of the formats the
// production ships, told by its first bytes, and within the limits of rate,
// channels and length that keep a small broken file from costing seconds or
// gigabytes.

#include <cstdint>
#include <string>

namespace democore {

enum class SongFormat { Unknown, OggVorbis, Wav };

// The format the file's signature names: an Ogg stream whose first packet is
// a Vorbis identification header, or a RIFF WAVE file (tools and tests write
// WAV). Everything else, MP3 and FLAC included, is Unknown.
SongFormat songFormatOf(const std::string& bytes);

// Why the file is refused before any decoder sees it, or empty when it may
// be decoded: it is not Ogg Vorbis or WAV by its signature, its Vorbis
// headers are broken (see VorbisHeaders.h), it is a WAV file holding MPEG
// audio (MP3 is refused inside WAV as on its own), or its name ends in ".ogg"
// or ".wav" (in any case) and it holds the other format.
std::string songFileProblem(const std::string& bytes, const std::string& name);

// The bytes a WAV file's data chunk claims beyond those the file holds: a file
// cut short, which plays as far as its data goes. 0 for a whole file and for
// anything but WAV.
uint64_t missingWavBytes(const std::string& bytes);

// A song is decoded to at most this long at the output rate.
constexpr int MaxSongSeconds = 15 * 60;
// Decoded frames (at the output rate) a file may give per byte it holds:
// twice what a minute of silence comes to at Vorbis's lowest quality (246
// at 44.1 kHz); songs with something to hear give 2 to 20.
constexpr int64_t MaxFramesPerFileByte = 512;
// Sample rates and channel counts a song may have.
constexpr int MinSongRate = 8000;
constexpr int MaxSongRate = 192000;
constexpr int MaxSongChannels = 8;

// The most frames a song of `fileBytes` bytes may decode to at `outputRate`.
int64_t maxSongFrames(size_t fileBytes, int outputRate);

// Why a file with this header is refused before decoding, or empty when it
// is within the limits. `frames` is what the header claims at `fileRate`
// (0 or less when unknown).
std::string songHeaderProblem(int64_t fileRate, int channels, int64_t frames, size_t fileBytes, int outputRate);

}  // namespace democore
