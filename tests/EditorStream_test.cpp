// The editor protocol's byte stream: commands taken whole however the bytes
// are split, the demo's messages byte for byte, and the faults that end a
// connection.

#include "sync/EditorStream.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace democore;
using Kind = EditorCommand::Kind;

namespace {

// Feeds the bytes in chunks of `piece`, the last one cut to what is left, and stops at the first
// chunk the stream refuses, leaving `understood` false. `piece` must not be zero, or `at` would
// never advance. The closing check wants no half-read command, so `bytes` has to end on a command
// boundary.
std::vector<EditorCommand> feedInPieces(const std::string& bytes, std::size_t piece, bool& understood)
{
    EditorStream stream;
    std::vector<EditorCommand> commands;
    understood = true;
    for (std::size_t at = 0; at < bytes.size() && understood; at += piece)
        understood = stream.feed(bytes.data() + at, std::min(piece, bytes.size() - at), commands);
    EXPECT_FALSE(stream.hasPartial());
    return commands;
}

}  // namespace

TEST(EditorStream, CommandsComeOutWholeHoweverTheBytesAreSplit)
{
    // The greeting opens the session but yields no command, so the six messages after it become
    // commands 0 to 5.
    const std::string session = editorGreeting() + pauseMessage(true) + setRowMessage(3072) +
                                setKeyMessage(1, {3056, -0.5f, KeyType::Smooth}) + deleteKeyMessage(0, 12) +
                                pauseMessage(false) + saveTracksMessage();
    // One byte at a time splits each multi-byte number; five does not divide the 14 bytes of a key
    // message, so the cuts fall inside it; the last size hands over the whole session in one call.
    for (std::size_t piece : {std::size_t{1}, std::size_t{5}, session.size()}) {
        bool understood = false;
        const std::vector<EditorCommand> commands = feedInPieces(session, piece, understood);
        EXPECT_TRUE(understood);
        // Fatal, because the lines below index up to commands[5].
        ASSERT_EQ(commands.size(), 6u) << "pieces of " << piece;
        EXPECT_EQ(commands[0].kind, Kind::Pause);
        EXPECT_TRUE(commands[0].paused);
        EXPECT_EQ(commands[1].kind, Kind::SetRow);
        EXPECT_EQ(commands[1].key.row, 3072);
        EXPECT_EQ(commands[2].kind, Kind::SetKey);
        EXPECT_EQ(commands[2].track, 1u);
        EXPECT_EQ(commands[2].key, (TrackKey{3056, -0.5f, KeyType::Smooth}));
        EXPECT_EQ(commands[3].kind, Kind::DeleteKey);
        EXPECT_EQ(commands[3].key.row, 12);
        EXPECT_FALSE(commands[4].paused);
        EXPECT_EQ(commands[5].kind, Kind::SaveTracks);
    }
}

TEST(EditorStream, DemoMessagesAreBigEndian)
{
    EXPECT_EQ(demoGreeting(), "hello, synctracker!");
    // The length is given because the text holds zero bytes, where a plain literal would end: 1
    // command byte, 4 for the length and 4 characters make 9. The literal is split after \x04
    // because the f of "fx:a" would be read as another hex digit.
    EXPECT_EQ(getTrackMessage("fx:a"), std::string("\x02\0\0\0\x04"
                                                   "fx:a",
                                                   9));
    EXPECT_EQ(setRowMessage(0x01020304), "\x03\x01\x02\x03\x04");
    // 1.0f is 0x3F800000.
    EXPECT_EQ(setKeyMessage(2, {5, 1.0f, KeyType::Linear}), std::string("\0\0\0\0\x02\0\0\0\x05\x3F\x80\0\0\x01", 14));
}

TEST(EditorStream, FaultsStopTheStream)
{
    const std::string greeting = editorGreeting();
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t commandsBefore;
    };
    // `commandsBefore` counts the complete commands ahead of the fault, so only the case with a
    // pause message expects 1. In the last case 0x80000000 is 2147483648, one more than a 32-bit
    // int holds.
    const Case cases[] = {
        {"a wrong greeting", "hello, dem0!", 0},
        {"an unknown command", greeting + pauseMessage(true) + "\x09", 1},
        {"a NaN value", greeting + setKeyMessage(0, {1, std::nanf(""), KeyType::Step}), 0},
        {"an infinite value", greeting + setKeyMessage(0, {1, INFINITY, KeyType::Step}), 0},
        {"an unknown key type", greeting + setKeyMessage(0, {1, 1.0f, static_cast<KeyType>(7)}), 0},
        {"a row past the int range", greeting + std::string("\x03\x80\0\0\0", 5), 0},
    };
    for (const Case& c : cases) {
        EditorStream stream;
        std::vector<EditorCommand> commands;
        EXPECT_FALSE(stream.feed(c.bytes.data(), c.bytes.size(), commands)) << c.what;
        EXPECT_FALSE(stream.getError().empty()) << c.what;
        EXPECT_EQ(commands.size(), c.commandsBefore) << c.what << ": what came before is kept";
        // A well-formed command, so its refusal can only come from the earlier fault.
        const std::string more = saveTracksMessage();
        EXPECT_FALSE(stream.feed(more.data(), more.size(), commands)) << c.what << ": nothing after a fault";
        stream.reset();
        EXPECT_TRUE(stream.feed(greeting.data(), greeting.size(), commands)) << c.what << ": a new connection";
    }
}
