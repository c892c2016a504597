/*
 * Checks that a poem reads its text from a folder plus its file name, that styles are looked up by
 * exact word, and that names leading out of the folder are refused. The captured log tells a
 * refused name from a file that could not be read, since both leave the poem without lines.
 */
#include "poemdisk/Poem.h"

#include <gtest/gtest.h>

#include "ScriptTestSupport.h"

using poemdisk::Poem;
using scripttest::LogCapture;

TEST(Poem, LoadsItsTextKeepingCaseAndEmptyLines)
{
    Poem poem;
    poem.setFileName("tide.txt");
    LogCapture log;
    poem.loadText(std::string(VELLA_TEST_DATA) + "/poems/");
    EXPECT_EQ(poem.getLines(), (std::vector<std::string>{"The Sea, the sea", "", "  and the Sky"}));
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"reading text " + std::string(VELLA_TEST_DATA) + "/poems/tide.txt"});

    // A missing file leaves the poem without text.
    poem.setFileName("missing.txt");
    // The same poem is loaded again, so a failed read must also drop the lines of the earlier one.
    poem.loadText(std::string(VELLA_TEST_DATA) + "/poems/");
    EXPECT_TRUE(poem.getLines().empty());
    // One line came from the good load; the failed one adds two.
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST(Poem, WordStylesApplyToTheExactTokenOnly)
{
    Poem poem;
    poem.setWordZ("sea", 2.0f);
    poem.setWordColor("sea", Color3(0.2f, 0.4f, 0.9f));
    EXPECT_EQ(poem.getWordStyle("sea").z, 2.0f);
    EXPECT_EQ(poem.getWordStyle("sea").color, Color3(0.2f, 0.4f, 0.9f));
    // Setting z and colour leaves the alpha at its default.
    EXPECT_EQ(poem.getWordStyle("sea").alpha, 1.0f);
    for (const char* other : {"sea,", "Sea", ""}) {
        const poemdisk::WordStyle& style = poem.getWordStyle(other);
        EXPECT_EQ(style.z, 0.0f) << other;
        EXPECT_EQ(style.alpha, 1.0f) << other;
        EXPECT_EQ(style.color, Color3(1.0f, 1.0f, 1.0f)) << other;
    }
}

TEST(Poem, AFileNameThatLeavesThePoemFolderIsNotRead)
{
    // The first two reach an existing file outside the folder; none is read.
    const std::string folder = std::string(VELLA_TEST_DATA) + "/poems/";
    for (const std::string name : {"../script/broken.txt", "./../script/broken.txt", "..\\script\\broken.txt"}) {
        Poem poem;
        poem.setFileName(name);
        LogCapture log;
        poem.loadText(folder);
        EXPECT_TRUE(poem.getLines().empty()) << name;
        EXPECT_EQ(log.lines().back(), "poem file name " + name + " leaves the poem folder, not read") << name;
    }
}
