// The tracker editor link: a non-blocking connection that is retried about
// every second, the greeting, the track requests and the editor's commands
// applied to the tracks and the demo's clock.

#include "core/TrackEditorLink.h"

#include <cmath>

#include "base/Log.h"
#include "sync/TrackManager.h"

namespace democore {

namespace {

constexpr const char* kDefaultHost = "localhost";
constexpr int kDefaultPort = 1338;

void log(const std::string& text)
{
    logLine("sync editor: " + text);
}

}  // namespace

// Splits at the last colon: "pc:1400" gives host pc and port 1400, while ":1400" and "1400" both
// keep the default host. The outputs are written before the port is checked, so after a false
// return host and port hold no usable pair.
bool TrackEditorLink::parseAddress(const std::string& text, std::string& host, int& port, std::string& error)
{
    host = kDefaultHost;
    port = kDefaultPort;
    if (text.empty())
        return true;
    const std::string::size_type colon = text.rfind(':');
    std::string portText = text;
    if (colon != std::string::npos) {
        if (colon > 0)
            host = text.substr(0, colon);
        portText = text.substr(colon + 1);
    }
    // The five-digit limit keeps std::stoi from throwing on an overlong number. 99999 still passes
    // here and is refused by the range check, as is the 0 that stands in for text that is not a
    // number.
    const bool digits =
        !portText.empty() && portText.size() <= 5 && portText.find_first_not_of("0123456789") == std::string::npos;
    const int value = digits ? std::stoi(portText) : 0;
    if (value < 1 || value > 65535) {
        error = "--sync wants [HOST:]PORT with a port from 1 to 65535, not \"" + text + "\"";
        return false;
    }
    port = value;
    return true;
}

// On a failed lookup the phase stays Off, so frame() returns at once from then on. On success
// nothing is connected yet: nextAttempt starts at 0, and the first frame() call makes the first
// attempt.
bool TrackEditorLink::start(const std::string& host, int port, DemoHooks hooks)
{
    demo = std::move(hooks);
    address = host + ":" + std::to_string(port);
    std::string error;
    if (!connection.resolve(host, port, error)) {
        log(error + "; no editor link");
        return false;
    }
    log("looking for an editor at " + address);
    phase = Phase::Waiting;
    return true;
}

std::string TrackEditorLink::stateText() const
{
    switch (phase) {
    case Phase::Off:
        return "off";
    case Phase::Ready:
        return "connected";
    default:
        return "waiting";
    }
}

// The switch moves the connection on by at most what is ready now. The phase is then tested
// afresh, because receive() may have just reached Ready or dropped back to Waiting. Editor
// commands are applied before the row is reported, so a row the editor has just set is not echoed.
// The size limit is checked after flush(), when only bytes the system would not take remain.
void TrackEditorLink::frame(int nowMs)
{
    switch (phase) {
    case Phase::Off:
        return;
    case Phase::Waiting:
        if (nowMs - nextAttempt >= 0)
            beginConnect(nowMs);
        break;
    case Phase::Connecting:
        checkConnect(nowMs);
        break;
    case Phase::Greeting:
    case Phase::Ready:
        receive(nowMs);
        break;
    }
    if (phase == Phase::Ready) {
        requestNewTracks();
        reportRow();
    }
    if (phase == Phase::Greeting || phase == Phase::Ready)
        flush(nowMs);
    if (unsent.size() > kMaxUnsentBytes)
        fault("the editor reads nothing of what the demo sends", nowMs);
}

void TrackEditorLink::beginConnect(int nowMs)
{
    std::string error;
    if (!connection.connect(error)) {
        noEditor(error, nowMs);
        return;
    }
    phase = Phase::Connecting;
    phaseSince = nowMs;
    // Polled in the same frame, so a connect that completes at once also gets its greeting out
    // through frame()'s flush().
    checkConnect(nowMs);
}

void TrackEditorLink::checkConnect(int nowMs)
{
    std::string error;
    const TcpConnection::State state = connection.poll(error);
    if (state == TcpConnection::State::Closed) {
        noEditor(error, nowMs);
        return;
    }
    if (state == TcpConnection::State::Connecting) {
        if (nowMs - phaseSince > kConnectWaitMs)
            noEditor("no answer", nowMs);
        return;
    }
    // The stream may still hold half a command from the previous connection, which would garble
    // the first bytes of this one.
    stream.reset();
    received.clear();
    unsent = demoGreeting();
    phase = Phase::Greeting;
    phaseSince = nowMs;
    // Starts the stall clock for the greeting; without it the silence would be counted from the
    // last connection's bytes.
    lastBytesAt = nowMs;
}

// Errors are judged last: the bytes are read, parsed and applied first, so commands that arrive
// together with the closing of the connection still take effect.
void TrackEditorLink::receive(int nowMs)
{
    received.clear();
    std::string error;
    const bool open = connection.receive(received, error);
    if (!received.empty())
        lastBytesAt = nowMs;
    commands.clear();
    // The greeting and the first commands can arrive in one read. Comparing before and after the
    // feed lets greeted() run once per connection, and before the loop below, which needs the
    // Ready phase and the count of requested tracks.
    const bool wasGreeted = stream.isGreeted();
    const bool understood = stream.feed(received.data(), received.size(), commands);
    if (!wasGreeted && stream.isGreeted())
        greeted();
    // What arrived before a fault is still applied: the editor sent it whole.
    for (const EditorCommand& command : commands) {
        if (phase != Phase::Ready)
            break;
        // apply() uses the track number as an index without checking it. After three requests 0 to
        // 2 are valid and 3 ends the connection.
        if ((command.kind == EditorCommand::Kind::SetKey || command.kind == EditorCommand::Kind::DeleteKey) &&
            command.track >= requested) {
            fault("the editor sent a key for track " + std::to_string(command.track) + ", which it was never asked for",
                  nowMs);
            return;
        }
        apply(command);
    }
    if (!understood) {
        fault("the editor sent what the protocol does not allow (" + stream.getError() + ")", nowMs);
        return;
    }
    if (!open) {
        fault(error.empty() ? "the editor closed the connection" : "the connection broke: " + error, nowMs);
        return;
    }
    // Silence between whole commands is normal for an idle editor, so the time limit holds only
    // before the greeting or inside a half-received command.
    const bool waiting = !stream.isGreeted() || stream.hasPartial();
    if (waiting && nowMs - lastBytesAt > kStallMs)
        fault(stream.isGreeted() ? "the editor stalled in the middle of a command" : "the editor never greeted", nowMs);
}

// A new connection starts from nothing: every track's keys are dropped and
// asked for again, in the order the script named them.
void TrackEditorLink::greeted()
{
    for (const auto& track : getTrackManager().getTracks())
        track->clearKeys();
    requested = 0;
    // No row counts as reported yet, so the new editor gets the current row at the next playing
    // frame even if it has not changed.
    lastRow = -1;
    phase = Phase::Ready;
    // After a success the same kind of fault is news again and gets its log line.
    lastFault.clear();
    log("connected to " + address);
    requestNewTracks();
}

// Called every Ready frame, so a track created later is asked for as well. The editor refers to
// tracks by the order of these requests, which matches getTracks() only as long as new tracks are
// appended there.
void TrackEditorLink::requestNewTracks()
{
    const auto& tracks = getTrackManager().getTracks();
    for (; requested < tracks.size(); ++requested)
        unsent += getTrackMessage(tracks[requested]->getName());
}

void TrackEditorLink::apply(const EditorCommand& command)
{
    TrackManager& manager = getTrackManager();
    switch (command.kind) {
    case EditorCommand::Kind::SetKey:
        manager.getTracks()[command.track]->setKey(command.key);
        break;
    case EditorCommand::Kind::DeleteKey:
        manager.getTracks()[command.track]->deleteKey(command.key.row);
        break;
    case EditorCommand::Kind::SetRow:
        // The editor's own cursor: not sent back to it.
        lastRow = command.key.row;
        demo.seek(manager.timeOfRow(command.key.row));
        break;
    case EditorCommand::Kind::Pause:
        demo.pause(command.paused);
        break;
    case EditorCommand::Kind::SaveTracks: {
        const std::string folder = demo.saveFolder();
        if (manager.writeTrackFiles(folder))
            log("saved " + std::to_string(manager.getTracks().size()) + " track files to " + folder);
        break;
    }
    }
}

// Rounds down, so rows 12.0 to 12.9 all count as 12 and send one message. Rows passed over between
// two frames are not sent.
void TrackEditorLink::reportRow()
{
    if (!demo.playing())
        return;
    const int row = static_cast<int>(std::floor(getTrackManager().rowAt(demo.time())));
    if (row == lastRow)
        return;
    lastRow = row;
    unsent += setRowMessage(row);
}

// The system may take only part of the bytes. Just that part is erased, and the rest stays in
// front of later messages, so a message cut in two continues correctly next frame.
void TrackEditorLink::flush(int nowMs)
{
    if (unsent.empty())
        return;
    std::string error;
    const long sent = connection.send(unsent.data(), unsent.size(), error);
    if (sent < 0)
        fault("the connection broke: " + error, nowMs);
    else
        unsent.erase(0, static_cast<std::size_t>(sent));
}

// However a connect fails (refused at once, refused late, no answer), the
// editor is not there: one line until a connection succeeds.
void TrackEditorLink::noEditor(const std::string& reason, int nowMs)
{
    // The reason can differ from one attempt to the next; the fixed kind keeps such changes from
    // logging a new line each second.
    fault("no editor at " + address + " (" + reason + ")", nowMs, "no editor");
}

// Every failure after start() ends here. Unsent bytes are dropped because they belong to the old
// connection, but the tracks keep their keys until the next greeting. A fault at 5000 ms allows
// the next attempt from 6000 ms.
void TrackEditorLink::fault(const std::string& why, int nowMs, const std::string& kind)
{
    connection.close();
    unsent.clear();
    const std::string& logged = kind.empty() ? why : kind;
    if (logged != lastFault)
        log(why + "; trying again every second");
    lastFault = logged;
    phase = Phase::Waiting;
    nextAttempt = nowMs + kRetryMs;
}

}  // namespace democore
