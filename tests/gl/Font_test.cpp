// Text drawing under a real context: a line of the display font drawn in
// screen pixels lands inside the glyph rectangles the descriptor gives, and
// every drawn glyph shows up.

#include <GL/glew.h>

#include <vector>

#include "RenderTestSupport.h"

#include "render/Font.h"
#include "render/FontManager.h"

using namespace democore;

namespace {

// Half-open on both axes: right is left plus the glyph width, so a pixel at x == right is already
// outside the box.
struct Box {
    int left;
    int top;
    int right;
    int bottom;  // exclusive, screen pixels, y down
};

// Screen rectangles of the glyphs as drawText places them at size 1.
std::vector<Box> glyphBoxes(const Font& font, float x, float y, const std::string& text)
{
    std::vector<Box> boxes;
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast matters where char is signed: the byte 0xe4 would otherwise look up -28 instead
        // of 228.
        const Glyph* glyph = font.getGlyph(static_cast<unsigned char>(text[i]));
        // A character without a glyph adds no box and no advance, so the "!" after the tab starts
        // where the "ä" left the pen.
        if (!glyph) {
            continue;
        }
        // A zero-width glyph gets no box but still moves the pen below.
        if (glyph->width > 0) {
            boxes.push_back({static_cast<int>(x) + glyph->xoffset, static_cast<int>(y) + glyph->yoffset,
                             static_cast<int>(x) + glyph->xoffset + glyph->width,
                             static_cast<int>(y) + glyph->yoffset + glyph->height});
        }
        // Kerning belongs to the left glyph of a pair and is looked up by the next character; the
        // last character has none.
        int kerning = 0;
        if (i + 1 < text.size()) {
            auto pair = glyph->kerning.find(static_cast<unsigned char>(text[i + 1]));
            kerning = pair == glyph->kerning.end() ? 0 : pair->second;
        }
        x += static_cast<float>(glyph->xadvance + kerning);
    }
    return boxes;
}

}  // namespace

TEST(FontGL, TextPixelsLieWhereTheFontSays)
{
    VELLA_REQUIRE_WINDOW();
    TextureManager& textures = getTextureManager();
    auto page = loadImageRGBA(std::string(VELLA_SOURCE_DIR) + "/data/graphics/tailue.png");
    ASSERT_TRUE(page.has_value());
    textures.addImage("tailue.png", *page);
    textures.uploadTextures();
    FontManager& fonts = getFontManager();
    ASSERT_TRUE(fonts.addFont("tailue", std::string(VELLA_SOURCE_DIR) + "/data/fonts/tailue.fnt", "tailue.png"));
    Font* font = fonts.getFont("tailue");
    ASSERT_NE(font, nullptr);

    // "AV" kerns, "ä" is a Latin-1 byte, the tab has no glyph.
    const std::string text = "Tailue AVH\xe4\t!";
    const float x = 100.0f;
    const float y = 200.0f;
    glViewport(0, 0, rendertest::kWindowWidth, rendertest::kWindowHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    font->drawText(x, y, text, 1.0f, TEXT_LEFT | TEXT_TOP, true);
    glDisable(GL_BLEND);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));

    const std::vector<Box> boxes = glyphBoxes(*font, x, y, text);
    // 13 characters less the two without a box leave 11.
    ASSERT_EQ(boxes.size(), 11u);  // the blank and the tab draw nothing visible
    // The area starts 40 pixels left of x and 50 above y and ends 40 past the text width, so stray
    // pixels near the line are caught too.
    const int areaLeft = 60;
    const int areaTop = 150;
    const int areaWidth = static_cast<int>(font->getTextWidth(text)) + 80;
    const int areaHeight = 220;
    std::vector<unsigned char> pixels(static_cast<size_t>(areaWidth) * areaHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom of the window, so the area's lower edge is passed as the
    // window height minus 370.
    glReadPixels(areaLeft, rendertest::kWindowHeight - areaTop - areaHeight, areaWidth, areaHeight, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());

    std::vector<int> litInBox(boxes.size(), 0);
    int litOutside = 0;
    for (int row = 0; row < areaHeight; ++row) {
        // Row 0 is the lowest: it maps to screen y 369, and row 219 to 150.
        const int screenY = areaTop + areaHeight - 1 - row;
        for (int column = 0; column < areaWidth; ++column) {
            const int screenX = areaLeft + column;
            // White text on black makes red alone enough; faint edge pixels below 128 are ignored.
            if (pixels[(static_cast<size_t>(row) * areaWidth + column) * 4] < 128) {
                continue;
            }
            bool inside = false;
            // No early exit, because kerned boxes may overlap and a shared pixel counts for each
            // of them.
            for (size_t b = 0; b < boxes.size(); ++b) {
                if (screenX >= boxes[b].left && screenX < boxes[b].right && screenY >= boxes[b].top &&
                    screenY < boxes[b].bottom) {
                    litInBox[b]++;
                    inside = true;
                }
            }
            litOutside += inside ? 0 : 1;
        }
    }
    EXPECT_EQ(litOutside, 0);
    for (size_t b = 0; b < boxes.size(); ++b) {
        EXPECT_GT(litInBox[b], 20) << "glyph box " << b;
    }
}
