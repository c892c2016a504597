/*
 * Checks the store of script parameters: typed values kept under a namespace and a name, with a
 * separate table for nearly every type. Adding never overwrites and getting never fails; both log
 * a line when something is wrong and carry on, so a faulty script still runs. Getters with one
 * argument look in the current namespace, those with two name it themselves. The last test covers
 * the words that scripts use for blend modes.
 */
#include "script/ParamManager.h"

#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "script/BlendMode.h"

using namespace democore;
using scripttest::LogCapture;

TEST(ParamManager, MissesLogOneLineAndReturnFallbacks)
{
    ParamManager params;
    // No namespace has been set, so the lookups below go to the one with the empty name.
    LogCapture log;
    EXPECT_EQ(params.getFloat("f"), 0.0f);
    EXPECT_EQ(params.getInt("i"), 0);
    EXPECT_TRUE(params.getBool("b"));  // a missing switch reads as on
    EXPECT_EQ(params.getBlendmode("m"), kBlendZero);
    EXPECT_EQ(params.getVector3("v"), Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(params.getColor3("c"), Color3(0.0f, 0.0f, 0.0f));
    const Color4 colour = params.getColor4("c4");
    // The fallback is fully transparent, unlike a default Color4, whose alpha is 1; fade keeps its
    // neutral 1.
    EXPECT_EQ(colour.a, 0.0f);
    EXPECT_EQ(colour.fade, 1.0f);
    EXPECT_EQ(params.getRange("r").max, 0.0f);
    EXPECT_EQ(params.getString("s"), "");
    // The lines are compared in order and in full, so each miss must log exactly once, and a
    // change of wording in a getter has to be repeated here.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "trying to get float \"f\" from params though it doesn't exist!",
                               "trying to get int \"i\" from params though it doesn't exist!",
                               "trying to get bool \"b\" from params though it doesn't exist!",
                               "trying to get blendmode \"m\" from params though it doesn't exist!",
                               "trying to get Vector3 \"v\" from params though it doesn't exist!",
                               "trying to get Color3 \"c\" from params though it doesn't exist!",
                               "trying to get Color4 \"c4\" from params though it doesn't exist!",
                               "trying to get range \"r\" from params though it doesn't exist!",
                               "trying to get string \"s\" from params though it doesn't exist!",
                           }));
    // The lookup created the namespace with the empty name.
    EXPECT_EQ(params.getNamespaces().count(""), 1u);
}

TEST(ParamManager, DuplicatesKeepTheFirstValueAndLogTheSecond)
{
    ParamManager params;
    LogCapture log;
    params.addFloat("s", "speed", 1.5f);
    params.addFloat("s", "speed", 0.25f);
    params.addInt("s", "speed", 3);  // another table: no conflict
    params.addInt("s", "speed", 4);
    // Blend modes share the table of the ints, as the log shows below: the second add is reported
    // as int "mode" with value 770, the number of kBlendSrcAlpha. An int and a blend mode of the
    // same name would therefore collide.
    params.addBlendmode("s", "mode", kBlendOne);
    params.addBlendmode("s", "mode", kBlendSrcAlpha);
    params.addBool("s", "on", false);
    params.addBool("s", "on", true);
    params.addVector3("s", "v", Vector3(1, 2, 3));
    params.addVector3("s", "v", Vector3(4, 5, 6));
    params.addColor3("s", "c", Color3(1, 0, 0));
    params.addColor3("s", "c", Color3(0, 1, 0));
    // Color3 and Color4 have tables of their own, so both can be called c without a conflict.
    params.addColor4("s", "c", Color4(1, 0, 0, 0.5f));
    params.addColor4("s", "c", Color4(0, 1, 0, 1));
    params.addRange("s", "r", Range(1, 2));
    params.addRange("s", "r", Range(3, 4));
    params.addString("s", "t", "first");
    params.addString("s", "t", "second");

    // Nine second adds give nine lines. The float and int messages include the refused value, the
    // others do not, and the string message has two blanks before the name.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "trying to add float \"speed\" with value 0.25 into params though it already exists!",
                               "trying to add int \"speed\" with value 4 into params though it already exists!",
                               "trying to add int \"mode\" with value 770 into params though it already exists!",
                               "trying to add bool \"on\" into params though it already exists!",
                               "trying to add vector3 \"v\" into params though it already exists!",
                               "trying to add color3 \"c\" into params though it already exists!",
                               "trying to add color4 \"c\" into params though it already exists!",
                               "trying to add range \"r\" into params though it already exists!",
                               "trying to add string  \"t\" into params though it already exists!",
                           }));
    EXPECT_EQ(params.getFloat("s", "speed"), 1.5f);
    EXPECT_EQ(params.getInt("s", "speed"), 3);
    EXPECT_EQ(params.getBlendmode("s", "mode"), kBlendOne);
    EXPECT_FALSE(params.getBool("s", "on"));
    EXPECT_EQ(params.getVector3("s", "v"), Vector3(1, 2, 3));
    EXPECT_EQ(params.getColor3("s", "c"), Color3(1, 0, 0));
    EXPECT_EQ(params.getColor4("s", "c").a, 0.5f);
    EXPECT_EQ(params.getRange("s", "r").min, 1.0f);
    EXPECT_EQ(params.getString("s", "t"), "first");
}

TEST(ParamManager, CurrentNamespaceIsLowercasedButLookupsAreExact)
{
    ParamManager params;
    params.addInt("bauhaus", "seed", 3);
    // Set with a capital but stored in lower case, which is how it finds the value that was added
    // under bauhaus.
    params.setCurrentNamespace("Bauhaus");
    EXPECT_EQ(params.getCurrentNamespace(), "bauhaus");

    LogCapture log;
    // This hit logs nothing; the two misses after it, one by the name's case and one by the
    // namespace's, give the two lines counted below.
    EXPECT_EQ(params.getInt("seed"), 3);
    EXPECT_EQ(params.getInt("bauhaus", "Seed"), 0);
    EXPECT_EQ(params.getInt("Bauhaus", "seed"), 0);
    EXPECT_EQ(log.lines().size(), 2u);
    // A get on an undeclared namespace creates it, and it stays.
    EXPECT_EQ(params.getNamespaces().count("Bauhaus"), 1u);

    // Clearing removes the values but keeps the namespaces, both bauhaus and the accidental
    // Bauhaus, and leaves the current one selected.
    params.clearParameters();
    EXPECT_EQ(params.getInt("seed"), 0);
    EXPECT_EQ(params.getNamespaces().size(), 2u);
    EXPECT_EQ(params.getCurrentNamespace(), "bauhaus");
}

TEST(BlendMode, TheTenScriptWordsAndNoOthers)
{
    // The numbers are those of the OpenGL constants, so a parsed value can be passed on to GL as
    // it is.
    const std::pair<const char*, unsigned int> words[] = {
        {"gl_zero", 0},
        {"gl_one", 1},
        {"gl_one_minus_src_color", 0x301},
        {"gl_src_alpha", 0x302},
        {"gl_one_minus_src_alpha", 0x303},
        {"gl_dst_alpha", 0x304},
        {"gl_one_minus_dst_alpha", 0x305},
        {"gl_dst_color", 0x306},
        {"gl_one_minus_dst_color", 0x307},
        {"gl_src_alpha_saturate", 0x308},
    };
    for (const auto& word : words) {
        // 12345 belongs to no word in the table, so a parser that reports success without storing
        // a result is caught.
        unsigned int value = 12345;
        EXPECT_TRUE(parseBlendMode(word.first, value)) << word.first;
        EXPECT_EQ(value, word.second) << word.first;
    }
    unsigned int value = 12345;
    // gl_src_color is a real GL name but not a script word, and capitals or a dropped prefix are
    // refused too.
    for (const char* other : {"gl_src_color", "GL_ONE", "one", ""}) {
        EXPECT_FALSE(parseBlendMode(other, value)) << other;
    }
    // A refused word leaves the output as it was, so a caller can put its default there
    // beforehand.
    EXPECT_EQ(value, 12345u);
}
