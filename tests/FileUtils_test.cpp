/*
 * Checks file and text helpers: reading and writing whole files, splitting text, matching
 * patterns, listing folders and finding paths whatever their case. Tests that touch the disk share
 * a fixture that gives each a fresh temporary folder, while the pure text tests do without.
 * Writers are checked by reading back through the readers, so a fault in a reader can also show up
 * in a writer's test. The test of the XDG directories changes the process's environment, and its
 * steps depend on their order.
 */
#include "ScopedGlobals.h"
#include "base/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace democore;

namespace {

// The process id in the folder name keeps test processes running side by side apart. The capitals
// in Data/Graphics matter: later tests ask for the same folders in lowercase.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared first, since an interrupted run with the same process id may have left files
        // that would upset the listings.
        root = fs::temp_directory_path() / ("vella_fileutils_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Data" / "Graphics");
    }
    void TearDown() override { fs::remove_all(root); }
    // Binary mode keeps "\r\n" as written. The temporary stream closes at the end of the
    // statement, so the text is on file before the test reads it.
    void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    fs::path root;
};

}  // namespace

TEST_F(FileUtilsTest, ReadLinesKeepsEmptyLinesAndStripsLineEnds)
{
    // Mixes both line ends and leaves the last line without one; that line still counts.
    write(root / "a.txt", "One\r\n\r\nTwo Words\nlast");
    std::vector<std::string> lines;
    ASSERT_TRUE(readLines((root / "a.txt").string(), lines, false));
    EXPECT_EQ(lines, (std::vector<std::string>{"One", "", "Two Words", "last"}));

    lines.clear();
    ASSERT_TRUE(readLines((root / "a.txt").string(), lines, true));
    EXPECT_EQ(lines[2], "two words");
    EXPECT_FALSE(readLines((root / "missing.txt").string(), lines, false));
}

// A loader's budget: a file of exactly the budget is read, one byte more is
// refused without touching what the caller holds; a device that never
// ends stops at the budget too.
TEST_F(FileUtilsTest, ReadingWithinABudget)
{
    const std::string text(100000, 'x');
    write(root / "big.txt", text);
    std::string bytes = "kept";
    // 99999 against a file of 100000 bytes.
    EXPECT_FALSE(readFileBytesWithin((root / "big.txt").string(), text.size() - 1, bytes));
    EXPECT_EQ(bytes, "kept");
    ASSERT_TRUE(readFileBytesWithin((root / "big.txt").string(), text.size(), bytes));
    EXPECT_EQ(bytes, text);
    // A device reports no useful size, so the limit has to hold on the bytes actually read.
    EXPECT_FALSE(readFileBytesWithin("/dev/zero", 1 << 20, bytes));
    EXPECT_FALSE(readFileBytesWithin((root / "missing.txt").string(), 10, bytes));
}

// A line feed ends a line rather than starting another, so "one\n" is one line and empty text is
// none. Only the carriage return directly before the line feed is dropped: of the two in "\r\r\n"
// the first stays, as does the one inside the line.
TEST(FileUtils, SplitLinesAtLineFeedsWithOrWithoutCarriageReturn)
{
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\n", {"one"}},
        {"one\r\ntwo", {"one", "two"}},
        {"\n\n", {"", ""}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"inner\rreturn\r\r\n", {"inner\rreturn\r"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitLines(c.text), c.lines) << c.text;
    }
}

TEST_F(FileUtilsTest, WriteLinesRoundTripsAndLeavesNoTemporary)
{
    const std::string path = (root / "out.txt").string();
    ASSERT_TRUE(writeLines(path, {"a", "", "b c"}));
    std::vector<std::string> lines;
    ASSERT_TRUE(readLines(path, lines, false));
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "", "b c"}));
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    // Missing folders are not created; the write fails instead.
    EXPECT_FALSE(writeLines((root / "no" / "such" / "dir.txt").string(), {"x"}));
}

// The kernel's full device stands in for a full disk: the temporary file
// is a link to it, so every write fails with "No space left on device".
TEST_F(FileUtilsTest, AFailedWriteKeepsTheOldFileAndSaysWhy)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this system";
    const std::string path = (root / "saved.txt").string();
    // This first write must leave no temporary behind, or create_symlink() below would throw on
    // the existing name.
    ASSERT_TRUE(writeFileBytes(path, "old contents\n"));
    fs::create_symlink("/dev/full", path + ".tmp");
    std::string reason;
    EXPECT_FALSE(writeFileBytes(path, std::string(100000, 'x'), &reason));
    EXPECT_EQ(reason, "No space left on device");
    std::string bytes;
    ASSERT_TRUE(readFileBytes(path, bytes));
    EXPECT_EQ(bytes, "old contents\n");
    // symlink_status() looks at the link itself instead of following it to the device.
    EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".tmp")));
}

TEST(FileUtils, SplitWordsAndEraseAll)
{
    // Words are added after what the vector holds, and runs of blanks, tabs and carriage returns
    // give no empty words.
    std::vector<std::string> words{"kept"};
    splitWords("  float \t speed\r=  1.5 ", words);
    EXPECT_EQ(words, (std::vector<std::string>{"kept", "float", "speed", "=", "1.5"}));

    std::string text = "a;b;;c;";
    eraseAll(text, ';');
    EXPECT_EQ(text, "abc");
}

TEST(FileUtils, PatternsMatchWithoutCase)
{
    // The pattern has to cover the whole text, which is why "a.vs.bak" fails "*.vs" and "abc"
    // fails "a?". A star also matches nothing at all, as the empty text shows.
    struct Case {
        const char* text;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"glow.vs", "*.vs", true},   {"GLOW.VS", "*.vs", true}, {"glow.fs", "*.vs", false},
        {"a.vs.bak", "*.vs", false}, {"x", "*", true},          {"", "*", true},
        {"ab", "a?", true},          {"abc", "a?", false},      {"aXbYc", "a*b*c", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesPattern(c.text, c.pattern), c.matches) << c.text << " ~ " << c.pattern;
}

TEST_F(FileUtilsTest, ListingIsSortedLowercasedAndSkipsFolders)
{
    const fs::path graphics = root / "Data" / "Graphics";
    write(graphics / "Zebra.PNG", "z");
    write(graphics / "apple.jpg", "a");
    write(graphics / "Mango.png", "m");
    // A folder whose name fits "*.png", so it is left out for being a folder and not by the
    // pattern.
    fs::create_directory(graphics / "sub.png");

    // Unlike splitWords(), the listing replaces what the vector held, even when the folder does
    // not exist.
    std::vector<std::string> names{"stale"};
    listDirectory((root / "data" / "graphics").string() + "/", names, true);
    EXPECT_EQ(names, (std::vector<std::string>{"apple.jpg", "mango.png", "zebra.png"}));

    // The pattern "*.png" also takes Zebra.PNG, and the names come back in lowercase with false as
    // the last argument too.
    listDirectory((root / "Data" / "Graphics").string() + "/*.png", names, false);
    EXPECT_EQ(names, (std::vector<std::string>{"mango.png", "zebra.png"}));

    listDirectory((root / "nowhere").string() + "/", names, true);
    EXPECT_TRUE(names.empty());
}

TEST_F(FileUtilsTest, LowercasedNamesStillOpenTheRealFile)
{
    write(root / "Data" / "Graphics" / "Tailue.PNG", "pixels");
    const std::string lowered = (root / "data" / "graphics" / "tailue.png").string();
    // The same file, whether the system had to find its real name (a
    // case-sensitive file system) or not.
    std::error_code error;
    // Compares the files and not the spelling, since a system that ignores case may keep the
    // lowercase path. With the error code a path that does not exist gives false instead of an
    // exception.
    EXPECT_TRUE(fs::equivalent(resolvePathIgnoringCase(lowered), root / "Data" / "Graphics" / "Tailue.PNG", error));

    std::string bytes;
    ASSERT_TRUE(readFileBytes(lowered, bytes));
    EXPECT_EQ(bytes, "pixels");

    // The folder can be found as Data but the file cannot; the path then comes back exactly as
    // given, not half corrected.
    const std::string missing = (root / "data" / "nothing.png").string();
    EXPECT_EQ(resolvePathIgnoringCase(missing), missing);
}

TEST(FileUtils, XdgDirectoriesFollowTheVariableThenHome)
{
    // Both variables start out set, and each step takes away one source: an absolute
    // XDG_STATE_HOME wins, then HOME with the fallback folder is used, and with neither the result
    // is empty. HOME has to go last because the two steps before it rely on it.
    const testsupport::ScopedEnv home("HOME", "/home/ada");
    const testsupport::ScopedEnv stateHome("XDG_STATE_HOME", "/var/state");
    EXPECT_EQ(xdgAppDirectory("XDG_STATE_HOME", ".local/state"), "/var/state/vella");
    setenv("XDG_STATE_HOME", "relative/state", 1);  // not absolute: ignored, as the XDG rule says
    EXPECT_EQ(xdgAppDirectory("XDG_STATE_HOME", ".local/state"), "/home/ada/.local/state/vella");
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(xdgAppDirectory("XDG_STATE_HOME", ".local/state"), "/home/ada/.local/state/vella");
    unsetenv("HOME");
    EXPECT_EQ(xdgAppDirectory("XDG_STATE_HOME", ".local/state"), "");
}
