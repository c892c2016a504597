/*
 * Checks how a poem's view scrolls, zooms and lays out its text, without drawing anything. The
 * view comes from the Poem, whose line count sets the scroll limit and whose word styles reach the
 * glyph quads. Scroll and zoom calls only set a goal; step() then moves the position and camera
 * and stores the alpha that layoutText() later uses, so most checks follow a step().
 */
#include "poemdisk/PoemView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "poemdisk/Poem.h"
#include "render/Font.h"

using poemdisk::GlyphQuad;
using poemdisk::Poem;
using poemdisk::PoemView;

namespace {

std::vector<std::string> linesOf(int count)
{
    return std::vector<std::string>(static_cast<size_t>(count), "a line");
}

// Steps until the eased scroll position has settled on its target.
void settle(PoemView& view)
{
    // The easing test below sees one step cover 5 % of the way. At that rate nothing measurable is
    // left after 1000 steps.
    for (int i = 0; i < 1000; ++i)
        view.step(0, 1.0f);
}

// Glyphs: 's' 'e' 'a' ',' 'S' advance 10 font pixels, blank 5; base 20.
const char* kDescriptor = "common lineHeight=24 base=20 scaleW=64 scaleH=64 pages=1\n"
                          "char id=115 x=0 y=0 width=8 height=10 xoffset=1 yoffset=4 xadvance=10 page=0\n"
                          "char id=101 x=8 y=0 width=8 height=10 xoffset=1 yoffset=4 xadvance=10 page=0\n"
                          "char id=97 x=16 y=0 width=8 height=10 xoffset=1 yoffset=4 xadvance=10 page=0\n"
                          "char id=44 x=24 y=0 width=2 height=4 xoffset=1 yoffset=14 xadvance=10 page=0\n"
                          "char id=83 x=32 y=0 width=8 height=14 xoffset=1 yoffset=0 xadvance=10 page=0\n"
                          "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0\n";

}  // namespace

// 40 lines at a quarter unit each give the limit of -10. Targets run from 0 down to it, and the
// fraction is target over limit, so -6 gives 0.6.
TEST(PoemView, ScrollTargetIsClampedToAQuarterUnitPerLine)
{
    Poem poem;
    poem.setLines(linesOf(40));
    PoemView& view = poem.getView();
    EXPECT_FLOAT_EQ(view.getScrollLimit(), -10.0f);

    // Page Down from the top, then again once the view has got there.
    view.scrollBy(-6.0f);
    EXPECT_FLOAT_EQ(view.getScrollTarget(), -6.0f);
    EXPECT_NEAR(view.getScrollFraction(), 0.6f, 1e-6f);
    settle(view);
    EXPECT_NEAR(view.getScrollPosition(), -6.0f, 1e-3f);
    // From the settled -6 this asks for -12, which is cut to the limit.
    view.scrollBy(-6.0f);
    EXPECT_FLOAT_EQ(view.getScrollTarget(), -10.0f);
    EXPECT_FLOAT_EQ(view.getScrollFraction(), 1.0f);

    // Upwards past the top stops at 0.
    settle(view);
    view.scrollBy(25.0f);
    EXPECT_FLOAT_EQ(view.getScrollTarget(), 0.0f);
    EXPECT_FLOAT_EQ(view.getScrollFraction(), 0.0f);
}

// With no lines the limit is 0 and the fraction would be 0 / 0. The exact comparisons with 0 fail
// on NaN, and the last check keeps NaN out of the camera.
TEST(PoemView, APoemWithoutTextDoesNotScroll)
{
    Poem poem;
    PoemView& view = poem.getView();
    view.scrollBy(-6.0f);
    view.scrollBy(3.0f);
    EXPECT_EQ(view.getScrollTarget(), 0.0f);
    EXPECT_EQ(view.getScrollFraction(), 0.0f);
    view.step(0, 1.0f);
    EXPECT_FALSE(std::isnan(view.getEye().y));
}

TEST(PoemView, ScrollPositionEasesTowardsTheTargetAndMovesTheCamera)
{
    Poem poem;
    poem.setLines(linesOf(40));
    PoemView& view = poem.getView();
    view.scrollBy(-4.0f);
    view.step(0, 0.5f);
    // One step covers a twentieth of the 4 units. Eye and target move down by the same 0.2, from
    // -2 and -1.5, so the viewing angle does not change while scrolling.
    EXPECT_FLOAT_EQ(view.getScrollPosition(), -0.2f);
    EXPECT_FLOAT_EQ(view.getAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(view.getEye().y, -2.2f);
    EXPECT_FLOAT_EQ(view.getTarget().y, -1.7f);
    EXPECT_FLOAT_EQ(view.getEye().z, 10.0f);
}

TEST(PoemView, ZoomInApproachesFromFourUnitsAndZoomOutRetreats)
{
    Poem poem;
    PoemView& view = poem.getView();
    view.startZoomIn();
    view.step(0, 1.0f);
    // The approach follows a quarter sine from z = 14 to 10; the first step is 1 % along it, at
    // about 13.94.
    EXPECT_NEAR(view.getEye().z, 14.0f - 4.0f * std::sin(0.01f * 1.5707963f), 1e-4f);
    float previous = view.getEye().z;
    int steps = 1;
    while (view.isApproaching()) {
        view.step(0, 1.0f);
        ASSERT_LE(view.getEye().z, previous + 1e-5f);
        previous = view.getEye().z;
        // The cap turns an approach that never ends into a failure instead of a hang.
        ASSERT_LT(++steps, 200);
    }
    // Adding 0.01 in floats may reach 1 a step early or late, hence the tolerance.
    EXPECT_NEAR(steps, 101, 1);
    view.step(0, 1.0f);
    EXPECT_FLOAT_EQ(view.getEye().z, 10.0f);

    // Starting again while under way does not restart the curve.
    view.startZoomOut();
    for (int i = 0; i < 50; ++i)
        view.step(0, 1.0f);
    const float halfway = view.getEye().z;
    view.startZoomOut();
    // A restarted curve would put the eye back near 10, well below the halfway value.
    view.step(0, 1.0f);
    EXPECT_GT(view.getEye().z, halfway);
    EXPECT_TRUE(view.isRetreating());
    EXPECT_FALSE(view.isApproaching());
}

TEST(PoemView, WordStylesApplyToExactTokensInTheLayout)
{
    democore::Font font("test", "test.png");
    font.parseDescriptor(kDescriptor);
    Poem poem;
    poem.setLines({"sea sea, Sea", "", "sea"});
    poem.setWordZ("sea", 2.0f);
    poem.setWordAlpha("sea", 0.5f);
    poem.setWordColor("sea", Color3(0.2f, 0.4f, 0.9f));
    PoemView& view = poem.getView();
    // The 0.8 given here is multiplied by the word's own alpha: 0.8 x 0.5 = 0.4 for the styled
    // glyphs.
    view.step(0, 0.8f);

    std::vector<GlyphQuad> quads;
    view.layoutText(font, quads);
    // sea(3) sea,(4) Sea(3) on the first line, sea(3) on the third.
    ASSERT_EQ(quads.size(), 13u);
    for (size_t i = 0; i < quads.size(); ++i) {
        // Quads 3 to 9 belong to "sea," and "Sea", which differ from the styled token by a comma
        // and a capital.
        const bool styled = i < 3 || i >= 10;
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(quads[i].corners[0].z, styled ? 2.0f : 0.0f);
        EXPECT_FLOAT_EQ(quads[i].a, styled ? 0.4f : 0.8f);
        EXPECT_FLOAT_EQ(quads[i].b, styled ? 0.9f : 1.0f);
    }

    // Positions: x from -3.5 in 0.01 units per font pixel, a blank after each
    // word, lines 1.1 x base apart (the empty line counts).
    EXPECT_FLOAT_EQ(quads[0].corners[0].x, -3.49f);
    EXPECT_FLOAT_EQ(quads[0].corners[0].y, -0.04f);
    EXPECT_FLOAT_EQ(quads[0].corners[2].x, -3.41f);
    EXPECT_FLOAT_EQ(quads[0].corners[2].y, -0.14f);
    EXPECT_FLOAT_EQ(quads[3].corners[0].x, -3.5f + 0.30f + 0.05f + 0.01f);
    EXPECT_FLOAT_EQ(quads[10].corners[0].y, -2.0f * 0.2f * 1.1f - 0.04f);
}

TEST(PoemView, CharactersWithoutAGlyphAreSkipped)
{
    democore::Font font("test", "test.png");
    font.parseDescriptor(kDescriptor);
    Poem poem;
    poem.setLines({"sXa"});
    std::vector<GlyphQuad> quads;
    poem.getView().layoutText(font, quads);
    ASSERT_EQ(quads.size(), 2u);
    // The unknown X takes no width either: the second glyph starts one advance of 10 font pixels,
    // 0.1 units, after the first.
    EXPECT_NEAR(quads[1].corners[0].x - quads[0].corners[0].x, 0.1f, 1e-5f);
}
