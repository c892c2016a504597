// The tracker protocol's bytes: the demo's reading of what the editor sends,
// and the messages both sides write.

#include "sync/EditorStream.h"

#include <algorithm>
#include <cmath>

#include "sync/ByteOrder.h"

namespace democore {

namespace {

// Received bytes gather in one buffer, and feed cuts finished pieces off its front: first the
// editor's greeting, then commands whose length follows from their type byte. takeCommand decides
// whether a whole command has arrived, and readCommand decodes and checks its fields. A fault goes
// through fail, which stops the stream until reset. The message functions at the end write the
// same layouts, so a changed field has to change on both sides.
const std::string kDemoGreeting = "hello, synctracker!";
const std::string kEditorGreeting = "hello, demo!";

enum CommandByte : unsigned char { SetKey = 0, DeleteKey = 1, GetTrack = 2, SetRow = 3, Pause = 4, SaveTracks = 5 };

// Bytes of each command the editor sends, the type byte included.
std::size_t commandSize(unsigned char type)
{
    // SetKey adds up to 14: type byte 1, track 4, row 4, value 4, key type 1. GetTrack is a
    // message the demo sends, so as a received type it gets 0, which takeCommand treats as
    // unknown.
    switch (type) {
    case SetKey:
        return 14;
    case DeleteKey:
        return 9;
    case SetRow:
        return 5;
    case Pause:
        return 2;
    case SaveTracks:
        return 1;
    default:
        return 0;
    }
}

// A row as the demo holds it (a signed int); the fault when it cannot be one.
std::string readRow(const char* at, int& row)
{
    const std::uint32_t bits = readBigEndian32(at);
    // Compared while still unsigned, before the cast: the bytes FF FF FF FF read as 4294967295 and
    // are refused instead of becoming row -1.
    if (bits > static_cast<std::uint32_t>(INT32_MAX))
        return "the impossible row " + std::to_string(bits);
    row = static_cast<int>(bits);
    return "";
}

std::string withType(unsigned char type)
{
    return std::string(1, static_cast<char>(type));
}

}  // namespace

void EditorStream::reset()
{
    pending.clear();
    greeted = false;
    failed = false;
    error.clear();
}

// Returns false so that feed can hand the result straight back. Emptying the buffer also makes
// hasPartial false after a fault.
bool EditorStream::fail(const std::string& why)
{
    failed = true;
    error = why;
    pending.clear();
    return false;
}

bool EditorStream::feed(const char* data, std::size_t size, std::vector<EditorCommand>& commands)
{
    if (failed)
        return false;
    pending.append(data, size);
    if (!greeted) {
        // Only the bytes received so far are compared, so "hello" alone passes and waits for the
        // rest, while a wrong first byte fails at once.
        const std::size_t have = std::min(pending.size(), kEditorGreeting.size());
        if (pending.compare(0, have, kEditorGreeting, 0, have) != 0)
            return fail("the editor's greeting is wrong");
        if (have < kEditorGreeting.size())
            return true;
        pending.erase(0, kEditorGreeting.size());
        greeted = true;
    }
    int taken = 0;
    // One call may bring several commands. Those completed before a faulty one stay in the
    // caller's list even though feed then returns false.
    while ((taken = takeCommand(commands)) > 0) {
    }
    return taken == 0;
}

int EditorStream::takeCommand(std::vector<EditorCommand>& commands)
{
    if (pending.empty())
        return 0;
    const unsigned char type = static_cast<unsigned char>(pending[0]);
    const std::size_t size = commandSize(type);
    if (size == 0) {
        fail("unknown command byte " + std::to_string(type));
        return -1;
    }
    if (pending.size() < size)
        return 0;
    EditorCommand command;
    // The pointer skips the type byte and leads into the buffer itself, so the command is erased
    // only after its fields are read.
    const std::string fault = readCommand(type, pending.data() + 1, command);
    if (!fault.empty()) {
        fail(fault);
        return -1;
    }
    commands.push_back(command);
    pending.erase(0, size);
    return 1;
}

// The fields of a complete command; the fault when they cannot be.
std::string EditorStream::readCommand(unsigned char type, const char* at, EditorCommand& command)
{
    switch (type) {
    case SetKey: {
        command.kind = EditorCommand::Kind::SetKey;
        command.track = readBigEndian32(at);
        const float value = floatFromBits(readBigEndian32(at + 8));
        const unsigned char keyType = static_cast<unsigned char>(at[12]);
        if (!std::isfinite(value))
            return "a key whose value is not a finite number";
        // Checked before the cast, so only numbers below kKeyTypeCount become a KeyType.
        if (keyType >= kKeyTypeCount)
            return "a key of the unknown type " + std::to_string(keyType);
        command.key.value = value;
        command.key.type = static_cast<KeyType>(keyType);
        return readRow(at + 4, command.key.row);
    }
    case DeleteKey:
        command.kind = EditorCommand::Kind::DeleteKey;
        command.track = readBigEndian32(at);
        return readRow(at + 4, command.key.row);
    case SetRow:
        command.kind = EditorCommand::Kind::SetRow;
        return readRow(at, command.key.row);
    case Pause:
        command.kind = EditorCommand::Kind::Pause;
        command.paused = at[0] != 0;
        return "";
    // Only SaveTracks arrives here, because takeCommand has already refused types without a size.
    default:
        command.kind = EditorCommand::Kind::SaveTracks;
        return "";
    }
}

std::string demoGreeting()
{
    return kDemoGreeting;
}

std::string editorGreeting()
{
    return kEditorGreeting;
}

std::string getTrackMessage(const std::string& name)
{
    std::string bytes = withType(GetTrack);
    appendBigEndian32(bytes, static_cast<std::uint32_t>(name.size()));
    return bytes + name;
}

std::string setRowMessage(int row)
{
    std::string bytes = withType(SetRow);
    appendBigEndian32(bytes, static_cast<std::uint32_t>(row));
    return bytes;
}

std::string setKeyMessage(std::uint32_t track, const TrackKey& key)
{
    std::string bytes = withType(SetKey);
    appendBigEndian32(bytes, track);
    // A negative row goes out as a number above INT32_MAX, which readRow refuses.
    appendBigEndian32(bytes, static_cast<std::uint32_t>(key.row));
    appendBigEndian32(bytes, floatBits(key.value));
    return bytes + static_cast<char>(key.type);
}

std::string deleteKeyMessage(std::uint32_t track, int row)
{
    std::string bytes = withType(DeleteKey);
    appendBigEndian32(bytes, track);
    appendBigEndian32(bytes, static_cast<std::uint32_t>(row));
    return bytes;
}

std::string pauseMessage(bool paused)
{
    return withType(Pause) + static_cast<char>(paused ? 1 : 0);
}

std::string saveTracksMessage()
{
    return withType(SaveTracks);
}

}  // namespace democore
