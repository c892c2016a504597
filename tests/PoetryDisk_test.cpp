/*
 * Runs the whole disk on a hand-set clock and made-up key presses, so fades and screen changes
 * happen at known times. handleKeys() or requestState() asks for a screen, and repeated update()
 * calls carry the cross-fade until that screen becomes the current state. Most tests add poems
 * directly; the reload test writes its own script, and the last one checks the script and texts in
 * the source tree.
 */
#include "poemdisk/PoetryDisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "ScriptTestSupport.h"
#include "base/ClockSource.h"
#include "base/FileUtils.h"
#include "platform/KeyCodes.h"
#include "poemdisk/KeyInput.h"
#include "script/ScriptLoader.h"

using namespace poemdisk;
using scripttest::LogCapture;
namespace vk = democore::vk;

namespace {

// Time moves only when a test changes it. It starts at 1000 and not 0, so the disk has to measure
// from its first update().
class FakeClock : public democore::ClockSource {
public:
    std::uint32_t now() override { return time; }
    std::uint32_t time = 1000;
};

// Keys pressed for one call of handleKeys; held keys stay until released.
class FakeKeys : public KeyInput {
public:
    // Held and pressed are separate sets: a key put in one is not reported by the other, so a test
    // chooses which kind of input it exercises.
    bool isHeld(int key) const override { return held.count(key) > 0; }
    bool wasPressed(int key) const override { return pressed.count(key) > 0; }
    float wheelNotches() override
    {
        // Reading the wheel resets it, so a notch is counted once even if the same object is
        // passed again.
        const float value = wheel;
        wheel = 0.0f;
        return value;
    }
    std::set<int> held;
    std::set<int> pressed;
    float wheel = 0.0f;
};

std::unique_ptr<Poem> makePoem(const std::string& title, int lines)
{
    // The lines are set directly, so no text file is needed; their number decides how far the poem
    // can scroll.
    auto poem = std::make_unique<Poem>();
    poem->setTitle(title);
    poem->setLines(std::vector<std::string>(static_cast<size_t>(lines), "words in a line"));
    return poem;
}

class PoetryDiskTest : public ::testing::Test {
protected:
    // Advances the clock in 16 ms frames (the last one shorter) up to `ms` more.
    void run(int ms)
    {
        // The clock moves before each update(), so the disk sees every frame's time. For 40 ms the
        // frames are 16, 16 and 8.
        while (ms > 0) {
            const int frame = ms < 16 ? ms : 16;
            clock.time += static_cast<std::uint32_t>(frame);
            ms -= frame;
            disk.update();
        }
    }
    void press(int key)
    {
        // A new key set per call means the key is gone by the next one. No time passes here: tests
        // call run() to let a requested fade proceed.
        FakeKeys keys;
        keys.pressed.insert(key);
        disk.handleKeys(keys);
    }
    // From the title straight to a settled index screen.
    void toIndex()
    {
        // The first update() only sets the starting time. Escape then skips the title's wait, and
        // 1100 ms covers 500 ms of fading out and 500 ms of fading in.
        disk.update();
        press(vk::Escape);
        run(1100);
        ASSERT_EQ(disk.getState(), STATE_INDEX);
    }
    void addPoems(int count, int lines = 5)
    {
        // Titles start at "poem 1" on every call, so a second call repeats them; tests tell poems
        // apart by their place in the list.
        for (int i = 1; i <= count; ++i)
            disk.addPoem(makePoem("poem " + std::to_string(i), lines));
    }

    // The order of these members matters. The log is in place before the disk is built, and the
    // clock exists before it is handed to the disk and outlives it.
    LogCapture log;
    FakeClock clock;
    PoetryDisk disk{democore::ProductionType::PoetryDisk, "", clock};
};

}  // namespace

TEST_F(PoetryDiskTest, TitleCrossFadesToTheIndexAfterThreeSeconds)
{
    EXPECT_EQ(disk.getState(), STATE_TITLE);
    disk.update();  // first call: no time has passed
    EXPECT_EQ(disk.getTimeInState(), 0);
    EXPECT_FLOAT_EQ(disk.getFadeIn(), 0.0f);

    // (ms after start, state, requested state, fade-in, fade-out), in 10 ms frames.
    const struct {
        int at;
        int state;
        int requested;
        float fadeIn;
        float fadeOut;
    } cases[] = {
        {250, STATE_TITLE, STATE_TITLE, 0.5f, 1.0f},   {2990, STATE_TITLE, STATE_TITLE, 1.0f, 1.0f},
        {3010, STATE_TITLE, STATE_INDEX, 1.0f, 1.0f},  {3260, STATE_TITLE, STATE_INDEX, 1.0f, 0.5f},
        {3500, STATE_TITLE, STATE_INDEX, 1.0f, 0.02f}, {3510, STATE_INDEX, STATE_INDEX, 1.0f, 0.0f},
        {3520, STATE_INDEX, STATE_INDEX, 0.02f, 1.0f}, {3760, STATE_INDEX, STATE_INDEX, 0.5f, 1.0f},
        {4280, STATE_INDEX, STATE_INDEX, 1.0f, 1.0f},
    };
    int now = 0;
    for (const auto& c : cases) {
        while (now < c.at) {
            // Frames of 10 ms, not the 16 of run(), land exactly on the times in the table. The
            // fade-out asked for at 3010 is half done at 3260 and has 10 of 500 ms left at 3500,
            // hence 0.02. At 3510 the state changes and the fade-in starts.
            clock.time += 10;
            now += 10;
            disk.update();
        }
        SCOPED_TRACE(c.at);
        EXPECT_EQ(disk.getState(), c.state);
        EXPECT_EQ(disk.getRequestedState(), c.requested);
        EXPECT_NEAR(disk.getFadeIn(), c.fadeIn, 1e-5f);
        EXPECT_NEAR(disk.getFadeOut(), c.fadeOut, 1e-5f);
    }
}

TEST_F(PoetryDiskTest, ASecondRequestDuringACrossFadeIsIgnored)
{
    toIndex();
    addPoems(3);
    disk.requestState(STATE_CREDITS);
    run(200);
    disk.requestState(STATE_TITLE);
    press('1');  // selecting a poem now cannot change the fade under way
    EXPECT_EQ(disk.getRequestedState(), STATE_CREDITS);
    // About 200 ms of the fade have passed. A second request that restarted it would set the timer
    // back to 0 and fail here.
    EXPECT_GT(disk.getCrossFadeTimer(), 150);
    // Together with the first 200 ms this is longer than the 500 ms fade.
    run(400);
    EXPECT_EQ(disk.getState(), STATE_CREDITS);
    EXPECT_FALSE(disk.isChangePending());
}

TEST_F(PoetryDiskTest, DigitsSelectPoemsAndZeroIsTheTenth)
{
    toIndex();
    addPoems(3);

    // "0" with fewer than ten poems: nothing happens on screen.
    log.clear();
    press('0');
    EXPECT_EQ(disk.getCurrentPoem(), nullptr);
    EXPECT_FALSE(disk.isChangePending());
    // The choice is remembered as index 9 although there is no such poem; the current poem stays
    // unset.
    EXPECT_EQ(disk.getLastSelected(), 9);
    EXPECT_TRUE(log.lines().empty());
    // With three poems, 4 is the first digit past the end.
    press('4');
    EXPECT_EQ(disk.getCurrentPoem(), nullptr);
    EXPECT_FALSE(disk.isChangePending());

    press('2');
    ASSERT_EQ(disk.getCurrentPoem(), disk.getPoems()[1].get());
    // The log was last cleared before "0" was pressed, so this single line also shows that "4"
    // logged nothing.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"switching to poem poem 2"});
    EXPECT_EQ(disk.getRequestedState(), STATE_POEM);
    EXPECT_TRUE(disk.getCurrentPoem()->getView().isApproaching());
    run(600);
    EXPECT_EQ(disk.getState(), STATE_POEM);

    // Escape zooms out and returns to the index, where no poem is current.
    press(vk::Escape);
    EXPECT_TRUE(disk.getPoems()[1]->getView().isRetreating());
    EXPECT_EQ(disk.getRequestedState(), STATE_INDEX);
    run(600);
    EXPECT_EQ(disk.getState(), STATE_INDEX);
    EXPECT_EQ(disk.getCurrentPoem(), nullptr);

    // With ten poems "0" opens the tenth.
    addPoems(7);
    // Three poems and seven more make ten, so index 9 now exists.
    press('0');
    ASSERT_EQ(disk.getCurrentPoem(), disk.getPoems()[9].get());
    EXPECT_EQ(disk.getRequestedState(), STATE_POEM);
}

TEST_F(PoetryDiskTest, ScrollKeysInTheReadingView)
{
    toIndex();
    disk.addPoem(makePoem("long", 40));
    press('1');
    run(600);
    ASSERT_EQ(disk.getState(), STATE_POEM);
    PoemView& view = disk.getCurrentPoem()->getView();

    press(vk::PageDown);
    EXPECT_FLOAT_EQ(view.getScrollTarget(), -6.0f);
    // Scrolling starts from the current position, not from the old target. The view must settle at
    // -6 first; then Space asks for -12 and is stopped at -10, the limit for 40 lines.
    run(3000);
    press(vk::Space);
    EXPECT_FLOAT_EQ(view.getScrollTarget(), -10.0f);
    run(3000);

    // Page Up and Backspace in one frame scroll once.
    FakeKeys both;
    both.pressed = {vk::PageUp, vk::Backspace};
    disk.handleKeys(both);
    // One page up from -10 gives -4. Counting both keys would give 2, cut to 0.
    EXPECT_NEAR(view.getScrollTarget(), -4.0f, 1e-3f);
    run(3000);

    FakeKeys held;
    held.held = {vk::Down};
    disk.handleKeys(held);
    // A held key puts the target half a unit past the present position on each call, so the target
    // cannot run far ahead of the view.
    EXPECT_NEAR(view.getScrollTarget(), view.getScrollPosition() - 0.5f, 1e-5f);

    // One wheel notch towards the user scrolls one unit down.
    FakeKeys wheel;
    wheel.wheel = -1.0f;
    disk.handleKeys(wheel);
    EXPECT_NEAR(view.getScrollTarget(), view.getScrollPosition() - 1.0f, 1e-5f);
}

TEST_F(PoetryDiskTest, EscapeAndCMoveBetweenScreensAndEndTheDisk)
{
    disk.update();
    // Escape on the title skips the wait.
    press(vk::Escape);
    EXPECT_EQ(disk.getRequestedState(), STATE_INDEX);
    run(600);
    ASSERT_EQ(disk.getState(), STATE_INDEX);

    press('C');
    run(600);
    EXPECT_EQ(disk.getState(), STATE_CREDITS);
    EXPECT_TRUE(disk.isRunning());
    press(vk::Escape);
    run(600);
    EXPECT_EQ(disk.getState(), STATE_INDEX);

    press(vk::Escape);
    // Leaving from the index takes effect at once, with no fade and no update() in between.
    EXPECT_FALSE(disk.isRunning());
}

TEST_F(PoetryDiskTest, LettersRequestSongsInEveryState)
{
    auto song = std::make_unique<SongInfo>("missing.ogg", "only song", "vella");
    log.clear();
    disk.addSongInfo(std::move(song));
    ASSERT_EQ(log.lines().size(), 2u);
    // The text between this start and the ending below is not compared, so the line is checked
    // from both sides.
    EXPECT_EQ(log.lines()[0].rfind("adding song info ", 0), 0u);
    const std::string ending = " only song to poetry disk";
    // Without this guard a short line would make the unsigned subtraction below wrap around.
    ASSERT_GT(log.lines()[0].size(), ending.size());
    EXPECT_EQ(log.lines()[0].substr(log.lines()[0].size() - ending.size()), ending);
    EXPECT_EQ(log.lines()[1], "adding song only song to index 0");

    log.clear();
    // B stands for index 1, but there is one song. The bad index is logged and the request falls
    // back to song 0.
    press('B');
    const std::vector<std::string> lines = log.lines();
    // Only the first two lines are fixed, as trying to open the missing file may log more.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "trying to request a song with invalid index 1");
    EXPECT_EQ(lines[1], "requesting song only song with filename missing.ogg");
    EXPECT_EQ(disk.getJukebox().getCurrentIndex(), 0);
    EXPECT_EQ(disk.getState(), STATE_TITLE);
}

TEST_F(PoetryDiskTest, ReloadReadsPoemsAndSongsAgainAndRestoresTheSelection)
{
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("vella_poetry_" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    const std::string script = (directory / "poetry.txt").string();
    auto writeScript = [&](int poemCount) {
        // Opening the file empties it, so each call replaces the script. The stream closes when
        // the lambda returns, before the disk reads it.
        std::ofstream out(script);
        for (int i = 1; i <= poemCount; ++i)
            out << "poem\n{\nfilename = p" << i << ".txt\ntitle = Poem " << i << "\nword sea z 1\n}\n";
        out << "songinfo\n{\nfilename = harbour.ogg\ntitle = glass harbour\ncomposer = vella\n}\n";
    };
    writeScript(3);

    PoetryDisk loaded(democore::ProductionType::PoetryDisk, script, clock);
    ASSERT_EQ(loaded.getPoems().size(), 3u);
    EXPECT_EQ(loaded.getPoems()[2]->getTitle(), "Poem 3");
    EXPECT_EQ(loaded.getPoems()[0]->getWordStyle("sea").z, 1.0f);
    ASSERT_EQ(loaded.getJukebox().getSongs().size(), 1u);

    // The index counts from 0, so this is "Poem 3".
    loaded.selectPoem(2);
    writeScript(4);
    loaded.reload();
    ASSERT_EQ(loaded.getPoems().size(), 4u);
    // Reloading builds a new list, so the selection is restored by its index and compared with the
    // new entry.
    EXPECT_EQ(loaded.getCurrentPoem(), loaded.getPoems()[2].get());
    // The songs are not added a second time.
    EXPECT_EQ(loaded.getJukebox().getSongs().size(), 1u);

    // A selection the new script no longer has leaves no poem current.
    writeScript(2);
    // Index 2 is past the end of a two-poem list.
    loaded.reload();
    EXPECT_EQ(loaded.getPoems().size(), 2u);
    EXPECT_EQ(loaded.getCurrentPoem(), nullptr);

    std::filesystem::remove_all(directory);
}

TEST(PoetryDisk, ScreenTexts)
{
    EXPECT_EQ(PoetryDisk::titleLines(), (std::vector<std::string>{"plovik : saltmere", "lumivar"}));
    const std::vector<std::string>& credits = PoetryDisk::creditLines();
    ASSERT_EQ(credits.size(), 4u);
    EXPECT_EQ(credits[2], "music   - hopefully someone");
    EXPECT_NE(credits[3].find("sdl2"), std::string::npos);
    EXPECT_NE(credits[3].find("libsndfile"), std::string::npos);
}

TEST(PoetryDisk, TheProductionScriptParsesWithEveryPoemText)
{
    const std::string data = std::string(VELLA_SOURCE_DIR) + "/data/";
    LogCapture log;
    // This context collects the parsed poems and songs, so the script can be checked without
    // running a disk.
    scripttest::RecordingContext context(democore::ProductionType::PoetryDisk);
    democore::parseScript(data + "poetry.txt", context);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.parseErrors().empty()) << log.parseErrors().front();
    // Ten poems give each digit key one to open.
    ASSERT_EQ(context.poems.size(), 10u);
    for (const auto& poem : context.poems) {
        poem->loadText(data + "poems/");
        // A text that cannot be read leaves no lines and fails here.
        EXPECT_GE(poem->getLines().size(), 3u) << poem->getFileName();
        EXPECT_FALSE(poem->getWordStyles().empty()) << poem->getTitle();
        // Every styled word occurs in its poem as an exact token.
        for (const auto& style : poem->getWordStyles()) {
            // A styled word that is missing from the text would simply have no effect on screen.
            // The lines are split into tokens for this, so "sea," does not count as "sea".
            bool found = false;
            for (const std::string& line : poem->getLines()) {
                std::vector<std::string> words;
                democore::splitWords(line, words);
                found = found || std::find(words.begin(), words.end(), style.first) != words.end();
            }
            EXPECT_TRUE(found) << style.first << " in " << poem->getFileName();
        }
    }
    ASSERT_EQ(context.songs.size(), 3u);
    for (const auto& song : context.songs)
        EXPECT_TRUE(std::filesystem::exists(data + "audio/" + song->getFileName())) << song->getFileName();
}
