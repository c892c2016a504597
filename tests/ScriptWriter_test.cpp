/*
 * Checks the script writer from both ends: the exact lines it builds in memory, and whether a
 * saved file loads back to the same values. Each test parses a small script, which fills the
 * shared parameter manager, and sets texture parameters directly in the texture manager. The
 * fixture gives every test its own temporary directory but resets neither manager. The tests
 * therefore use distinct namespace and texture names, and look up their own blocks instead of
 * comparing the whole output.
 */
#include "script/ScriptWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ScriptTestSupport.h"
#include "render/TextureManager.h"
#include "script/BlendMode.h"
#include "script/ParamManager.h"
#include "script/ScriptLoader.h"

using namespace democore;
using scripttest::LogCapture;
using scripttest::RecordingContext;

namespace {

class ScriptWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test name keeps tests of one run apart even though they share the seed; with seed 0
        // a directory ends in "vella_writer_0_" plus the test name.
        directory = std::filesystem::temp_directory_path() /
                    ("vella_writer_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(directory);
        path = (directory / "script_saved.txt").string();
    }
    // Runs even when an ASSERT ends the test body early, so the directory goes away on failure
    // too.
    void TearDown() override { std::filesystem::remove_all(directory); }

    std::string readBack() const
    {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::filesystem::path directory;
    std::string path;
};

}  // namespace

TEST_F(ScriptWriterTest, NamespaceAndTextureBlocksHaveTheScriptLayout)
{
    RecordingContext context;
    ScriptLoader loader;
    // The input order is deliberately unlike the expected output: b comes before a, and the
    // vector3 and color3 come last. The block below must come out grouped by type, with names
    // sorted inside a type.
    loader.parseText("namespace layout\n{\nfloat b = 0.5\nfloat a = 1234567\nint n = -3\ncolor4 c = 1 0 0 0.5\n"
                     "bool on = false\nstring s = two words\nblendmode m = gl_src_alpha\nrange r = 0 2\n"
                     "vector3 v = 1 2 3\ncolor3 k = 0.25 0.5 1\n}\n",
                     context);
    ParamManager& params = getParamManager();
    params.getFloat("zzempty", "nothing");  // creates an empty namespace
    getTextureManager().setTextureParameters("zz_writer.png", TextureParameters{false, true, false, false, true});

    const std::vector<std::string> lines = buildScriptLines();
    // Matches a whole element, tabs included, and yields end() when there is none, hence the
    // ASSERT before each use of the iterator.
    auto find = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line); };
    auto at = find("namespace layout");
    ASSERT_NE(at, lines.end());
    // Fourteen elements: the header, two braces, ten values and the closing "\n" element.
    const std::vector<std::string> block(at, at + 14);
    EXPECT_EQ(block, (std::vector<std::string>{
                         "namespace layout",
                         "{",
                         "\tfloat a = 1.23457e+06",
                         "\tfloat b = 0.5",
                         "\tint n = -3",
                         "\tvector3 v = 1 2 3",
                         "\tcolor3 k = 0.25 0.5 1",
                         "\tcolor4 c = 1 0 0 0.5",
                         "\tstring s = two words",
                         "\tbool on = false",
                         "\tblendmode m = gl_src_alpha",
                         "\trange r = 0 2",
                         "}",
                         "\n",
                     }));
    at = find("namespace zzempty");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(std::vector<std::string>(at, at + 3), (std::vector<std::string>{"namespace zzempty", "{", "}"}));
    at = find("texture zz_writer.png");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(std::vector<std::string>(at, at + 8),
              (std::vector<std::string>{"texture zz_writer.png", "{", "\tmipmap = true", "\twrap = clamp",
                                        "\tfilter = nearest", "\tretain = true", "\tupload = false", "}"}));
    // Textures follow every namespace.
    EXPECT_GT(at - lines.begin(), find("namespace zzempty") - lines.begin());
}

TEST_F(ScriptWriterTest, WrittenScriptLoadsBackToTheSameValues)
{
    RecordingContext context;
    ScriptLoader loader;
    loader.parseText("namespace roundtrip\n{\nfloat speed = 0.01\nfloat big = 1234567\nint seed = 3\n"
                     "vector3 eye = 0 1.5 -5\ncolor3 ambient = 0.2 0.2 0.25\ncolor4 tint = 1 0.5 0 0.75\n"
                     "string caption = hello there\nstring nothing =\nbool fog = false\nbool lit = true\n"
                     "blendmode src = gl_one_minus_dst_color\nrange fade = -0.5 2\ntrack band = fx:band\n}\n"
                     "namespace second\n{\nint count = 7\n}\n",
                     context);
    // Must be a copy, because the reload below writes into the same manager and a reference would
    // compare the new values with themselves.
    const std::map<std::string, ParamNamespace> before = getParamManager().getNamespaces();
    TextureManager& textures = getTextureManager();
    // The two sets are opposite in all five flags, so each flag makes the trip once as true and
    // once as false.
    const TextureParameters nearest{true, false, false, true, false};
    const TextureParameters clamped{false, true, true, false, true};
    textures.setTextureParameters("zz_roundtrip_a.png", nearest);
    textures.setTextureParameters("zz_roundtrip_b.png", clamped);

    ASSERT_TRUE(saveScript(path));
    // Resetting only after the save means the values checked at the end have to come from the
    // file.
    textures.setTextureParameters("zz_roundtrip_a.png", TextureParameters{});
    textures.setTextureParameters("zz_roundtrip_b.png", TextureParameters{});

    LogCapture log;
    parseScript(path, context);
    EXPECT_EQ(log.parseErrors(), std::vector<std::string>{});

    const std::map<std::string, ParamNamespace>& after = getParamManager().getNamespaces();
    for (const char* name : {"roundtrip", "second"}) {
        SCOPED_TRACE(name);
        const ParamNamespace& a = before.at(name);
        const ParamNamespace& b = after.at(name);
        EXPECT_EQ(a.getInts(), b.getInts());
        EXPECT_EQ(a.getVector3s(), b.getVector3s());
        EXPECT_EQ(a.getColor3s(), b.getColor3s());
        EXPECT_EQ(a.getColor4s(), b.getColor4s());
        EXPECT_EQ(a.getStrings(), b.getStrings());
        EXPECT_EQ(a.getBools(), b.getBools());
        EXPECT_EQ(a.getBlendmodes(), b.getBlendmodes());
        EXPECT_EQ(a.getRanges(), b.getRanges());
        EXPECT_EQ(a.getTracks(), b.getTracks());
        // Only the count is compared, since text with six digits can change a float: 1234567 is
        // written as 1.23457e+06 and read as 1234570.
        EXPECT_EQ(a.getFloats().size(), b.getFloats().size());
    }
    // Floats come back to six significant digits.
    EXPECT_EQ(after.at("roundtrip").getFloats().at("speed"), 0.01f);
    // Differs from the 1234567 held before saving, which also shows that the reload replaced the
    // value in memory.
    EXPECT_EQ(after.at("roundtrip").getFloats().at("big"), 1234570.0f);
    // Pins the name to its constant; comparing the two maps alone would miss a name that is
    // misread the same way both times.
    EXPECT_EQ(after.at("roundtrip").getBlendmodes().at("src"), kBlendOneMinusDstColor);
    EXPECT_EQ(*textures.getTextureParameters("zz_roundtrip_a.png"), nearest);
    EXPECT_EQ(*textures.getTextureParameters("zz_roundtrip_b.png"), clamped);
}
