#pragma once
// The demo's side of the tracker editor's protocol as a byte-stream state
// machine, free of sockets: received bytes go in as they come, in pieces of
// any size, and whole commands come out. First the editor's 12-byte greeting,
// then commands of one type byte and big-endian fields: SET_KEY (track, row,
// value bits, type), DELETE_KEY (track, row), SET_ROW (row), PAUSE (one byte)
// and SAVE_TRACKS. The messages the demo sends are built here too.

#include <cstdint>
#include <string>
#include <vector>

#include "sync/Track.h"

namespace democore {

struct EditorCommand {
    enum class Kind { SetKey, DeleteKey, SetRow, Pause, SaveTracks };
    Kind kind = Kind::SaveTracks;
    // SET_KEY and DELETE_KEY: the index of the track in the demo's requests.
    std::uint32_t track = 0;
    // SET_KEY: the key; DELETE_KEY and SET_ROW: key.row.
    TrackKey key;
    // PAUSE: true paused, false playing.
    bool paused = false;
};

class EditorStream {
public:
    // Back to waiting for the greeting, nothing buffered (a new connection).
    void reset();

    // Takes received bytes and appends every command they complete. False
    // when they break the protocol (a wrong greeting, an unknown command, a
    // key that cannot be); `getError` says why and the stream takes nothing
    // more until reset.
    bool feed(const char* data, std::size_t size, std::vector<EditorCommand>& commands);

    bool isGreeted() const { return greeted; }
    // A greeting or command begun and not yet complete (a stalled editor).
    bool hasPartial() const { return !pending.empty(); }
    const std::string& getError() const { return error; }

private:
    // Takes one command off the front of the buffer when it is complete;
    // 0 when more bytes are needed, -1 on a protocol fault.
    int takeCommand(std::vector<EditorCommand>& commands);
    static std::string readCommand(unsigned char type, const char* at, EditorCommand& command);
    bool fail(const std::string& why);

    std::string pending;
    bool greeted = false;
    bool failed = false;
    std::string error;
};

// What the demo sends: the greeting, a request for a track, its row.
std::string demoGreeting();
std::string getTrackMessage(const std::string& name);
std::string setRowMessage(int row);

// The editor's greeting and the commands it sends, for editors of our own
// (tests, tools).
std::string editorGreeting();
std::string setKeyMessage(std::uint32_t track, const TrackKey& key);
std::string deleteKeyMessage(std::uint32_t track, int row);
std::string pauseMessage(bool paused);
std::string saveTracksMessage();

}  // namespace democore
