// The developer keys over a headless Demo with a scripted keyboard: each key
// through the frame's key handling (DemoSystem::handleKeys), with its effect
// on the script, the scenes, the clock, the music flags, the log and the loop.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "core/Demo.h"
#include "platform/KeyCodes.h"
#include "platform/KeySource.h"
#include "render/DemoSystem.h"

using namespace democore;
namespace fs = std::filesystem;

namespace {

class ScriptedKeys : public KeySource {
public:
    bool isHeld(int key) const override { return held.count(key) > 0; }
    bool wasPressed(int key) const override { return pressed.count(key) > 0; }
    std::set<int> held;
    std::set<int> pressed;
};

class JournalScene : public Scene {
public:
    explicit JournalScene(std::vector<std::string>& log) : journal(log) {}
    void init() override { journal.push_back("init"); }
    void release() override { journal.push_back("release"); }
    void update() override {}
    void draw() override {}
    std::vector<std::string>& journal;
};

const char* const kScript = "democonfig\n{\n    developermode = true\n    endtime = 100000\n    jumptime = 3000\n}\n"
                            "timeline\n{\n    bauhaus 0 100000 1\n}\n"
                            "namespace look\n{\n    float size = 2.5\n}\n";

class DeveloperKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousDirectory = fs::current_path();
        root = fs::temp_directory_path() / ("vella_devkeys_" + std::to_string(::getpid()));
        fs::create_directories(root / "data");
        std::ofstream(root / "data" / "script.txt") << kScript;
        fs::current_path(root);
        redirectLog(&logText);
        DemoSystem& system = getDemoSystem();
        system.setKeySource(&keys);
        system.setGuiVisible(false);
        demo.setScriptPath("data/script.txt");
        demo.addScene("bauhaus", std::make_unique<JournalScene>(journal));
        demo.reload();
        demo.start();
        system.jumpTo(0);
        journal.clear();
        logText.str("");
    }
    void TearDown() override
    {
        DemoSystem& system = getDemoSystem();
        if (!demo.isPlaying())
            system.setPaused(false);
        system.setKeySource(nullptr);
        system.jumpTo(0);
        redirectLog(nullptr);
        fs::current_path(previousDirectory);
        fs::remove_all(root);
    }

    // One frame of key handling with these keys down; `pressed` are the
    // keys whose key-down arrived this frame (they are held too).
    void frame(std::set<int> held, std::set<int> pressed = {})
    {
        held.insert(pressed.begin(), pressed.end());
        keys.held = held;
        keys.pressed = pressed;
        if (getDemoSystem().handleKeys())
            demo.handleDeveloperKeys();
        keys.held.clear();
        keys.pressed.clear();
    }
    int count(const std::string& part) const
    {
        const std::string text = logText.str();
        int found = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++found;
        return found;
    }
    int countJournal(const std::string& what) const
    {
        return static_cast<int>(std::count(journal.begin(), journal.end(), what));
    }

    fs::path previousDirectory;
    fs::path root;
    std::ostringstream logText;
    ScriptedKeys keys;
    std::vector<std::string> journal;
    Demo demo{democore::ProductionType::Demo};
};

}  // namespace

// F1 and F2 reload every frame they are held and restart the scenes
// (released, initialised again); F3 reloads once per press and leaves the
// scenes alone; J jumps to the jump time and does what F2 does. Control
// blocks them.
TEST_F(DeveloperKeys, ReloadKeysAndTheControlGuard)
{
    struct Case {
        const char* what;
        std::set<int> held;
        int frames;
        int reloads;
        int inits;
        int releases;
    };
    const Case cases[] = {
        {"F1 held", {vk::F1}, 2, 2, 2, 2},
        {"F2 held", {vk::F2}, 2, 2, 2, 2},
        {"F3 held", {vk::F3}, 3, 1, 0, 0},
        {"Control+F1", {vk::Control, vk::F1}, 2, 0, 0, 0},
        {"Control+F2", {vk::Control, vk::F2}, 1, 0, 0, 0},
        {"Control+J", {vk::Control, vk::J}, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logText.str("");
        journal.clear();
        for (int i = 0; i < c.frames; ++i)
            frame(c.held);
        frame({});  // keys up
        EXPECT_EQ(count("loading script"), c.reloads);
        EXPECT_EQ(countJournal("init"), c.inits);
        EXPECT_EQ(countJournal("release"), c.releases);
        EXPECT_EQ(demo.getTimeline().size(), 1u);
    }

    getDemoSystem().jumpTo(500);
    frame({}, {vk::J});
    EXPECT_EQ(getDemoSystem().getTime(), 3000);
    EXPECT_EQ(countJournal("release"), 1);
    EXPECT_EQ(countJournal("init"), 1);
}

TEST_F(DeveloperKeys, SpaceMuteTimeMarkAndSave)
{
    DemoSystem& system = getDemoSystem();
    frame({}, {vk::Space});
    EXPECT_FALSE(demo.isPlaying());
    frame({}, {vk::Space});
    EXPECT_TRUE(demo.isPlaying());

    const bool audible = system.isMusicAudible();
    frame({}, {vk::S});
    EXPECT_NE(system.isMusicAudible(), audible);
    frame({}, {vk::S});
    EXPECT_EQ(system.isMusicAudible(), audible);

    system.jumpTo(1000);
    frame({}, {vk::Return});
    system.jumpTo(1500);
    frame({vk::Return});
    EXPECT_EQ(count("1000 500"), 0);  // still down
    frame({});
    EXPECT_EQ(count("1000 500\n"), 1);

    frame({}, {vk::F5});
    std::ifstream saved(root / "data" / "script_saved.txt");
    ASSERT_TRUE(saved.good());
    const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("namespace look"), std::string::npos);
}

// F6 and F7 mark the span at the present time, F8 clears it; reaching the end
// sends the clock back to the start and the scenes are initialised again.
TEST_F(DeveloperKeys, LoopKeysMarkAndWrapTheSpan)
{
    DemoSystem& system = getDemoSystem();
    system.jumpTo(2000);
    frame({}, {vk::F6});
    EXPECT_FALSE(demo.hasLoop());  // a start alone loops nothing
    system.jumpTo(4000);
    frame({}, {vk::F7});
    ASSERT_TRUE(demo.hasLoop());
    EXPECT_EQ(demo.getLoopStart(), 2000);
    EXPECT_EQ(demo.getLoopEnd(), 4000);

    system.jumpTo(3999);
    demo.update();
    EXPECT_EQ(system.getTime(), 3999);
    EXPECT_EQ(countJournal("init"), 0);
    system.jumpTo(4000);
    demo.update();
    EXPECT_EQ(system.getTime(), 2000);
    EXPECT_EQ(countJournal("release"), 1);
    EXPECT_EQ(countJournal("init"), 1);
    EXPECT_EQ(count("loop: back to 2000 ms"), 1);

    // An end before the start is refused; a start past the end drops the end.
    system.jumpTo(1000);
    frame({}, {vk::F7});
    EXPECT_EQ(demo.getLoopEnd(), 4000);
    system.jumpTo(5000);
    frame({}, {vk::F6});
    EXPECT_FALSE(demo.hasLoop());

    system.jumpTo(1000);
    frame({}, {vk::F6});
    system.jumpTo(1500);
    frame({}, {vk::F7});
    EXPECT_TRUE(demo.hasLoop());
    frame({}, {vk::F8});
    EXPECT_FALSE(demo.hasLoop());
    system.jumpTo(9000);
    demo.update();
    EXPECT_EQ(system.getTime(), 9000);
}
