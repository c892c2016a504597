// Music decoding and playback control: WAV made at test time, tiny OGG and MP3
// fixtures, and the sound system on SDL's silent dummy driver. Playback is
// driven by calling the song's render directly after detaching it from the
// device, so nothing depends on the audio thread's timing.

#include "platform/Song.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ScopedGlobals.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "platform/MainLoop.h"
#include "platform/Sound.h"

namespace {

using democore::Song;
using democore::Sound;

const std::string audioDir = std::string(VELLA_TEST_DATA) + "/audio/";

void put16(std::string& out, int value)
{
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>((value >> 8) & 0xff));
}

void put32(std::string& out, uint32_t value)
{
    put16(out, static_cast<int>(value & 0xffff));
    put16(out, static_cast<int>(value >> 16));
}

// 16-bit stereo PCM WAV: left a sine of `hz` at amplitude 0.8, right silent.
std::string makeWav(int rate, int frames, double hz)
{
    std::string data;
    for (int i = 0; i < frames; ++i) {
        put16(data, static_cast<int>(std::lround(0.8 * 32767.0 * std::sin(2.0 * M_PI * hz * i / rate))));
        put16(data, 0);
    }
    std::string wav = "RIFF";
    put32(wav, static_cast<uint32_t>(36 + data.size()));
    wav += "WAVEfmt ";
    put32(wav, 16);
    put16(wav, 1);  // PCM
    put16(wav, 2);
    put32(wav, static_cast<uint32_t>(rate));
    put32(wav, static_cast<uint32_t>(rate * 4));
    put16(wav, 4);
    put16(wav, 16);
    wav += "data";
    put32(wav, static_cast<uint32_t>(data.size()));
    return wav + data;
}

class SongTest : public ::testing::Test {
protected:
    void SetUp() override { democore::redirectLog(&log_); }
    void TearDown() override { democore::redirectLog(nullptr); }
    bool logHas(const std::string& text) const { return log_.str().find(text) != std::string::npos; }
    std::ostringstream log_;
};

TEST_F(SongTest, DecodesWavAndOggWhole)
{
    Song wav;
    ASSERT_TRUE(wav.loadFromMemory(makeWav(44100, 44100, 1000.0), "tone.wav"));
    EXPECT_EQ(1000, wav.getLength());
    EXPECT_EQ(44100, wav.getFrameCount());
    EXPECT_NEAR(0.8 * std::sin(2.0 * M_PI * 1000.0 * 5 / 44100), wav.getSamples()[10], 1e-3);
    EXPECT_EQ(0.0f, wav.getSamples()[11]);

    struct Case {
        const char* file;
        int rate;
    };
    const Case cases[] = {{"tone1k_22050.ogg", 22050}, {"tone1k_44100.ogg", 44100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Song song;
        ASSERT_TRUE(song.load(audioDir + c.file));
        EXPECT_EQ(c.rate, song.getSampleRate());  // no sound system: kept at the file's rate
        EXPECT_NEAR(500, song.getLength(), 60);
        // Mono files play on both channels.
        const std::vector<float>& s = song.getSamples();
        const size_t mid = s.size() / 2 & ~size_t(1);
        float peak = 0.0f;
        for (size_t i = mid; i < mid + 200; i += 2) {
            peak = std::max(peak, std::fabs(s[i]));
            EXPECT_FLOAT_EQ(s[i], s[i + 1]);
        }
        EXPECT_GT(peak, 0.05f);  // the fixtures are sines at amplitude 1/8
    }
    EXPECT_EQ("", log_.str());
}

// A 5-second tone, and a 1-second one whose data stops half-way through.
struct StreamCase {
    std::string wav;
    int64_t frames;
};

std::vector<StreamCase> wholeAndCutStreams()
{
    std::string cut = makeWav(44100, 44100, 1000.0);
    cut.resize(cut.size() - 44100 * 2);
    return {{makeWav(44100, 44100 * 5, 1000.0), 44100 * 5}, {cut, 22050}};
}

// A decoder made to decode in open has every frame when open returns, and a
// stream shorter than its header ends where its data does, as on the thread.
TEST_F(SongTest, DecoderDecodingInOpenIsDoneWhenOpenReturns)
{
    for (const StreamCase& c : wholeAndCutStreams()) {
        SCOPED_TRACE(c.frames);
        democore::SongDecoder decoder(democore::SongDecoder::Decoding::inOpen);
        ASSERT_TRUE(decoder.open(c.wav, 0, "in-open.wav"));
        EXPECT_TRUE(decoder.isDone());
        EXPECT_EQ(c.frames, decoder.frameCount());
        EXPECT_EQ(c.frames, decoder.decodedFrames());
        const int64_t last = c.frames - 1;
        EXPECT_NEAR(0.8 * std::sin(2.0 * M_PI * 1000.0 * last / 44100), decoder.samples()[last * 2], 1e-3);
    }
}

// Without a thread the decoder has nothing when open returns; a wait decodes
// what it waits for and the frame loop's between-frames tasks the rest, and a
// stream shorter than its header ends where its data does.
TEST_F(SongTest, DecoderWithoutThreadDecodesWhileWaitingAndBetweenFrames)
{
    for (const StreamCase& c : wholeAndCutStreams()) {
        SCOPED_TRACE(c.frames);
        democore::SongDecoder decoder(democore::SongDecoder::Decoding::betweenFrames);
        ASSERT_TRUE(decoder.open(c.wav, 0, "between-frames.wav"));
        EXPECT_EQ(0, decoder.decodedFrames());
        decoder.waitForFrames(10000);
        EXPECT_GE(decoder.decodedFrames(), std::min<int64_t>(10000, c.frames));
        democore::runBetweenFramesTasks(60000.0);
        EXPECT_TRUE(decoder.isDone());
        EXPECT_EQ(c.frames, decoder.frameCount());
        EXPECT_EQ(c.frames, decoder.decodedFrames());
        const int64_t last = c.frames - 1;
        EXPECT_NEAR(0.8 * std::sin(2.0 * M_PI * 1000.0 * last / 44100), decoder.samples()[last * 2], 1e-3);
    }
}

TEST_F(SongTest, MissingAndBrokenFilesLeaveAnEmptySong)
{
    Song song;
    EXPECT_FALSE(song.load(audioDir + "missing.ogg"));
    EXPECT_TRUE(logHas("Cannot load sound stream " + audioDir + "missing.ogg"));
    EXPECT_FALSE(song.loadFromMemory(std::string(1000, 'x'), "noise.ogg"));
    EXPECT_TRUE(logHas("Cannot decode sound stream noise.ogg"));
    EXPECT_EQ(0, song.getLength());
    EXPECT_EQ(0, song.getPosition());
    song.play();  // no sound system, no song: nothing happens
    song.seekBy(1000);
    EXPECT_FALSE(song.isPlaying());
    EXPECT_EQ(0, song.getPosition());
    Song::setVolume(nullptr, 1.0f);
}

// A 16-bit stereo WAV header whose data chunk claims `dataBytes`, followed by
// `frames` frames of silence.
std::string wavHeader(int rate, int channels, uint32_t dataBytes, int frames)
{
    std::string wav = "RIFF";
    put32(wav, 36 + static_cast<uint32_t>(frames) * 4);
    wav += "WAVEfmt ";
    put32(wav, 16);
    put16(wav, 1);
    put16(wav, channels);
    put32(wav, static_cast<uint32_t>(rate));
    put32(wav, static_cast<uint32_t>(rate * channels * 2));
    put16(wav, channels * 2);
    put16(wav, 16);
    wav += "data";
    put32(wav, dataBytes);
    return wav + std::string(static_cast<size_t>(frames) * 4, '\0');
}

// An MP3 stream inside a WAV file (format 0x55, MPEG Layer 3, with the fields
// its format chunk carries), which the system's libsndfile plays through its
// MP3 decoder.
std::string mp3InWav(const std::string& mp3)
{
    std::string wav = "RIFF";
    put32(wav, static_cast<uint32_t>(4 + 8 + 30 + 8 + mp3.size()));
    wav += "WAVEfmt ";
    put32(wav, 30);
    for (const int field : {0x55, 2}) {  // format, channels
        put16(wav, field);
    }
    put32(wav, 44100);
    put32(wav, 4000);                        // bytes a second at 32 kbit/s
    for (const int field : {1, 0, 12, 1}) {  // block align, bits, extra bytes, MPEG id
        put16(wav, field);
    }
    put32(wav, 0);                         // flags
    for (const int field : {104, 1, 0}) {  // block size, frames a block, codec delay
        put16(wav, field);
    }
    wav += "data";
    put32(wav, static_cast<uint32_t>(mp3.size()));
    return wav + mp3;
}

// Only Ogg Vorbis and WAV are decoded, told by their first bytes; a header
// outside the limits is refused before anything is allocated for it. Each
// refusal is one line saying why, and the song stays empty.
TEST_F(SongTest, RefusesOtherFormatsAndImpossibleHeaders)
{
    std::string mp3;
    std::string ogg;
    ASSERT_TRUE(democore::readFileBytes(audioDir + "tone1k_44100.mp3", mp3));
    ASSERT_TRUE(democore::readFileBytes(audioDir + "tone1k_44100.ogg", ogg));
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    const Case cases[] = {
        {"tone.mp3", mp3, "not an Ogg Vorbis or WAV file"},
        {"tone.wav", mp3InWav(mp3), "a WAV file holding MPEG audio"},
        {"flac.ogg", std::string("fLaC\0\0\0\x22", 8) + std::string(64, '\0'), "not an Ogg Vorbis or WAV file"},
        {"opus.ogg", std::string("OggS\0\x02", 6) + std::string(20, '\0') + "\x01\x13OpusHead",
         "not an Ogg Vorbis or WAV file"},
        // The identification header whole, the comment and codebook headers
        // cut off (libsndfile lost memory on these).
        {"cut.ogg", ogg.substr(0, 200), "its Vorbis headers are broken"},
        {"one-hertz.wav", wavHeader(1, 2, 400, 100), "sample rate 1 Hz outside 8000 to 192000"},
        {"many-channels.wav", wavHeader(44100, 300, 400, 100), "300 channels, more than 8"},
        // A WAV claiming a billion frames under the name of the production's song.
        {"vella.ogg", wavHeader(44100, 2, 0xFFFFFFF0u, 64), "named .ogg but holds WAV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.str("");
        Song song;
        EXPECT_FALSE(song.loadFromMemory(c.bytes, c.name));
        const std::string text = log_.str();
        EXPECT_TRUE(logHas("Cannot decode sound stream " + std::string(c.name) + ": " + c.why)) << text;
        EXPECT_EQ(1, std::count(text.begin(), text.end(), '\n')) << text;
        EXPECT_EQ(0, song.getLength());
    }
}

class SongPlaybackTest : public SongTest {
protected:
    void SetUp() override
    {
        SongTest::SetUp();
        sound_ = Sound::create();
        ASSERT_TRUE(sound_->init());
        Sound::setSoundAllowed(true);
    }
    void TearDown() override
    {
        if (Sound::instance() != nullptr) {
            Sound::instance()->close();
        }
        Sound::setSoundAllowed(true);
        SongTest::TearDown();
    }
    // Starts the song, then takes it off the device so the test renders it.
    void playDetached(Song& song)
    {
        song.play();
        sound_->detachSource(&song);
    }
    const testsupport::ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
    Sound* sound_ = nullptr;
};

TEST_F(SongPlaybackTest, OneSoundSystemOnTheDummyDriver)
{
    EXPECT_TRUE(sound_->isOpen());
    EXPECT_EQ(44100, sound_->getSampleRate());
    try {
        Sound::create();
        FAIL() << "a second sound system was created";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ("One instance of class Sound allready running", error.what());
    }
    EXPECT_EQ(sound_, Sound::instance());
    sound_->close();
    EXPECT_EQ(nullptr, Sound::instance());
}

// A source of one constant value on both channels.
class ConstantSource : public democore::AudioSource {
public:
    explicit ConstantSource(float value) : value_(value) {}
    void render(float* out, int frames, double) override { std::fill(out, out + frames * 2, value_); }

private:
    float value_;
};

TEST_F(SongPlaybackTest, SwitchingSourcesCrossFadesWithoutAJump)
{
    ConstantSource high(0.5f);
    ConstantSource low(-0.5f);
    sound_->lock();  // the device callback stays out; the test mixes itself
    sound_->setPaced(false);
    sound_->setSource(&high);
    std::vector<float> out(1024 * 2);
    sound_->mix(out.data(), 1024);
    EXPECT_EQ(0.5f, out[0]);

    sound_->setSource(&low);
    sound_->mix(out.data(), 1024);
    float largestStep = std::fabs(out[0] - 0.5f);
    for (size_t i = 2; i < out.size(); i += 2) {
        largestStep = std::max(largestStep, std::fabs(out[i] - out[i - 2]));
        EXPECT_EQ(out[i], out[i + 1]);
    }
    EXPECT_LT(largestStep, 0.01f);
    EXPECT_EQ(-0.5f, out.back());  // the fade is over within the buffer

    // Stopping fades out to silence too.
    sound_->setSource(nullptr);
    sound_->mix(out.data(), 1024);
    EXPECT_NEAR(-0.5f, out[0], 0.01f);
    EXPECT_EQ(0.0f, out[2 * 441]);
    sound_->unlock();
}

TEST_F(SongPlaybackTest, ResamplesToTheOutputRate)
{
    Song song;
    ASSERT_TRUE(song.load(audioDir + "tone1k_22050.ogg"));
    EXPECT_EQ(44100, song.getSampleRate());
    EXPECT_NEAR(500, song.getLength(), 60);
}

TEST_F(SongPlaybackTest, SeekByClampsAtZeroAndIgnoresTargetsPastTheEnd)
{
    Song song;
    ASSERT_TRUE(song.loadFromMemory(makeWav(44100, 44100 * 2, 1000.0), "two.wav"));
    playDetached(song);
    ASSERT_TRUE(song.isPlaying());

    song.setPosition(500);
    EXPECT_EQ(500, song.getPosition());
    song.seekBy(-1000);
    EXPECT_EQ(0, song.getPosition());
    song.setPosition(song.getLength() - 100);
    song.seekBy(1000);
    EXPECT_EQ(1900, song.getPosition());
    song.seekBy(100);  // exactly the length: ignored too
    EXPECT_EQ(1900, song.getPosition());
    song.setPosition(5000);  // past the end: refused
    EXPECT_EQ(1900, song.getPosition());
    song.setPosition(2000);
    EXPECT_EQ(2000, song.getPosition());

    song.stop();
    EXPECT_FALSE(song.isPlaying());
    EXPECT_EQ(0, song.getPosition());
    EXPECT_EQ(2000, song.getLength());
}

TEST_F(SongPlaybackTest, RenderFollowsCursorVolumeAndPause)
{
    Song song;
    ASSERT_TRUE(song.loadFromMemory(makeWav(44100, 8192, 1000.0), "short.wav"));
    playDetached(song);
    const std::vector<float>& source = song.getSamples();

    std::vector<float> out(2048 * 2, 1.0f);
    Song::setVolume(&song, 0.5f);
    song.render(out.data(), 1024, Sound::now());  // ramps from 1 to 0.5
    EXPECT_FLOAT_EQ(source[2046] * 0.5f, out[2046]);
    song.render(out.data(), 1024, Sound::now());
    EXPECT_FLOAT_EQ(source[2048 + 20] * 0.5f, out[20]);

    // Sound not allowed: the song runs on at volume 0.
    Sound::setSoundAllowed(false);
    Song::setVolume(&song, 1.0f);
    EXPECT_EQ(0.0f, song.getVolume());
    song.render(out.data(), 1024, Sound::now());  // the ramp down
    song.render(out.data(), 1024, Sound::now());
    EXPECT_EQ(0.0f, *std::max_element(out.begin(), out.begin() + 2048));
    Sound::setSoundAllowed(true);
    Song::setVolume(&song, 1.0f);

    // Paused: silence, and the cursor does not move.
    song.pause();
    const int held = song.getPosition();
    song.render(out.data(), 1024, Sound::now());
    EXPECT_EQ(0.0f, *std::max_element(out.begin(), out.begin() + 2048));
    EXPECT_EQ(held, song.getPosition());
    song.setPaused(false);

    // Past the end: what is left, then silence.
    song.setPosition(song.getLength());
    song.render(out.data(), 2048, Sound::now());
    EXPECT_EQ(0.0f, *std::max_element(out.begin() + 200, out.end()));
    song.render(out.data(), 2048, Sound::now());
    EXPECT_EQ(0.0f, *std::max_element(out.begin(), out.end()));
}

TEST_F(SongPlaybackTest, SpectrumPeaksAtTheToneAndWaveDataIsTheSignal)
{
    Song song;
    ASSERT_TRUE(song.loadFromMemory(makeWav(44100, 44100, 1000.0), "tone.wav"));
    playDetached(song);
    song.setPosition(500);

    std::vector<float> spectrum(512);
    song.getSpectrum(spectrum.data(), 512);
    // 1024-point transform at 44.1 kHz: 43 Hz per bin, 1 kHz in bin 23.
    const auto peak = std::max_element(spectrum.begin(), spectrum.end());
    EXPECT_EQ(23, peak - spectrum.begin());
    EXPECT_GT(*peak, 0.3f);
    EXPECT_LE(*peak, 1.0f);
    EXPECT_EQ(0.0f, spectrum[511]);
    EXPECT_GT(song.getSpectrumSum(511), *peak);
    EXPECT_EQ(0.0f, song.getSpectrumSum(0));

    std::vector<float> wave(256);
    song.getWaveData(wave.data(), 256);
    const int64_t end = 22050;
    EXPECT_FLOAT_EQ(song.getSamples()[static_cast<size_t>((end - 256) * 2)], wave[0]);
    EXPECT_EQ(0.0f, wave[255]);
}

TEST_F(SongPlaybackTest, PositionAdvancesOnTheDevice)
{
    Song song;
    ASSERT_TRUE(song.loadFromMemory(makeWav(44100, 44100 * 3, 200.0), "three.wav"));
    song.play();
    const int first = song.getPosition();
    int last = first;
    // Progress and order only, no timing: read until 100 ms have played
    // (giving up after 10 s of wall time).
    const double start = Sound::now();
    while (last < first + 100 && Sound::now() - start < 10.0) {
        const int now = song.getPosition();
        EXPECT_GE(now, last);
        last = now;
    }
    EXPECT_GE(last, first + 100);
    song.release();
    EXPECT_EQ(nullptr, sound_->getSource());
    EXPECT_EQ(0, song.getLength());
}

// Long files are decoded on a background thread: the length is known at once,
// playing and seeking wait until the frames after their position exist, and
// every frame ends up where a whole decode would put it.
TEST_F(SongPlaybackTest, BackgroundDecodingPublishesFramesInOrder)
{
    const int frames = 44100 * 40;
    Song song;
    ASSERT_TRUE(song.loadFromMemory(makeWav(44100, frames, 440.0), "long.wav"));
    EXPECT_EQ(40000, song.getLength());
    EXPECT_EQ(frames, song.getFrameCount());
    EXPECT_LE(song.getDecodedFrames(), frames);

    playDetached(song);
    EXPECT_GE(song.getDecodedFrames(), int64_t(Song::LeadSeconds) * 44100);
    song.setPosition(30000);
    EXPECT_GE(song.getDecodedFrames(), int64_t(32) * 44100);
    std::vector<float> out(1024 * 2);
    song.render(out.data(), 1024, Sound::now());
    const int64_t at = int64_t(30) * 44100;
    EXPECT_NEAR(0.8 * std::sin(2.0 * M_PI * 440.0 * (at + 100) / 44100), out[200], 1e-3);

    const std::vector<float>& samples = song.getSamples();
    EXPECT_TRUE(song.isDecodeDone());
    ASSERT_EQ(size_t(frames) * 2, samples.size());
    for (int64_t i : {int64_t(0), int64_t(4095), int64_t(4096), int64_t(frames / 2 + 7), int64_t(frames - 1)}) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(0.8 * std::sin(2.0 * M_PI * 440.0 * i / 44100), samples[size_t(i) * 2], 1e-3);
        EXPECT_EQ(0.0f, samples[size_t(i) * 2 + 1]);
    }
}

// Releasing, reloading or destroying a song while its decoder runs stops the
// decoder first; nothing of the old file is left behind.
TEST_F(SongPlaybackTest, DecoderStopsWhenTheSongGoesAway)
{
    const std::string long_wav = makeWav(44100, 44100 * 60, 440.0);
    for (int round = 0; round < 3; ++round) {
        auto song = std::make_unique<Song>();
        ASSERT_TRUE(song->loadFromMemory(long_wav, "long.wav"));
        if (round == 1) {
            song->release();
            EXPECT_EQ(0, song->getLength());
            EXPECT_EQ(0, song->getFrameCount());
            EXPECT_TRUE(song->isDecodeDone());
        } else if (round == 2) {
            ASSERT_TRUE(song->loadFromMemory(makeWav(44100, 4410, 1000.0), "short.wav"));
            EXPECT_EQ(4410, song->getFrameCount());
            EXPECT_EQ(size_t(4410) * 2, song->getSamples().size());
        }
        song.reset();  // round 0: destroyed while decoding
    }
}

// A header that promises more frames than the file holds: the song ends where
// the data does, and the device gets silence past it instead of stale memory.
TEST_F(SongPlaybackTest, StreamShorterThanItsHeaderEndsWhereTheDataEnds)
{
    std::string wav = makeWav(44100, 44100, 1000.0);
    wav.resize(wav.size() - 44100 * 2);  // the last half second of data is gone
    Song song;
    ASSERT_TRUE(song.loadFromMemory(wav, "cut.wav"));
    EXPECT_TRUE(logHas("sound stream cut.wav is cut short: its data chunk claims 88200 bytes more"));
    EXPECT_EQ(22050u * 2, song.getSamples().size());
    EXPECT_EQ(22050, song.getFrameCount());
    EXPECT_EQ(500, song.getLength());

    playDetached(song);
    song.setPosition(480);
    std::vector<float> out(4096 * 2, 1.0f);
    song.render(out.data(), 4096, Sound::now());
    const int64_t left = 22050 - int64_t(480) * 44100 / 1000;
    EXPECT_NE(0.0f, *std::max_element(out.begin(), out.begin() + left * 2));
    EXPECT_EQ(0.0f, *std::max_element(out.begin() + left * 2, out.end()));
}

}  // namespace
