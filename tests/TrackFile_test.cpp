// Track files: names, bytes both ways, the refusal of bad files, and the
// manager keeping a track's last good keys when its file is bad.

#include "sync/TrackFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "ScriptTestSupport.h"
#include "TempFileSupport.h"
#include "base/FileUtils.h"
#include "sync/ByteOrder.h"
#include "sync/TrackManager.h"

using namespace democore;

namespace {

// Builds one nine-byte key by hand: row, float bits, type. Unlike encodeTrackFile it takes raw
// numbers, so it can produce a type or a row that a TrackKey should not hold.
std::string keyBytes(std::uint32_t row, float value, unsigned char type)
{
    std::string bytes;
    appendLittleEndian32(bytes, row);
    appendLittleEndian32(bytes, floatBits(value));
    return bytes + static_cast<char>(type);
}

// The count stands apart from the keys so that a test can claim more or fewer than really follow.
std::string countBytes(std::uint32_t count)
{
    std::string bytes;
    appendLittleEndian32(bytes, count);
    return bytes;
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

TEST(TrackFile, NamesEncodeEveryOtherByte)
{
    // A colon is byte 0x3A and becomes "-3A", while letters, digits, dots, underscores and slashes
    // stay. The last case shows that a two-byte UTF-8 letter is encoded byte by byte.
    EXPECT_EQ(trackFileName("sync", "camera:rot.y"), "sync_camera-3Arot.y.track");
    EXPECT_EQ(trackFileName("tracks/vella", "a b/c_D9"), "tracks/vella_a-20b/c_D9.track");
    EXPECT_EQ(trackFileName("s", "\xC3\xA4"), "s_-C3-A4.track");
}

TEST(TrackFile, BytesRoundTrip)
{
    const std::vector<TrackKey> keys = {{0, -1.5f, KeyType::Step},
                                        {7, 3.25f, KeyType::Linear},
                                        {8, 1e-30f, KeyType::Smooth},
                                        {INT32_MAX, 65504.0f, KeyType::Ramp}};
    const std::string bytes = encodeTrackFile(keys);
    // Four bytes of count and nine for each key: 4 + 9 * 4 = 40.
    ASSERT_EQ(bytes.size(), 4u + 9u * keys.size());
    // Little-endian, packed: the count, then row 0, -1.5 (0xBFC00000) and type 0.
    EXPECT_EQ(bytes.substr(0, 13), std::string("\x04\0\0\0\0\0\0\0\0\0\xC0\xBF\0", 13));
    std::vector<TrackKey> read;
    std::string error;
    ASSERT_TRUE(decodeTrackFile(bytes, read, error)) << error;
    EXPECT_EQ(read, keys);
    // The vector still holds the four keys from before, so a decode that succeeds must replace
    // them, even with nothing.
    ASSERT_TRUE(decodeTrackFile(encodeTrackFile({}), read, error));
    EXPECT_TRUE(read.empty());
}

TEST(TrackFile, BadFilesAreRefused)
{
    const std::string good = keyBytes(4, 1.0f, 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each entry breaks one rule. The cut key, for instance, keeps 20 of 4 + 9 + 9 = 22 bytes.
    // Rows must strictly rise, so an equal row is refused as well as a smaller one, and 0x80000000
    // is one more than the largest int.
    const Case cases[] = {
        {"empty", ""},
        {"cut inside the count", std::string("\x01\0", 2)},
        {"cut inside a key", (countBytes(2) + good + good).substr(0, 20)},
        {"more bytes than keys", countBytes(1) + good + "x"},
        {"absurd count", countBytes(0xFFFFFFFFu) + good},
        {"NaN", countBytes(1) + keyBytes(4, nan, 0)},
        {"infinite", countBytes(2) + good + keyBytes(9, -inf, 0)},
        {"unknown type", countBytes(1) + keyBytes(4, 1.0f, 4)},
        {"rows out of order", countBytes(2) + keyBytes(9, 1.0f, 0) + good},
        {"one row twice", countBytes(2) + good + good},
        {"row past the int range", countBytes(1) + keyBytes(0x80000000u, 1.0f, 0)},
    };
    for (const Case& c : cases) {
        // Starts with one key, so a decoder that cleared the vector or appended to it before
        // failing would change the size.
        std::vector<TrackKey> keys = {{1, 2.0f, KeyType::Step}};
        std::string error;
        EXPECT_FALSE(decodeTrackFile(c.bytes, keys, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(keys.size(), 1u) << c.what << ": keys untouched";
    }
}

// The manager reads a track's file when the track is first named; a bad file
// later is one log line and the track keeps the keys it had.
TEST(TrackFile, ManagerKeepsLastGoodKeys)
{
    filetest::TempDir dir;
    TrackManager manager;
    manager.setFolder(dir.path.string() + "/");
    manager.setFilePrefix("t");
    Track& track = manager.requireTrack("fx:fade");
    const std::string path = manager.filePath("fx:fade");
    ASSERT_TRUE(writeFileBytes(path, encodeTrackFile({{0, 0.0f, KeyType::Linear}, {16, 1.0f, KeyType::Step}})));
    manager.readNewTrackFiles();
    // 500 ms is row 8, halfway between the keys at rows 0 and 16, and the first key's linear type
    // gives 0.5.
    EXPECT_FLOAT_EQ(manager.valueAt("fx:fade", 500), 0.5f) << "row 8 of 16 at 16 rows a second";

    // Capturing starts after the good read, so the two lines expected below belong to the two
    // failures.
    scripttest::LogCapture log;
    // Promises three keys, 31 bytes in all, but supplies one, 13 bytes.
    writeBytes(path, countBytes(3) + keyBytes(1, 1.0f, 0));
    EXPECT_FALSE(manager.readTrackFile(track));
    std::filesystem::remove(path);
    EXPECT_FALSE(manager.readTrackFile(track));
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].find("refused, cut short"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[1].find("cannot read"), std::string::npos) << log.lines()[1];
    // Neither the short file nor the missing one has touched the two keys read at first.
    EXPECT_EQ(track.getKeys().size(), 2u);
    EXPECT_EQ(manager.valueAt("no:such", 500), 0.0f);

    // The save writes every track beside a temporary that is renamed away.
    filetest::TempDir saves;
    // A track without keys still gets a file, made up of just a zero count.
    manager.requireTrack("fx:empty");
    ASSERT_TRUE(manager.writeTrackFiles(saves.path.string() + "/"));
    EXPECT_EQ(filetest::readFile(saves.path / "t_fx-3Afade.track"), encodeTrackFile(track.getKeys()));
    EXPECT_EQ(filetest::readFile(saves.path / "t_fx-3Aempty.track"), countBytes(0));
    // One file for each of the two tracks; a third entry would be a temporary left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(saves.path), {}), 2);
}
