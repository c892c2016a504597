/*
 * Feeds BMFont text descriptors to Font and FontManager and checks the glyph tables, text widths,
 * alignment and log lines that result. Several tests use a small descriptor whose numbers can be
 * worked out by hand. The last two load the shipped fonts from the source tree and check them
 * against the same rules. Log messages are part of the expected behaviour, so tests that read them
 * redirect the log to a string stream before any parsing starts.
 */
#include "render/Font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "ScopedGlobals.h"
#include "base/Log.h"
#include "render/FontManager.h"

using namespace democore;

namespace {

// A small descriptor in the usual BMFont text layout. 'A' and 'V' advance 10
// and kern by -2 when V follows A.
const char* kDescriptor =
    "info face=\"Test\" size=16 bold=0 italic=0\n"
    "common lineHeight=20 base=16 scaleW=128 scaleH=64 pages=1 packed=0\n"
    "page id=0 file=\"test.png\"\n"
    "chars count=3\n"
    "char id=65   x=0    y=0    width=8    height=12   xoffset=1    yoffset=2    xadvance=10   page=0  chnl=15\n"
    "char id=86   x=32   y=16   width=16   height=8    xoffset=0    yoffset=4    xadvance=10   page=0  chnl=15\n"
    "char id=32   x=0    y=0    width=0    height=0    xoffset=0    yoffset=0    xadvance=5    page=0  chnl=15\n"
    "char id=228  x=64   y=0    width=8    height=12   xoffset=0    yoffset=0    xadvance=7    page=0  chnl=15\n"
    "kernings count=1\n"
    "kerning first=65  second=86  amount=-2\n";

// Parses the small descriptor anew for each test, so a scale set by one test cannot reach the
// next.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This has to come before parsing, because one test reads the lines that parsing writes.
        redirectLog(&log);
        font.parseDescriptor(kDescriptor);
    }
    // The log holds a pointer to this fixture's stream, so it must be released before the fixture
    // is destroyed.
    void TearDown() override { redirectLog(nullptr); }
    std::ostringstream log;
    Font font{"test", "test.png"};
};

}  // namespace

TEST(FontManagerTest, ParseNumberToken)
{
    std::ostringstream log;
    const testsupport::ScopedLog redirected(log);
    // The number is read after the equals sign, or from the start if there is none. Trailing text
    // is ignored, so "y=9px" gives 9. Tokens without a readable number, and "a=b=7" with its two
    // signs, give -1.
    const struct {
        const char* token;
        int value;
    } cases[] = {
        {"x=12", 12}, {"12", 12}, {"amount=-3", -3}, {"a=b=7", -1}, {"x=", -1}, {"x=abc", -1}, {"=5", 5}, {"y=9px", 9},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FontManager::parseNumberToken(c.token), c.value) << c.token;
    }
    EXPECT_NE(log.str().find("FontManager::parseNumberToken() - cannot parse token x=abc"), std::string::npos);
}

TEST_F(FontTest, DescriptorFillsGlyphsAndTextureRectangles)
{
    EXPECT_EQ(font.getBase(), 16);
    // The descriptor announces three characters but lists four. The count comes from the glyphs
    // actually parsed, while the log line checked below repeats the announced 3.
    EXPECT_EQ(font.getGlyphCount(), 4);
    const Glyph* v = font.getGlyph('V');
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->x, 32);
    EXPECT_EQ(v->yoffset, 4);
    EXPECT_EQ(v->chnl, 15);
    // Texture coordinates are pixels divided by the page size of 128x64: 32/128 = 0.25 and
    // (32+16)/128 = 0.375 across, 16/64 = 0.25 and (16+8)/64 = 0.375 down.
    EXPECT_FLOAT_EQ(v->uMin, 0.25f);
    EXPECT_FLOAT_EQ(v->vMin, 0.25f);
    EXPECT_FLOAT_EQ(v->uMax, 0.375f);
    EXPECT_FLOAT_EQ(v->vMax, 0.375f);
    // A kerning pair is stored with its first glyph, under the code of the second.
    EXPECT_EQ(font.getGlyph('A')->kerning.at('V'), -2);
    EXPECT_NE(log.str().find("  font dimensions: 128x64"), std::string::npos);
    EXPECT_NE(log.str().find("  font has 3 chars\n"), std::string::npos);
    EXPECT_NE(log.str().find("  font has 1 kerning pairs\n"), std::string::npos);
}

TEST_F(FontTest, WidthCountsKerningAndScale)
{
    // 10 + 10 - 2 = 18. The reverse order has no kerning pair and stays at 20, and in the longer
    // text below the space adds 5 while A and V, no longer neighbours, are not kerned.
    EXPECT_FLOAT_EQ(font.getTextWidth("AV"), 18.0f);
    EXPECT_FLOAT_EQ(font.getTextWidth("VA"), 20.0f);
    // Characters without a glyph add nothing.
    EXPECT_FLOAT_EQ(font.getTextWidth("A\t Vz"), 25.0f);
    // Text is Latin-1; a UTF-8 sequence of the upper half is one character,
    // and a lone lead byte is just a byte.
    EXPECT_FLOAT_EQ(font.getTextWidth("A\xe4"), 17.0f);
    // The two bytes decode to 3 * 64 + 36 = 228, the same glyph as the single byte 0xe4, so both
    // texts measure 10 + 7 = 17.
    EXPECT_FLOAT_EQ(font.getTextWidth("A\xc3\xa4"), 17.0f);
    EXPECT_FLOAT_EQ(font.getTextWidth("\xc3"), 0.0f);
    // The V is not swallowed as a second byte: 0xc3 stands alone, has no glyph here and adds
    // nothing, then V adds its 10.
    EXPECT_FLOAT_EQ(font.getTextWidth("\xc3V"), 10.0f);
    EXPECT_FLOAT_EQ(font.getTextWidth(""), 0.0f);
    // The height is the descriptor's base of 16 times the scale, not its lineHeight of 20.
    EXPECT_FLOAT_EQ(font.getHeight(), 16.0f);
    font.setScale(2.0f);
    EXPECT_FLOAT_EQ(font.getTextWidth("AV"), 36.0f);
    EXPECT_FLOAT_EQ(font.getHeight(), 32.0f);
}

TEST_F(FontTest, AlignmentShiftsTheOrigin)
{
    // "VA" is 20 wide and 16 high. Right and bottom subtract the full size, centring subtracts
    // half of it, and left and top change nothing. Flags on one axis add up: right with centre
    // gives 300 - 20 - 10 = 270.
    const struct {
        int flags;
        float x;
        float y;
    } cases[] = {
        {0, 300, 100},
        {TEXT_LEFT | TEXT_TOP, 300, 100},
        {TEXT_RIGHT, 280, 100},
        {TEXT_BOTTOM, 300, 84},
        {TEXT_CENTER_X | TEXT_CENTER_Y, 290, 92},
        {TEXT_LEFT | TEXT_CENTER_Y, 300, 92},
        {TEXT_RIGHT | TEXT_CENTER_X, 270, 100},
    };
    for (const auto& c : cases) {
        // applyAlignment changes both coordinates in place, so each case needs a fresh origin.
        float x = 300.0f;
        float y = 100.0f;
        font.applyAlignment(x, y, "VA", c.flags);
        EXPECT_FLOAT_EQ(x, c.x) << c.flags;
        EXPECT_FLOAT_EQ(y, c.y) << c.flags;
    }
}

TEST(FontParseTest, BadRecordsAreSkippedWithALogLine)
{
    std::ostringstream log;
    const testsupport::ScopedLog redirected(log);
    Font font("bad", "bad.png");
    font.parseDescriptor(
        "CHAR ID=66 X=64 Y=128 WIDTH=4 HEIGHT=4 XOFFSET=0 YOFFSET=0 XADVANCE=6 PAGE=0 CHNL=0\n"  // before common:
                                                                                                 // 256x256
        "common lineHeight=20 base=12 scaleW=0 scaleH=64\n"  // zero width would divide by zero
        "char id=300 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=0\n"
        "char id=-5 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=0\n"
        "char id=67 x=0 y=0 width=-4 height=4 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=0\n"
        "char id=68 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=7\n"  // no page, chnl
        "char id=69 x=0\n"
        "char id=70 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=2000000000 page=0 chnl=0\n"
        "char id=abc x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=0\n"
        "kerning first=71 second=66 amount=3\n"  // no glyph 71: ignored
        "kerning first=66\n"
        "common\n"
        "chars\n");
    // The base is taken even though the same record has an unusable width of 0, and the bare
    // "common" near the end does not reset it.
    EXPECT_EQ(font.getBase(), 12);
    ASSERT_NE(font.getGlyph('B'), nullptr);
    // No page size was known when this record was read, so 256x256 applies: 64/256 = 0.25 and
    // 128/256 = 0.5. Its uppercase keys are accepted as well.
    EXPECT_FLOAT_EQ(font.getGlyph('B')->uMin, 0.25f);
    EXPECT_FLOAT_EQ(font.getGlyph('B')->vMin, 0.5f);
    EXPECT_EQ(font.getGlyph('C'), nullptr);
    // A record may lack page and chnl and still count, whereas the one for code 69, with only an
    // x, is dropped.
    ASSERT_NE(font.getGlyph('D'), nullptr);
    EXPECT_EQ(font.getGlyph('D')->xadvance, 7);
    // B, D and F remain. F is kept despite its advance of 2000000000; two of them make 4000000000,
    // more than a 32-bit int holds, so the width has to be summed in floating point.
    EXPECT_EQ(font.getGlyphCount(), 3);
    // Huge advances do not overflow the width sum.
    EXPECT_FLOAT_EQ(font.getTextWidth("FF"), 4.0e9f);
    EXPECT_NE(log.str().find("character code 300 outside 0..255 skipped"), std::string::npos);
    EXPECT_NE(log.str().find("character code -5 outside 0..255 skipped"), std::string::npos);
    EXPECT_NE(log.str().find("character 67 with negative size skipped"), std::string::npos);
    EXPECT_NE(log.str().find("cannot parse token id=abc"), std::string::npos);
}

TEST(FontManagerTest, RegistryReportsMissesAndUnreadableFiles)
{
    std::ostringstream log;
    const testsupport::ScopedLog redirected(log);
    FontManager manager;
    // A descriptor that cannot be opened registers nothing, so the lookup that follows gets a null
    // pointer.
    EXPECT_FALSE(manager.addFont("gone", "/nonexistent/gone.fnt", "gone.png"));
    EXPECT_EQ(manager.getFont("gone"), nullptr);
    manager.addFontFromText("tiny", kDescriptor, "tiny.png");
    ASSERT_NE(manager.getFont("tiny"), nullptr);
    EXPECT_EQ(manager.getFont("tiny")->getTextureName(), "tiny.png");
    manager.clear();
    // After clear() a known name misses like an unknown one, and that miss writes the "Cannot find
    // font tiny!" line checked below.
    EXPECT_EQ(manager.getFont("tiny"), nullptr);
    EXPECT_NE(log.str().find("adding font = gone description file = /nonexistent/gone.fnt texture name = gone.png"),
              std::string::npos);
    EXPECT_NE(log.str().find("cannot open font description /nonexistent/gone.fnt"), std::string::npos);
    EXPECT_NE(log.str().find("Cannot find font tiny!"), std::string::npos);
}

// Labels with characters of the upper Latin-1 half, written in UTF-8 as the
// sources and scripts are: each character is one glyph, and the width is the
// sum of those glyphs' advances and kernings, walked here by code point.
TEST(ShippedFontTest, NonAsciiLabelsAreOneGlyphPerCharacter)
{
    FontManager manager;
    ASSERT_TRUE(manager.addFont("gui", std::string(VELLA_SOURCE_DIR) + "/data/fonts/testi.fnt", "page.png"));
    const Font& font = *manager.getFont("gui");
    // The second label is cut into pieces because a hex escape takes every hex digit after it: the
    // c behind \xaf and the d behind \xb6 would otherwise become part of the escape.
    const struct {
        const char* utf8;
        std::vector<int> codes;
    } labels[] = {
        {"R\xc3\xa9sum\xc3\xa9", {'R', 0xe9, 's', 'u', 'm', 0xe9}},
        {"\xc3\x9c"
         "n"
         "\xc3\xaf"
         "c"
         "\xc3\xb6"
         "d"
         "\xc3\xa9",
         {0xdc, 'n', 0xef, 'c', 0xf6, 'd', 0xe9}},
        {"AVAW To", {'A', 'V', 'A', 'W', ' ', 'T', 'o'}},
    };
    for (const auto& label : labels) {
        float advances = 0.0f;
        for (size_t i = 0; i < label.codes.size(); ++i) {
            const Glyph* glyph = font.getGlyph(label.codes[i]);
            ASSERT_NE(glyph, nullptr) << label.codes[i];
            advances += static_cast<float>(glyph->xadvance);
            // Kerning needs a following character, so the last glyph adds only its advance; a pair
            // missing from the map counts as 0.
            if (i + 1 < label.codes.size()) {
                const auto pair = glyph->kerning.find(label.codes[i + 1]);
                advances += pair == glyph->kerning.end() ? 0.0f : static_cast<float>(pair->second);
            }
        }
        std::vector<int> placed;
        // The pen starts at 3, so the returned position must be 3 plus the width, which a function
        // returning the plain width would fail. The collected ids show a glyph that is skipped,
        // doubled or out of order, and the space must be placed too.
        const float penEnd = font.forEachGlyph(
            label.utf8, 3.0f, 0.0f, 1.0f, [&placed](const GlyphPlacement& quad) { placed.push_back(quad.glyph->id); });
        EXPECT_EQ(placed, label.codes) << label.utf8;
        EXPECT_FLOAT_EQ(font.getTextWidth(label.utf8), advances) << label.utf8;
        EXPECT_FLOAT_EQ(penEnd, 3.0f + advances) << label.utf8;
    }
}

TEST(ShippedFontTest, DescriptorsCoverTextAndPointIntoTheirPages)
{
    const struct {
        const char* descriptor;
        const char* page;
    } fonts[] = {
        {"/data/fonts/testi.fnt", "/data/graphics/testi_0.png"},
        {"/data/fonts/tailue.fnt", "/data/graphics/tailue.png"},
    };
    std::ostringstream log;
    const testsupport::ScopedLog redirected(log);
    for (const auto& shipped : fonts) {
        FontManager manager;
        ASSERT_TRUE(manager.addFont("f", std::string(VELLA_SOURCE_DIR) + shipped.descriptor, "page.png"));
        EXPECT_TRUE(std::filesystem::exists(std::string(VELLA_SOURCE_DIR) + shipped.page)) << shipped.page;
        const Font* font = manager.getFont("f");
        EXPECT_GT(font->getBase(), 0);
        for (int code = 32; code < 256; ++code) {
            // Codes 127 to 159 are control characters in Latin-1, so a font may leave them out;
            // every other code from 32 to 255 needs a glyph.
            if (code >= 127 && code < 160) {
                continue;
            }
            const Glyph* glyph = font->getGlyph(code);
            ASSERT_NE(glyph, nullptr) << shipped.descriptor << " " << code;
            EXPECT_GT(glyph->xadvance, 0);
            // Coordinates within 0..1 keep each glyph inside the page size that the descriptor
            // states. The image itself is only checked for existence.
            EXPECT_GE(glyph->uMin, 0.0f);
            EXPECT_LE(glyph->uMax, 1.0f);
            EXPECT_GE(glyph->vMin, 0.0f);
            EXPECT_LE(glyph->vMax, 1.0f);
        }
        EXPECT_EQ(font->getGlyph('A')->id, 'A');
    }
    // The log was redirected before the loop, so it covers both fonts; either phrase would mean
    // that a record was unreadable or dropped.
    EXPECT_EQ(log.str().find("cannot parse"), std::string::npos);
    EXPECT_EQ(log.str().find("skipped"), std::string::npos);
}
