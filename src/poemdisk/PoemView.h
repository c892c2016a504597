#pragma once
// The reading view of one poem: per-word styles, the scroll position that
// eases towards its target, the zoom towards and away from the page, and the
// camera that follows both. Stepping and layout are plain arithmetic; only
// draw() touches OpenGL.

#include <map>
#include <string>
#include <vector>

#include "math/Vector3.h"
#include "poemdisk/WordStyle.h"

namespace democore {
class Font;
}

namespace poemdisk {

class Poem;

// Style property numbers of setWordStyle (the script's word lines).
enum WordProperty {
    WORD_ALPHA = 2,
    WORD_Z = 3,
    WORD_COLOR = 4,
};

// One character of the laid-out text: four corners (top left, top right,
// bottom right, bottom left), their texture coordinates and the colour.
struct GlyphQuad {
    Vector3 corners[4];
    float uMin = 0.0f;
    float vMin = 0.0f;
    float uMax = 0.0f;
    float vMax = 0.0f;
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

class PoemView {
public:
    explicit PoemView(const Poem* poem = nullptr) : m_poem(poem) {}

    // Sets one property of a word's style (exact, case-sensitive text); the
    // word's other properties keep what earlier calls set. WORD_COLOR takes
    // the colour overload.
    void setWordStyle(const std::string& word, int property, float value);
    void setWordStyle(const std::string& word, int property, const Color3& value);
    // The word's style, or the default style when it has none.
    const WordStyle& getWordStyle(const std::string& word) const;
    const std::map<std::string, WordStyle>& getWordStyles() const { return m_styles; }

    // target := present position + delta, clamped to [-0.25 x lines, 0].
    void scrollBy(float delta);
    void startZoomIn();
    void startZoomOut();

    // One 10 ms step: the scroll eases towards its target, the zoom advances,
    // and the camera is placed. `alpha` is the screen's fade factor.
    void step(int time, float alpha);

    // Lays the poem's text out as glyph quads with the font's glyphs (one
    // font pixel = 0.01 units); characters without a glyph are skipped.
    void layoutText(const democore::Font& font, std::vector<GlyphQuad>& quads) const;

    // Camera, text and scroll bar (OpenGL).
    void draw();

    float getScrollPosition() const { return m_scrollPosition; }
    float getScrollTarget() const { return m_scrollTarget; }
    float getScrollFraction() const { return m_scrollFraction; }
    float getAlpha() const { return m_alpha; }
    bool isApproaching() const { return m_approaching; }
    bool isRetreating() const { return m_retreating; }
    float getZoomParameter() const { return m_zoom; }
    const Vector3& getEye() const { return m_eye; }
    const Vector3& getTarget() const { return m_target; }
    const Vector3& getUp() const { return m_up; }

    // Lowest scroll target: -0.25 per line of text.
    float getScrollLimit() const;

private:
    int lineCount() const;

    const Poem* m_poem;
    std::map<std::string, WordStyle> m_styles;
    float m_scrollPosition = 0.0f;
    float m_scrollTarget = 0.0f;
    float m_scrollFraction = 0.0f;
    float m_alpha = 0.0f;
    bool m_approaching = false;
    bool m_retreating = false;
    float m_zoom = 0.0f;
    Vector3 m_eye{0.0f, -2.0f, 10.0f};
    Vector3 m_target{0.0f, -1.5f, 0.0f};
    Vector3 m_up{0.0f, 1.0f, 0.0f};
    std::vector<GlyphQuad> m_quads;  // reused by draw()
};

}  // namespace poemdisk
