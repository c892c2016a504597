#pragma once
// A bitmap font read from a BMFont text descriptor: glyph rectangles on one
// texture page (looked up by name in the texture manager) and kerning pairs.
// Text is drawn as one textured quad per character.

#include <map>
#include <string>
#include <vector>

namespace democore {

// Alignment bits of Font::drawText; several may be combined.
enum TextAlign {
    TEXT_LEFT = 2,       // no shift
    TEXT_RIGHT = 4,      // x -= text width
    TEXT_TOP = 8,        // no shift
    TEXT_BOTTOM = 16,    // y -= height
    TEXT_CENTER_X = 32,  // x -= text width / 2
    TEXT_CENTER_Y = 64,  // y -= height / 2
};

struct Glyph {
    int id = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int xoffset = 0;
    int yoffset = 0;
    int xadvance = 0;
    int page = 0;
    int chnl = 0;
    std::map<int, int> kerning;  // following character code -> amount
    float uMin = 0.0f;
    float vMin = 0.0f;
    float uMax = 0.0f;
    float vMax = 0.0f;
};

// Where one character's glyph lands: its quad in drawing units.
struct GlyphPlacement {
    const Glyph* glyph;
    float left;
    float top;
    float right;
    float bottom;
};

class Font {
public:
    Font(const std::string& name, const std::string& textureName);

    // Reads a descriptor from text (lowercased line by line). Character codes
    // outside 0..255 and glyphs with negative sizes are skipped with a log line.
    void parseDescriptor(const std::string& text);
    void parseDescriptor(const std::vector<std::string>& lines);

    void setScale(float scale) { m_scale = scale; }
    float getScale() const { return m_scale; }
    // scale x base
    float getHeight() const;
    // scale x sum of (xadvance + kerning with the next character); characters
    // without a glyph add nothing. Text is Latin-1 bytes; a UTF-8 sequence for
    // U+0080..U+00FF counts as that one character.
    float getTextWidth(const std::string& text) const;

    // Shifts a drawing origin by the alignment bits (TextAlign).
    void applyAlignment(float& x, float& y, const std::string& text, int flags) const;

    // Draws the text with the current GL colour as tint. With screenSpace the
    // coordinates are window pixels, origin top left. The alignment uses the
    // width and height at the font's scale (size does not enter it). Leaves
    // depth testing off.
    void drawText(float x, float y, const std::string& text, float size, int flags, bool screenSpace);

    // The one walk over a text's characters that drawing and measuring share:
    // a pen starts at x, y and moves by each glyph's advance plus the kerning
    // with the next character, times size; visit gets every character that
    // has a glyph. Returns the pen's final x.
    template <typename Visit>
    float forEachGlyph(const std::string& text, float x, float y, float size, Visit&& visit) const
    {
        size_t length = 0;
        for (size_t i = 0; i < text.size(); i += length) {
            const Glyph* glyph = getGlyph(decodeCharacter(text, i, length));
            if (!glyph) {
                continue;
            }
            const float xoffset = static_cast<float>(glyph->xoffset);
            const float yoffset = static_cast<float>(glyph->yoffset);
            visit(GlyphPlacement{glyph, x + xoffset * size, y + yoffset * size,
                                 x + (xoffset + static_cast<float>(glyph->width)) * size,
                                 y + (yoffset + static_cast<float>(glyph->height)) * size});
            x += (static_cast<float>(glyph->xadvance) + static_cast<float>(kerningAfter(*glyph, text, i + length))) *
                 size;
        }
        return x;
    }

    // The glyph quads (GL_QUADS with texture coordinates) of the text at a
    // pen position, with whatever texture is bound; no alignment, no state.
    void drawGlyphQuads(float x, float y, const std::string& text, float size) const;

    // The character that starts at a byte index and its length in bytes.
    // Text is Latin-1 bytes; a UTF-8 sequence for U+0080..U+00FF counts as
    // that one character.
    static int decodeCharacter(const std::string& text, size_t index, size_t& length);

    const Glyph* getGlyph(int code) const;
    int getBase() const { return m_base; }
    int getGlyphCount() const { return static_cast<int>(m_glyphs.size()); }
    const std::string& getName() const { return m_name; }
    const std::string& getTextureName() const { return m_textureName; }

private:
    // Kerning of the glyph with the character that starts at byte index next.
    int kerningAfter(const Glyph& glyph, const std::string& text, size_t next) const;

    int m_base = 0;
    float m_scale = 1.0f;
    std::string m_name;
    std::string m_textureName;
    std::map<int, Glyph> m_glyphs;
};

}  // namespace democore
