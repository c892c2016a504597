/*
 * Drives one SplineManager through saving, loading, text parsing and name lookups, using real
 * files in a scratch folder. The fixture points the manager at a folder that does not exist yet
 * and captures the log in a string, so a test can check both the result of a call and what it
 * reported. Tests put files in place through saveSpline or, for text the manager would not write
 * itself, through writeFile. They then load the spline back and compare points, or read the raw
 * lines with fileLines. Paths are built from the same root, which is deleted before and after each
 * test.
 */
#include "math/SplineFile.h"
#include "math/SplineManager.h"

#include "base/FileUtils.h"
#include "base/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;
using demomath::ControlPoint;
using demomath::Spline;
using demomath::SplineManager;

namespace {

class SplineFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps two test runs at the same time apart. Tests within one process
        // share the name, so whatever an earlier run left there is removed first. The splines
        // folder is deliberately not created: one test relies on the save creating it, another on
        // refused names not creating it.
        root = fs::temp_directory_path() / ("vella_splines_" + std::to_string(::getpid()));
        fs::remove_all(root);
        manager.setDirectory((root / "splines").string());
        democore::redirectLog(&log);
    }
    void TearDown() override
    {
        // The redirect holds a pointer to the fixture's own stream, so it has to be undone before
        // the fixture is destroyed.
        democore::redirectLog(nullptr);
        fs::remove_all(root);
    }
    void writeFile(const std::string& name, const std::string& text)
    {
        fs::create_directories(root / "splines");
        // The unnamed stream closes at the end of the statement, so the text is on disk before a
        // test loads it. An existing file of that name is replaced, not appended to.
        std::ofstream(root / "splines" / name) << text;
    }
    std::vector<std::string> fileLines(const std::string& name)
    {
        std::vector<std::string> lines;
        democore::readLines((root / "splines" / name).string(), lines, false);
        return lines;
    }

    fs::path root;
    SplineManager manager;
    std::ostringstream log;
};

// Values are compared exactly, without a tolerance, so a float that loses even its last bit on the
// way through text counts as different. Name, type and the shape settings are not compared.
bool samePoints(const Spline& a, const Spline& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (int i = 0; i < a.size(); ++i) {
        const ControlPoint p = a.getPoint(i), q = b.getPoint(i);
        if (p.time != q.time || p.value != q.value || p.split != q.split || p.partner != q.partner) {
            return false;
        }
    }
    return true;
}

}  // namespace

TEST_F(SplineFiles, SaveThenLoadGivesTheSamePoints)
{
    Spline wave;
    wave.setName("Wave");
    wave.setType(Spline::Hermite);
    wave.setStiffness(0.25f);
    wave.setTension(-0.5f);
    wave.setBias(0.125f);
    wave.addPoint(12000, 0.75f);
    // Added after the later point on purpose: the file below must list time 500 as controlpoint 0
    // and 12000 as controlpoint 1.
    wave.addPoint(500, -3.5f);
    ASSERT_TRUE(manager.saveSpline(wave));  // creates the folder

    EXPECT_EQ(fileLines("Wave.txt"),
              (std::vector<std::string>{"name = Wave", "points = 2", "type = 5", "stiffness = 0.25", "tension = -0.5",
                                        "bias = 0.125", "controlpoint 0 = 500 -3.5 false -1",
                                        "controlpoint 1 = 12000 0.75 false -1"}));

    Spline loaded;
    ASSERT_TRUE(manager.loadSpline("wave", loaded));  // the file name's case does not matter
    // The file says "Wave", yet the loaded spline carries the lowercased name.
    EXPECT_EQ(loaded.getName(), "wave");
    EXPECT_EQ(loaded.getType(), Spline::Hermite);
    EXPECT_EQ(loaded.getStiffness(), 0.25f);
    EXPECT_EQ(loaded.getTension(), -0.5f);
    EXPECT_EQ(loaded.getBias(), 0.125f);
    EXPECT_TRUE(samePoints(loaded, wave));
    EXPECT_NE(log.str().find("loadspline file "), std::string::npos);

    // Saving the lowercased name replaces the file instead of adding a second.
    ASSERT_TRUE(manager.saveSpline(loaded));
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "splines"), fs::directory_iterator()), 1);

    // Loading into a spline that already holds the points doubles them.
    ASSERT_TRUE(manager.loadSpline("wave", loaded));
    EXPECT_EQ(loaded.size(), 4);
}

TEST_F(SplineFiles, SplitPairsAndUnorderedPointsReload)
{
    Spline jump;
    jump.setName("jump");
    jump.addPoint(0, 0.0f);
    jump.addPoint(1000, 0.5f);
    jump.addPoint(2000, 1.0f);
    // Splitting point 1 gives two linked points at indices 1 and 2, hence the partner 2 expected
    // after the reload.
    jump.splitPoint(1);
    ASSERT_TRUE(manager.saveSpline(jump));
    Spline loaded;
    ASSERT_TRUE(manager.loadSpline("jump", loaded));
    EXPECT_TRUE(samePoints(loaded, jump));
    EXPECT_EQ(loaded.getPoint(1).partner, 2);

    // Times run 3000, 1000, 1000, 0 and the partners 5 and 9 lie outside the four points. After
    // loading, the order is 0, 1000, 1000, 3000, which puts the split pair at indices 1 and 2.
    writeFile("shuffled.txt", "controlpoint 0 = 3000 3 false -1\n"
                              "controlpoint 1 = 1000 1 true 5\n"
                              "controlpoint 2 = 1000 1.2 true 9\n"
                              "controlpoint 3 = 0 0 false -1\n");
    Spline shuffled;
    ASSERT_TRUE(manager.loadSpline("shuffled", shuffled));
    ASSERT_EQ(shuffled.size(), 4);
    EXPECT_EQ(shuffled.getPoint(0).time, 0);
    EXPECT_EQ(shuffled.getPoint(3).time, 3000);
    EXPECT_EQ(shuffled.getPoint(1).partner, 2);  // re-paired, file indices ignored
    EXPECT_EQ(shuffled.getPoint(2).partner, 1);
}

TEST_F(SplineFiles, RefusesNamesThatLeaveTheFolder)
{
    // The explicit length 3 keeps the embedded null; built from the bare literal, the string would
    // end at "a", an ordinary name.
    const std::string names[] = {
        "", "../escape", "sub/name", "back\\slash", "..", "/tmp/abs", "..\\up", std::string("a\0b", 3), "two\nlines"};
    for (const std::string& name : names) {
        // Emptied for each name, or the message from the previous name would satisfy the search.
        log.str("");
        Spline spline;
        spline.setName(name);
        EXPECT_FALSE(manager.saveSpline(spline)) << name;
        EXPECT_FALSE(manager.loadSpline(name, spline)) << name;
        EXPECT_NE(log.str().find("refusing spline name"), std::string::npos) << name;
    }
    // "../escape" taken from the splines folder would land exactly here.
    EXPECT_FALSE(fs::exists(root / "escape.txt"));
    // The name is refused before the save creates its folder.
    EXPECT_FALSE(fs::exists(root / "splines"));
}

TEST_F(SplineFiles, FailedSaveLeavesTheOldFile)
{
    Spline spline;
    spline.setName("keep");
    spline.addControlPoint(ControlPoint{100, 0.5f, false, -1});
    ASSERT_TRUE(manager.saveSpline(spline));
    const std::vector<std::string> before = fileLines("keep.txt");

    // A directory where the temporary file would go makes the write fail.
    fs::create_directories(root / "splines" / "keep.txt.tmp");
    // The second point makes the spline differ from its file, so a save that got through would
    // show up in the comparison below.
    spline.addControlPoint(ControlPoint{200, 0.7f, false, -1});
    EXPECT_FALSE(manager.saveSpline(spline));
    EXPECT_NE(log.str().find("could not save spline file"), std::string::npos);
    EXPECT_EQ(fileLines("keep.txt"), before);
}

TEST_F(SplineFiles, BrokenFilesAreLoggedNotFatal)
{
    Spline missing;
    missing.setName("keep");
    missing.addPoint(5, 1.0f);
    EXPECT_FALSE(manager.loadSpline("nothere", missing));
    EXPECT_EQ(missing.getName(), "keep");
    EXPECT_EQ(missing.size(), 1);
    EXPECT_NE(log.str().find("Could not open file "), std::string::npos);
    EXPECT_NE(log.str().find("loadspline file "), std::string::npos);

    log.str("");
    // The six rejects are a name without a value, a word as type, trailing text after a number,
    // missing fields, a time too big for 32 bits, and a word as value. The tension line and the
    // last control point are readable and must still take effect.
    writeFile("broken.txt", "name\n"
                            "type = five\n"
                            "stiffness = 0.5x\n"
                            "controlpoint 0 = 100\n"
                            "controlpoint 1 = 99999999999 1 false -1\n"
                            "controlpoint 2 = 200 nope false -1\n"
                            "\n"
                            "whatever line here\n"
                            "tension = 0.5\n"
                            "controlpoint 3 = 300 0.5 true 2\n");
    Spline broken;
    // False even though the readable lines were applied: the result tells whether the whole file
    // was understood, not whether anything was loaded.
    EXPECT_FALSE(manager.loadSpline("broken", broken));
    EXPECT_EQ(broken.getType(), Spline::Linear);
    EXPECT_EQ(broken.getStiffness(), 0.0f);
    EXPECT_EQ(broken.getTension(), 0.5f);
    ASSERT_EQ(broken.size(), 1);
    EXPECT_EQ(broken.getPoint(0).time, 300);
    // Six unreadable lines, one log line each; the unknown line is ignored quietly.
    size_t count = 0;
    for (size_t at = log.str().find("skipping unreadable line"); at != std::string::npos;
         at = log.str().find("skipping unreadable line", at + 1)) {
        ++count;
    }
    EXPECT_EQ(count, 6u);
    // The lone split point's file partner index must not reach another point.
    broken.deletePoint(0);
    EXPECT_EQ(broken.size(), 0);
}

// A file caught half-written: fewer points than its count line says. A fresh
// read of it fails and leaves the spline in use as it was.
TEST_F(SplineFiles, AFileCutShortIsNotClean)
{
    Spline inUse;
    inUse.setName("wave");
    inUse.setType(Spline::Cosine);
    inUse.addPoint(0, 0.0f);
    inUse.addPoint(1000, 1.0f);
    ASSERT_TRUE(manager.saveSpline(inUse));
    Spline loaded;
    ASSERT_TRUE(manager.loadFreshSpline(inUse, loaded));
    EXPECT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded.getType(), Spline::Cosine);

    std::string whole;
    ASSERT_TRUE(democore::readFileBytes((root / "splines" / "wave.txt").string(), whole));
    // Cuts at the start of the last point's line, so the count line still says 2 while one
    // complete point remains.
    writeFile("wave.txt", whole.substr(0, whole.rfind("controlpoint 1")));
    EXPECT_FALSE(manager.loadFreshSpline(inUse, loaded));
    // The spline held two points from the first read and now holds one, so a fresh load replaces
    // the contents where loadSpline would add to them.
    EXPECT_EQ(loaded.size(), 1);
    EXPECT_EQ(inUse.size(), 2);
    EXPECT_NE(log.str().find("says points = 2 but holds 1"), std::string::npos);
}

TEST_F(SplineFiles, ReaderTakesTextFromMemory)
{
    Spline s;
    // Covers keys and booleans in mixed case, Windows line ends, a last line without a line end,
    // and a text with no count line, which is still accepted.
    EXPECT_TRUE(demomath::readSplineText("Name = Mixed\r\nTYPE = 2\r\ncontrolpoint 0 = 0 0.5 FALSE -1", s, "memory"));
    EXPECT_EQ(s.getName(), "mixed");
    EXPECT_EQ(s.getType(), Spline::Cosine);
    EXPECT_EQ(s.size(), 1);
    // Garbage of every kind is survived.
    for (const std::string& text : {std::string("\0\0\0", 3), std::string("controlpoint"), std::string("= = = ="),
                                    std::string("controlpoint a b c d e f g h"), std::string(5000, 'x')}) {
        Spline junk;
        // The return value is left open here; what matters is that the call comes back and adds no
        // point.
        demomath::readSplineText(text, junk, "memory");
        EXPECT_EQ(junk.size(), 0);
    }
}

TEST_F(SplineFiles, RegistryLookups)
{
    Spline ramp;
    ramp.setName("ramp");
    ramp.addPoint(0, 0.0f);
    ramp.addPoint(1000, 1.0f);
    // The lookup returns this same address, so the registry keeps the pointer and ramp must
    // outlive its registration.
    manager.addSpline(&ramp);
    EXPECT_EQ(manager.getSpline("ramp"), &ramp);
    // A quarter of the way from 0 at time 0 to 1 at time 1000, on the default linear type.
    EXPECT_EQ(manager.getSplineValue("ramp", 250), 0.25f);

    EXPECT_EQ(manager.getSpline("none"), nullptr);
    EXPECT_EQ(manager.getSplineValue("none", 10), 0.0f);
    EXPECT_NE(log.str().find("cannot find spline none"), std::string::npos);
    manager.removeSpline("ramp");
    EXPECT_EQ(manager.getSpline("ramp"), nullptr);
}

TEST_F(SplineFiles, UserCopiesAreSavedApartAndReadFirst)
{
    // From here on saves go to the user folder, while loads look there first and fall back to the
    // data folder.
    manager.setSaveDirectory((root / "user" / "splines").string());
    writeFile("shipped.txt", "name = shipped\npoints = 1\ncontrolpoint 0 = 100 1 false -1\n");
    const std::vector<std::string> shippedLines = fileLines("shipped.txt");

    Spline shipped;
    ASSERT_TRUE(manager.loadSpline("shipped", shipped));  // no user copy yet: the data folder's file
    EXPECT_EQ(shipped.getPoint(0).time, 100);

    shipped.addPoint(200, 2.0f);
    ASSERT_TRUE(manager.saveSpline(shipped));  // creates the user folder
    EXPECT_TRUE(fs::is_regular_file(root / "user" / "splines" / "shipped.txt"));
    EXPECT_EQ(fileLines("shipped.txt"), shippedLines) << "the shipped file is left as it was";

    Spline edited;
    ASSERT_TRUE(manager.loadSpline("shipped", edited));
    // One shipped point plus the one added at 200. The shipped file still holds a single point, so
    // the size shows which copy was read.
    EXPECT_EQ(edited.size(), 2);
}
