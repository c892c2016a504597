// Live reload: which data file is which resource, one reload per burst of
// events, and the inotify watch seen through real file operations (write and
// close, write-new-and-rename, a directory made later).

#include "core/LiveReload.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ScopedGlobals.h"
#include "base/Log.h"
#include "core/LiveEdit.h"
#include "platform/FileWatcher.h"

using namespace democore;
namespace fs = std::filesystem;

// The folder picks the kind and the extension decides whether the file counts at all: in the
// shaders folder glow.fs maps to a shader, while glow.fs~, the .swp file and the bare 4913 map to
// nothing.
TEST(LiveReload, DataPathsMapToTheirResource)
{
    struct Case {
        const char* path;
        DataKind kind;
        const char* name;
    };
    // Names are not normalised alike: Glow.VS is expected in lower case, Script.TXT keeps its case
    // though it still matches script.txt, and a spline loses its extension (camera) while a poem
    // keeps it (dawn.txt).
    const Case cases[] = {
        {"script.txt", DataKind::Script, "script.txt"},
        {"Script.TXT", DataKind::Script, "Script.TXT"},
        {"script_saved.txt", DataKind::None, ""},
        {"shaders/glow.fs", DataKind::Shader, "glow.fs"},
        {"shaders/Glow.VS", DataKind::Shader, "glow.vs"},
        {"shaders/.glow.fs.swp", DataKind::None, ""},
        {"shaders/glow.fs~", DataKind::None, ""},
        {"shaders/4913", DataKind::None, ""},
        {"graphics/wall.png", DataKind::Picture, "wall.png"},
        {"graphics/wall.jpg", DataKind::Picture, "wall.jpg"},
        {"graphics/notes.txt", DataKind::None, ""},
        {"meshes/ring.obj", DataKind::Mesh, "ring.obj"},
        {"splines/camera.txt", DataKind::Spline, "camera"},
        {"poems/dawn.txt", DataKind::Poem, "dawn.txt"},
        {"audio/song.ogg", DataKind::None, ""},
        {"shaders/deeper/glow.fs", DataKind::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const DataChange change = classifyDataPath(c.path, "script.txt");
        EXPECT_EQ(change.kind, c.kind);
        if (c.kind != DataKind::None) {
            EXPECT_EQ(change.name, c.name);
        }
    }
}

// A burst (temporary file, rename, a second write of the same file, the
// partner file) gives one shader reload once the files are quiet; kinds
// without an action and unrelated files give none.
TEST(LiveReload, ABurstOfEventsGivesOneReloadPerKind)
{
    std::ostringstream log;
    const testsupport::ScopedLog redirected(log);
    LiveReload reload("script.txt");
    std::vector<std::vector<std::string>> shaderRuns;
    int scriptRuns = 0;
    reload.setAction(DataKind::Shader, [&](const std::vector<std::string>& names) { shaderRuns.push_back(names); });
    reload.setAction(DataKind::Script, [&](const std::vector<std::string>&) { ++scriptRuns; });

    // Times are plain millisecond numbers passed in by the caller, so the test needs no waiting.
    // The second call at 1030 restarts the quiet period that began at 1000.
    reload.noteChanges({"shaders/.glow.fs.tmp", "shaders/glow.fs", "shaders/glow.fs"}, 1000);
    reload.noteChanges({"shaders/glow.vs", "meshes/ring.obj", "readme.txt"}, 1030);
    // The limit is inclusive: one millisecond before 1030 + kSettleMs nothing runs, and at exactly
    // that time the shader action runs once.
    EXPECT_EQ(reload.runDue(1030 + LiveReload::kSettleMs - 1), 0);
    EXPECT_EQ(reload.runDue(1030 + LiveReload::kSettleMs), 1);
    ASSERT_EQ(shaderRuns.size(), 1u);
    // glow.fs was noted twice but is handed over once, in the same call as its partner glow.vs.
    EXPECT_EQ(shaderRuns[0], (std::vector<std::string>{"glow.fs", "glow.vs"}));
    EXPECT_FALSE(reload.hasPending());
    EXPECT_EQ(reload.runDue(5000), 0);

    reload.noteChanges({"script.txt"}, 6000);
    reload.noteChanges({"script.txt"}, 6050);  // a second write extends the burst
    // At 6100 the first write is 100 ms old but the last one 50 ms; at 6200 the last is 150 ms
    // old. The two checks therefore need a kSettleMs above 50 and no larger than 150.
    EXPECT_EQ(reload.runDue(6100), 0);
    EXPECT_EQ(reload.runDue(6200), 1);
    EXPECT_EQ(scriptRuns, 1);
    EXPECT_NE(log.str().find("reloading shaders after a change on disk: glow.fs, glow.vs"), std::string::npos);
}

TEST(LiveReload, WatchFollowsDefaultsAndOverrides)
{
    // A first argument of -1 leaves the choice to the two flags, where the third switches off what
    // the second switches on; 1 and 0 decide against the flags.
    EXPECT_TRUE(liveEditWanted(-1, true, false));
    EXPECT_FALSE(liveEditWanted(-1, false, false));
    EXPECT_FALSE(liveEditWanted(-1, true, true));
    EXPECT_TRUE(liveEditWanted(1, false, false));
    EXPECT_FALSE(liveEditWanted(0, true, false));
}

namespace {

class WatchedFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run side by side apart; the removal below clears
        // what an aborted run with the same id left behind.
        root = fs::temp_directory_path() / ("vella_watch_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "shaders");
        redirectLog(&log);
        ASSERT_TRUE(watcher.start(root.string()));
    }
    void TearDown() override
    {
        // Stop first, so that the folder is no longer watched when it is deleted, and detach the
        // log before its stream is destroyed with the fixture.
        watcher.stop();
        redirectLog(nullptr);
        fs::remove_all(root);
    }
    // Polls until `last` arrived or two seconds passed; inotify queues
    // events as the calls return, so this normally takes one poll.
    std::vector<std::string> collectUntil(const std::string& last)
    {
        std::vector<std::string> changed;
        for (int i = 0; i < 200; ++i) {
            watcher.poll(changed);
            if (std::find(changed.begin(), changed.end(), last) != changed.end())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return changed;
    }

    fs::path root;
    std::ostringstream log;
    FileWatcher watcher;
};

}  // namespace

TEST_F(WatchedFolder, WritesRenamesAndNewFoldersAreSeen)
{
    std::vector<std::string> none;
    watcher.poll(none);
    EXPECT_TRUE(none.empty());

    // The unnamed stream is destroyed at the semicolon, which closes the file before the polling
    // starts.
    std::ofstream(root / "shaders" / "glow.fs") << "void main() {}\n";
    EXPECT_EQ(collectUntil("shaders/glow.fs"), std::vector<std::string>{"shaders/glow.fs"});

    // Write a new file, then rename it over the old one.
    std::ofstream(root / "shaders" / ".glow.fs.new") << "void main() { }\n";
    fs::rename(root / "shaders" / ".glow.fs.new", root / "shaders" / "glow.fs");
    // Both names are reported, the temporary one from its write and the final one from the rename;
    // the first is left for classifyDataPath to sort out.
    EXPECT_EQ(collectUntil("shaders/glow.fs"), (std::vector<std::string>{"shaders/.glow.fs.new", "shaders/glow.fs"}));

    fs::create_directories(root / "splines");
    // inotify watches single directories, not whole trees, so splines needs a watch of its own
    // before the write below, or that write could go unseen.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    watcher.poll(none);  // the new folder gets its watch here
    std::ofstream(root / "splines" / "camera.txt") << "1 2\n";
    const std::vector<std::string> spline = collectUntil("splines/camera.txt");
    EXPECT_NE(std::find(spline.begin(), spline.end(), "splines/camera.txt"), spline.end());
}

TEST_F(WatchedFolder, ThroughLiveReloadOneSaveIsOneReload)
{
    LiveReload reload("script.txt");
    int runs = 0;
    reload.setAction(DataKind::Shader, [&](const std::vector<std::string>&) { ++runs; });
    // Two writes and a rename of the same file, as some editors do.
    std::ofstream(root / "shaders" / "glow.fs") << "a\n";
    std::ofstream(root / "shaders" / "glow.fs", std::ios::app) << "b\n";
    std::ofstream(root / "shaders" / "glow.fs~") << "a\n";
    std::ofstream(root / "shaders" / "tmp.x") << "a\nb\n";
    fs::rename(root / "shaders" / "tmp.x", root / "shaders" / "glow.vs");
    // glow.vs is the last name to appear, so waiting for it gathers the earlier events too. What
    // counts is the distance from time 0 to the runDue time.
    reload.noteChanges(collectUntil("shaders/glow.vs"), 0);
    EXPECT_EQ(reload.runDue(LiveReload::kSettleMs), 1);
    EXPECT_EQ(runs, 1);
}

TEST(FileWatcher, AMissingFolderIsReportedNotWatched)
{
    std::ostringstream log;
    const testsupport::ScopedLog redirected(log);
    FileWatcher watcher;
    EXPECT_FALSE(watcher.start("/nonexistent/vella/data"));
    EXPECT_FALSE(watcher.isActive());
    std::vector<std::string> changed;
    watcher.poll(changed);
    EXPECT_TRUE(changed.empty());
    EXPECT_NE(log.str().find("not watching"), std::string::npos);
}
