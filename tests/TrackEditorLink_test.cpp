// The tracker editor link against a small editor of our own over loopback:
// the greeting, the track requests, keys, rows, pauses and a save, and an
// editor that is away, hangs up mid-command, stalls, sends garbage or
// restarts. The link runs on a stepped clock, so its waits cost no real time.
// The editor's sockets are the system's own (Winsock under Windows).

#include "core/TrackEditorLink.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "ScriptTestSupport.h"
#include "TempFileSupport.h"
#include "base/FileUtils.h"
#include "sync/ByteOrder.h"
#include "sync/EditorStream.h"
#include "sync/TrackFile.h"
#include "sync/TrackManager.h"

using namespace democore;

namespace {

// The few calls where the editor's sockets differ between the systems.
#ifdef _WIN32
using SocketHandle = SOCKET;
constexpr SocketHandle kNoSocket = INVALID_SOCKET;
constexpr int kNoSignal = 0;
void closeSocket(SocketHandle handle)
{
    closesocket(handle);
}
bool readable(SocketHandle handle)
{
    WSAPOLLFD watched{handle, POLLRDNORM, 0};
    return WSAPoll(&watched, 1, 0) > 0;
}
[[maybe_unused]] const bool winsockStarted = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}();
#else
using SocketHandle = int;
constexpr SocketHandle kNoSocket = -1;
constexpr int kNoSignal = MSG_NOSIGNAL;
void closeSocket(SocketHandle handle)
{
    ::close(handle);
}
bool readable(SocketHandle handle)
{
    pollfd watched{handle, POLLIN, 0};
    return ::poll(&watched, 1, 0) > 0;
}
#endif

// The editor's side: listens on loopback and serves one demo at a time.
class PeerEditor {
public:
    explicit PeerEditor(int port = 0)
    {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<unsigned short>(port));
        EXPECT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(listener, 1), 0);
        socklen_t size = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
        boundPort = ntohs(address.sin_port);
    }
    ~PeerEditor()
    {
        hangUp();
        closeSocket(listener);
    }

    int port() const { return boundPort; }
    bool hasDemo() const { return demo != kNoSocket; }

    // Takes a waiting demo; true when there is one.
    bool acceptDemo()
    {
        if (!readable(listener))
            return false;
        demo = accept(listener, nullptr, nullptr);
        return hasDemo();
    }
    // Reads what has arrived from the demo.
    void read()
    {
        char buffer[4096];
        while (hasDemo() && readable(demo)) {
            const auto got = recv(demo, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            fromDemo.append(buffer, static_cast<std::size_t>(got));
        }
    }
    void send(const std::string& bytes)
    {
        const auto sent = ::send(demo, bytes.data(), static_cast<int>(bytes.size()), kNoSignal);
        ASSERT_EQ(static_cast<std::size_t>(sent), bytes.size());
    }
    void hangUp()
    {
        if (hasDemo())
            closeSocket(demo);
        demo = kNoSocket;
        fromDemo.clear();
    }

    std::string fromDemo;

private:
    SocketHandle listener = kNoSocket;
    int boundPort = 0;
    SocketHandle demo = kNoSocket;
};

class TrackEditorLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TrackManager& tracks = getTrackManager();
        tracks.clear();
        tracks.setFilePrefix("t");
        tracks.requireTrack("cam:dist").setKey({0, 9.0f, KeyType::Step});
        tracks.requireTrack("fx:fade");
    }
    void TearDown() override { getTrackManager().clear(); }

    void startLink(int port)
    {
        TrackEditorLink::DemoHooks hooks{[this] { return demoTime; }, [this] { return playing; },
                                         [this](int ms) {
                                             demoTime = ms;
                                             seeks.push_back(ms);
                                         },
                                         [this](bool paused) { playing = !paused; },
                                         [this] { return saves.path.string() + "/"; }};
        ASSERT_TRUE(link.start("localhost", port, hooks));
    }

    // Steps the link 50 ms a frame (a millisecond of real time for the loopback
    // between frames) until the condition holds; false after `frames`.
    bool runUntil(const std::function<bool()>& done, int frames = 400)
    {
        for (int i = 0; i < frames; ++i) {
            link.frame(now += 50);
            if (editor)
                editor->read();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void frames(int count)
    {
        runUntil([] { return false; }, count);
    }

    // Accepts the demo, checks its greeting and requests, and greets back.
    void serve(const std::vector<std::string>& expectedTracks)
    {
        ASSERT_TRUE(runUntil([this] { return editor->hasDemo() || editor->acceptDemo(); }));
        std::string expected = demoGreeting();
        ASSERT_TRUE(runUntil([&] { return editor->fromDemo.size() >= expected.size(); }));
        EXPECT_EQ(editor->fromDemo, expected);
        editor->fromDemo.clear();
        editor->send(editorGreeting());
        expected.clear();
        for (const std::string& name : expectedTracks)
            expected += getTrackMessage(name);
        ASSERT_TRUE(runUntil([&] { return editor->fromDemo.size() >= expected.size(); }));
        // A playing demo may follow the requests with its row.
        EXPECT_EQ(editor->fromDemo.substr(0, expected.size()), expected);
        EXPECT_TRUE(link.isConnected());
        editor->fromDemo.clear();
    }

    TrackEditorLink link;
    std::unique_ptr<PeerEditor> editor = std::make_unique<PeerEditor>();
    int now = 0;
    int demoTime = 0;
    bool playing = true;
    std::vector<int> seeks;
    filetest::TempDir saves;
};

}  // namespace

TEST_F(TrackEditorLinkTest, ServesKeysRowsPausesAndASave)
{
    startLink(editor->port());
    serve({"cam:dist", "fx:fade"});
    EXPECT_TRUE(getTrackManager().getTracks()[0]->getKeys().empty()) << "a connection drops the old keys";
    EXPECT_EQ(link.stateText(), "connected");

    // As an editor does on connect: pause, its cursor, then the keys.
    editor->send(pauseMessage(true) + setRowMessage(80) + setKeyMessage(0, {16, 2.0f, KeyType::Linear}) +
                 setKeyMessage(0, {32, 6.0f, KeyType::Smooth}) + setKeyMessage(0, {48, 4.0f, KeyType::Step}) +
                 setKeyMessage(1, {8, 1.0f, KeyType::Ramp}) + setKeyMessage(1, {24, 0.0f, KeyType::Step}));
    ASSERT_TRUE(runUntil([] { return getTrackManager().getTracks()[1]->getKeys().size() == 2; }));
    EXPECT_FALSE(playing);
    EXPECT_EQ(seeks, std::vector<int>{5000}) << "row 80 at 16 rows a second";
    // The values the demo draws with, at demo times (16 rows a second).
    struct Case {
        int ms;
        float dist;
        float fade;
    };
    const Case cases[] = {
        {0, 2.0f, 1.0f},        // before the first keys
        {750, 2.0f, 0.9375f},   // row 12: fade ramps, 1 - 0.25^2
        {970, 2.0f, 0.7791f},   // row 15.52: 1 - 0.47^2
        {1000, 2.0f, 0.75f},    // row 16
        {1250, 3.0f, 0.4375f},  // row 20: linear, a quarter of the way
        {1500, 4.0f, 0.0f},     // row 24: fade's last key
        {1780, 5.12f, 0.0f},    // row 28.48: floor 28 picks the linear key, t = 0.78
        {2500, 5.0f, 0.0f},     // row 40: smooth, halfway
        {2750, 4.3125f, 0.0f},  // row 44: smooth at t = 0.75 is 0.84375
        {62500, 4.0f, 0.0f},    // row 1000: after the last key
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(getTrackManager().valueAt("cam:dist", c.ms), c.dist, 1e-5f) << c.ms << " ms";
        EXPECT_NEAR(getTrackManager().valueAt("fx:fade", c.ms), c.fade, 1e-5f) << c.ms << " ms";
    }

    // Keys change what the next frame reads; the demo reports its row while playing.
    editor->send(deleteKeyMessage(0, 32) + pauseMessage(false));
    ASSERT_TRUE(runUntil([this] { return playing; }));
    EXPECT_FLOAT_EQ(getTrackManager().valueAt("cam:dist", 2000), 3.0f) << "row 32: linear from 16 to 48 now";
    frames(5);
    EXPECT_EQ(editor->fromDemo, "") << "row 80 came from the editor: not sent back";
    demoTime = 5100;
    ASSERT_TRUE(runUntil([this] { return !editor->fromDemo.empty(); }));
    EXPECT_EQ(editor->fromDemo, setRowMessage(81));
    editor->fromDemo.clear();
    frames(5);
    EXPECT_EQ(editor->fromDemo, "") << "the same row is sent once";

    // A track the script names later is asked for with the next index.
    getTrackManager().requireTrack("late:one");
    ASSERT_TRUE(runUntil([this] { return !editor->fromDemo.empty(); }));
    EXPECT_EQ(editor->fromDemo, getTrackMessage("late:one"));
    editor->send(setKeyMessage(2, {0, 7.0f, KeyType::Step}) + saveTracksMessage());
    const std::filesystem::path saved = saves.path / trackFileName("t", "cam:dist");
    ASSERT_TRUE(runUntil([&] { return std::filesystem::exists(saves.path / trackFileName("t", "late:one")); }));
    std::vector<TrackKey> keys;
    std::string error;
    ASSERT_TRUE(decodeTrackFile(filetest::readFile(saved), keys, error)) << error;
    EXPECT_EQ(keys, getTrackManager().getTracks()[0]->getKeys());
}

// Each misbehaviour is one log line, the connection is dropped and tried
// again about a second later; keys sent whole before it are kept.
TEST_F(TrackEditorLinkTest, MisbehavingEditors)
{
    const int port = editor->port();
    editor.reset();
    scripttest::LogCapture log;
    startLink(port);
    frames(70);
    EXPECT_EQ(log.linesStartingWith("sync editor: ").size(), 2u) << "the start and one line for 3 s without an editor";
    EXPECT_EQ(link.stateText(), "waiting");

    struct Case {
        const char* what;
        // Sent after the greeting; then the editor hangs up when asked to.
        std::string bytes;
        bool hangUp;
        const char* logged;
    };
    const std::string halfKey = setKeyMessage(0, {5, 5.0f, KeyType::Step}).substr(0, 7);
    const Case cases[] = {
        {"disconnect mid-command", setKeyMessage(1, {1, 3.0f, KeyType::Step}) + halfKey, true, "closed the connection"},
        {"stall mid-command", setKeyMessage(1, {1, 3.0f, KeyType::Step}) + halfKey, false, "stalled in the middle"},
        {"garbage", setKeyMessage(1, {1, 3.0f, KeyType::Step}) + "\x77garbage", false, "does not allow"},
        {"a key for a track never asked for",
         setKeyMessage(1, {1, 3.0f, KeyType::Step}) + setKeyMessage(9, {0, 1.0f, KeyType::Step}), false,
         "never asked for"},
    };
    for (const Case& c : cases) {
        // The editor restarts on the same port: the demo is back within about a second.
        editor = std::make_unique<PeerEditor>(port);
        const int restarted = now;
        serve({"cam:dist", "fx:fade"});
        EXPECT_LE(now - restarted, TrackEditorLink::kRetryMs + 200) << c.what;
        const std::size_t linesBefore = log.lines().size();
        editor->send(c.bytes);
        if (c.hangUp)
            editor->hangUp();
        ASSERT_TRUE(runUntil([this] { return !link.isConnected(); })) << c.what;
        const std::vector<std::string> lines = log.lines();
        ASSERT_EQ(lines.size(), linesBefore + 1) << c.what;
        EXPECT_NE(lines.back().find(c.logged), std::string::npos) << c.what << ": " << lines.back();
        const Track& fade = *getTrackManager().getTracks()[1];
        ASSERT_EQ(fade.getKeys().size(), 1u) << c.what << ": the whole key before the fault is kept";
        EXPECT_EQ(fade.getKeys()[0].value, 3.0f) << c.what;
        EXPECT_TRUE(getTrackManager().getTracks()[0]->getKeys().empty()) << c.what << ": the half key is not";
        editor.reset();
    }

    // An editor that accepts and never greets.
    editor = std::make_unique<PeerEditor>(port);
    ASSERT_TRUE(runUntil([this] { return editor->acceptDemo(); }));
    ASSERT_TRUE(runUntil([&] { return log.lines().back().find("the editor never greeted") != std::string::npos; }));
}
