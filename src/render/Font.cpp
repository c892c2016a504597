// Bitmap font: BMFont text descriptor parsing, text width with kerning, and
// drawing one textured quad per character.

#include "render/Font.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "render/DemoSystem.h"
#include "render/FontManager.h"
#include "render/TextureManager.h"

namespace democore {

namespace {

// Turns BMFont descriptor lines into glyph rectangles with texture coordinates and kerning pairs,
// then measures and draws text from them. Parsing depends on line order: the common line has to
// precede the char lines, whose texture coordinates divide by its page size, and a char line has
// to precede the kerning lines that start with its character. Measuring and drawing share the
// forEachGlyph walk, so alignment and drawn text follow the same advances. drawText sets the GL
// state, shifts the origin by the alignment flags and then emits the quads.
int tokenValue(const std::vector<std::string>& tokens, size_t index)
{
    // The index is not checked here: callers test tokens.size() first. An unparsable token comes
    // back as -1.
    return FontManager::parseNumberToken(tokens[index]);
}

}  // namespace

// A character at a byte index: the byte itself, or one code for a
// two-byte UTF-8 sequence of U+0080..U+00FF, which the Latin-1 glyph set
// covers (scripts and sources are saved as UTF-8). Sets the byte length.
int Font::decodeCharacter(const std::string& text, size_t index, size_t& length)
{
    const unsigned char lead = static_cast<unsigned char>(text[index]);
    if ((lead == 0xc2 || lead == 0xc3) && index + 1 < text.size()) {
        const unsigned char next = static_cast<unsigned char>(text[index + 1]);
        // A continuation byte has 10 as its top bits. For example C3 A9 gives (3 << 6) | 0x29 =
        // 233. A lead byte followed by anything else, or ending the text, stays a Latin-1
        // character of its own.
        if ((next & 0xc0) == 0x80) {
            length = 2;
            return ((lead & 0x03) << 6) | (next & 0x3f);
        }
    }
    // The length is at least 1, so the walk in forEachGlyph advances even past a character without
    // a glyph.
    length = 1;
    return lead;
}

Font::Font(const std::string& name, const std::string& textureName) : m_name(name), m_textureName(textureName) {}

void Font::parseDescriptor(const std::string& text)
{
    parseDescriptor(splitLines(text));
}

void Font::parseDescriptor(const std::vector<std::string>& lines)
{
    // This page size serves char lines that come before a usable common line.
    int scaleW = 256;
    int scaleH = 256;
    std::vector<std::string> tokens;
    for (const std::string& rawLine : lines) {
        const std::string line = toLowerAscii(rawLine);
        tokens.clear();
        splitWords(line, tokens);
        if (tokens.empty()) {
            continue;
        }
        const std::string& kind = tokens[0];
        if (kind == "common") {
            if (tokens.size() < 5) {
                logLine("  font " + m_name + ": short common line skipped");
                continue;
            }
            // Values are taken by position and the keys are not compared, so the descriptor must
            // keep its usual field order. Token 1 is not used.
            m_base = tokenValue(tokens, 2);
            const int width = tokenValue(tokens, 3);
            const int height = tokenValue(tokens, 4);
            // A page size of zero or less would divide by zero in the texture
            // rectangles; keep the previous size instead.
            if (width > 0 && height > 0) {
                scaleW = width;
                scaleH = height;
            } else {
                logLine("  font " + m_name + ": bad page size ignored");
            }
            logLine("  font dimensions: " + std::to_string(scaleW) + "x" + std::to_string(scaleH));
        } else if (kind == "chars") {
            if (tokens.size() >= 2) {
                logLine("  font has " + std::to_string(tokenValue(tokens, 1)) + " chars\n");
            }
        } else if (kind == "kernings") {
            if (tokens.size() >= 2) {
                logLine("  font has " + std::to_string(tokenValue(tokens, 1)) + " kerning pairs\n");
            }
        } else if (kind == "kerning") {
            if (tokens.size() < 4) {
                logLine("  font " + m_name + ": short kerning line skipped");
                continue;
            }
            const int first = tokenValue(tokens, 1);
            const int second = tokenValue(tokens, 2);
            const int amount = tokenValue(tokens, 3);
            // A pair is stored in its first character's glyph, so it is dropped when that glyph
            // has not been read yet. The second code needs no range check: it is only a map key,
            // and one outside 0..255 never matches a decoded character.
            if (first >= 0 && first <= kMaxGlyphCode && m_glyphs[first]) {
                m_glyphs[first]->kerning[second] = amount;
            }
        } else if (kind == "char") {
            // id..xadvance are needed; page and chnl default to 0.
            if (tokens.size() < 9) {
                logLine("  font " + m_name + ": short char line skipped");
                continue;
            }
            Glyph glyph;
            glyph.id = tokenValue(tokens, 1);
            glyph.x = tokenValue(tokens, 2);
            glyph.y = tokenValue(tokens, 3);
            glyph.width = tokenValue(tokens, 4);
            glyph.height = tokenValue(tokens, 5);
            glyph.xoffset = tokenValue(tokens, 6);
            glyph.yoffset = tokenValue(tokens, 7);
            glyph.xadvance = tokenValue(tokens, 8);
            glyph.page = tokens.size() > 9 ? tokenValue(tokens, 9) : 0;
            glyph.chnl = tokens.size() > 10 ? tokenValue(tokens, 10) : 0;
            // An id that did not parse is -1 and is dropped here too.
            if (glyph.id < 0 || glyph.id > kMaxGlyphCode) {
                logLine("  font " + m_name + ": character code " + std::to_string(glyph.id) +
                        " outside 0..255 skipped");
                continue;
            }
            // Zero sizes pass: a space can have an empty rectangle and still move the pen by its
            // xadvance.
            if (glyph.width < 0 || glyph.height < 0) {
                logLine("  font " + m_name + ": character " + std::to_string(glyph.id) + " with negative size skipped");
                continue;
            }
            // Pixels become fractions of the page: x = 64 and width = 16 on a 256 wide page give
            // uMin 0.25 and uMax 0.3125.
            glyph.uMin = static_cast<float>(glyph.x) / static_cast<float>(scaleW);
            glyph.vMin = static_cast<float>(glyph.y) / static_cast<float>(scaleH);
            glyph.uMax = glyph.uMin + static_cast<float>(glyph.width) / static_cast<float>(scaleW);
            glyph.vMax = glyph.vMin + static_cast<float>(glyph.height) / static_cast<float>(scaleH);
            // A repeated code counts once, and the later line replaces the whole glyph, including
            // kerning already collected for it.
            if (!m_glyphs[glyph.id]) {
                ++m_glyphCount;
            }
            m_glyphs[glyph.id] = glyph;
        }
    }
}

const Glyph* Font::getGlyph(int code) const
{
    if (code < 0 || code > kMaxGlyphCode || !m_glyphs[code]) {
        return nullptr;
    }
    return &*m_glyphs[code];
}

float Font::getHeight() const
{
    return m_scale * static_cast<float>(m_base);
}

int Font::kerningAfter(const Glyph& glyph, const std::string& text, size_t next) const
{
    // The last character of a text has no follower and so gets no kerning.
    if (next >= text.size() || glyph.kerning.empty()) {
        return 0;
    }
    size_t length = 0;
    // The follower is decoded as in the main walk, so a two-byte character matches its single
    // code. Its length is not needed here.
    auto pair = glyph.kerning.find(decodeCharacter(text, next, length));
    return pair == glyph.kerning.end() ? 0 : pair->second;
}

float Font::getTextWidth(const std::string& text) const
{
    // Summed as floats at size 1 and scaled once: descriptor values are not
    // bounded, an int sum could overflow.
    return m_scale * forEachGlyph(text, 0.0f, 0.0f, 1.0f, [](const GlyphPlacement&) {});
}

void Font::applyAlignment(float& x, float& y, const std::string& text, int flags) const
{
    // The shifts add up when flags are combined: with a width of 100, TEXT_RIGHT and TEXT_CENTER_X
    // together move x by 150. The text is walked only when a horizontal flag needs its width.
    if (flags & (TEXT_RIGHT | TEXT_CENTER_X)) {
        const float width = getTextWidth(text);
        if (flags & TEXT_RIGHT) {
            x -= width;
        }
        if (flags & TEXT_CENTER_X) {
            x -= width * 0.5f;
        }
    }
    if (flags & TEXT_BOTTOM) {
        y -= getHeight();
    }
    if (flags & TEXT_CENTER_Y) {
        y -= getHeight() * 0.5f;
    }
}

void Font::drawGlyphQuads(float x, float y, const std::string& text, float size) const
{
    glBegin(GL_QUADS);
    // Corners go round from top left, with vMin at the top edge. Only vertex calls may run between
    // glBegin and glEnd, so the visitor must not change other GL state.
    forEachGlyph(text, x, y, size, [](const GlyphPlacement& quad) {
        const Glyph& glyph = *quad.glyph;
        glTexCoord2f(glyph.uMin, glyph.vMin);
        glVertex2f(quad.left, quad.top);
        glTexCoord2f(glyph.uMax, glyph.vMin);
        glVertex2f(quad.right, quad.top);
        glTexCoord2f(glyph.uMax, glyph.vMax);
        glVertex2f(quad.right, quad.bottom);
        glTexCoord2f(glyph.uMin, glyph.vMax);
        glVertex2f(quad.left, quad.bottom);
    });
    glEnd();
}

void Font::drawText(float x, float y, const std::string& text, float size, int flags, bool screenSpace)
{
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    if (screenSpace) {
        getDemoSystem().setOrthoScreen();
    }
    TextureManager& textures = getTextureManager();
    textures.unbindTextures();
    textures.bindTexture(m_textureName, kTextureUnit0);
    // Every text samples its page as the unit reset of the next text leaves
    // it, the first text of the run too: a frame must not depend on whether
    // text was drawn before it.
    TextureManager::useResetSampling();

    applyAlignment(x, y, text, flags);

    // Both factors scale offsets, sizes, advances and kerning alike: at font scale 2 and size 1.5,
    // an advance of 10 moves the pen by 30.
    drawGlyphQuads(x, y, text, size * m_scale);

    // Depth writes must come back on, because glClear obeys the mask and would otherwise leave the
    // depth buffer uncleared.
    glDepthMask(GL_TRUE);
    if (screenSpace) {
        getDemoSystem().setPerspective();
    }
    glDisable(GL_TEXTURE_2D);
}

}  // namespace democore
