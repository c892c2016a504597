#pragma once
// The developer mode's link to a tracker editor over TCP. The demo connects
// (the editor is the server), greets, asks for every track in the order the
// script named them, and from then on takes keys, row changes, pauses and
// saves, and reports its row while playing. Nothing here waits: each frame
// reads what has arrived and sends what the system takes. A missing,
// closing, stalling or garbling editor gets one log line and a new attempt
// about every second.

#include <functional>
#include <string>
#include <vector>

#include "platform/TcpConnection.h"
#include "sync/EditorStream.h"

namespace democore {

class TrackEditorLink {
public:
    // What the link asks of the demo.
    struct DemoHooks {
        // The demo time now, in ms.
        std::function<int()> time;
        // Whether the demo is playing (it then reports its row).
        std::function<bool()> playing;
        // Seek to a demo time (the editor moved its cursor).
        std::function<void(int)> seek;
        // Pause (true) or play (false).
        std::function<void(bool)> pause;
        // Where the editor's save writes the track files.
        std::function<std::string()> saveFolder;
    };

    static constexpr int kRetryMs = 1000;
    // Waits after which a connect, the greeting or a begun command counts as
    // stalled and the connection is dropped.
    static constexpr int kConnectWaitMs = 2000;
    static constexpr int kStallMs = 3000;
    // Unsent bytes beyond this: the editor does not read, the link drops it.
    static constexpr std::size_t kMaxUnsentBytes = 1 << 20;

    // "[HOST:]PORT": the host defaults to localhost; empty text gives
    // localhost:1338. False with the reason for a bad port.
    static bool parseAddress(const std::string& text, std::string& host, int& port, std::string& error);

    // Looks the host up once and starts trying to connect. False (logged)
    // when the host cannot be found.
    bool start(const std::string& host, int port, DemoHooks hooks);

    // Once per frame, before the scenes update, at a steady millisecond clock.
    void frame(int nowMs);

    bool isConnected() const { return phase == Phase::Ready; }
    // For the developer GUI's narrow info panel: "connected", "waiting" (for
    // an editor to connect to) or "off"; the log names the address.
    std::string stateText() const;

private:
    enum class Phase { Off, Waiting, Connecting, Greeting, Ready };

    void beginConnect(int nowMs);
    void checkConnect(int nowMs);
    void receive(int nowMs);
    void greeted();
    void apply(const EditorCommand& command);
    void requestNewTracks();
    void reportRow();
    void flush(int nowMs);
    void noEditor(const std::string& reason, int nowMs);
    // Drops the connection and waits to try again, with one log line unless
    // the last fault was of the same kind (by default: the same text).
    void fault(const std::string& why, int nowMs, const std::string& kind = "");

    DemoHooks demo;
    std::string address;
    TcpConnection connection;
    EditorStream stream;
    Phase phase = Phase::Off;
    int phaseSince = 0;
    int nextAttempt = 0;
    int lastBytesAt = 0;
    // The kind of the last fault logged; the same again is not logged twice.
    std::string lastFault;
    // Tracks asked for on this connection (their indices in its commands).
    std::size_t requested = 0;
    int lastRow = -1;
    std::string received;
    std::string unsent;
    std::vector<EditorCommand> commands;
};

}  // namespace democore
