// PoemView: word styles, eased scrolling with its clamps, the zoom curve and
// the camera of the reading view, and the layout of the text as glyph quads.
// Drawing lives in PoetryDrawing.cpp.

#include "poemdisk/PoemView.h"

#include <algorithm>
#include <cmath>

#include "base/FileUtils.h"
#include "poemdisk/Poem.h"
#include "poemdisk/PoetryDrawing.h"
#include "render/Font.h"

namespace poemdisk {

// Keeps the reading state of one poem and turns its lines into quads. Scroll and zoom requests
// only set a target or flags; step() then moves towards them and derives the camera and the
// overall alpha. layoutText() multiplies that alpha into each word's own, so a step must come
// first for a new alpha to show. Motion is counted in steps, not time, since step() ignores its
// first argument.
void PoemView::setWordStyle(const std::string& word, int property, float value)
{
    WordStyle& style = m_styles[word];
    if (property == WORD_Z)
        style.z = value;
    else if (property == WORD_ALPHA)
        style.alpha = value;
    else if (property == WORD_COLOR)
        style.color = Color3(value, value, value);
}

void PoemView::setWordStyle(const std::string& word, int property, const Color3& value)
{
    // Tested before the map is touched, so another property leaves no default entry behind for the
    // word.
    if (property == WORD_COLOR)
        m_styles[word].color = value;
}

const WordStyle& PoemView::getWordStyle(const std::string& word) const
{
    // Static, so the returned reference stays valid for words without a style; find() also avoids
    // adding an entry on lookup.
    static const WordStyle defaultStyle;
    auto found = m_styles.find(word);
    return found == m_styles.end() ? defaultStyle : found->second;
}

int PoemView::lineCount() const
{
    return m_poem ? static_cast<int>(m_poem->getLines().size()) : 0;
}

float PoemView::getScrollLimit() const
{
    // Zero or negative: 20 lines allow scrolling from 0 down to -5.
    return -0.25f * static_cast<float>(lineCount());
}

void PoemView::scrollBy(float delta)
{
    const float limit = getScrollLimit();
    // The delta is added to the eased position, not to the old target, so quick calls do not pile
    // up: at position -1 with target -2, a delta of -0.5 sets the target to -1.5.
    m_scrollTarget = std::clamp(m_scrollPosition + delta, limit, 0.0f);
    // A poem without lines has nothing to scroll: the thumb stays at the top.
    m_scrollFraction = limit < 0.0f ? std::fabs(m_scrollTarget / limit) : 0.0f;
}

void PoemView::startZoomIn()
{
    // A repeated request must not restart a running approach. Clearing the opposite flag below
    // keeps the two zooms exclusive.
    if (m_approaching)
        return;
    m_approaching = true;
    m_zoom = 0.0f;
    m_retreating = false;
}

void PoemView::startZoomOut()
{
    if (m_retreating)
        return;
    m_retreating = true;
    m_zoom = 0.0f;
    m_approaching = false;
}

void PoemView::step(int, float alpha)
{
    const float halfPi = 3.141592f * 0.5f;
    m_alpha = alpha;
    // Each step closes 5% of the remaining gap: from 0 towards -1 it gives -0.05, then -0.0975.
    m_scrollPosition = m_scrollTarget * 0.05f + m_scrollPosition * 0.95f;

    float distance = 0.0f;
    if (m_approaching) {
        // About 100 steps make a full zoom. Halfway, at 0.5, the distance has already dropped from
        // 4 to about 1.17, so the approach slows towards its end.
        m_zoom += 0.01f;
        // The parameter's last step passes 1; the curve stops at its end.
        distance = 4.0f - 4.0f * std::sin(std::min(m_zoom, 1.0f) * halfPi);
        if (m_zoom > 1.0f)
            m_approaching = false;
    } else if (m_retreating) {
        m_zoom += 0.01f;
        distance = 4.0f * std::sin(std::min(m_zoom, 1.0f) * halfPi);
        if (m_zoom > 1.0f)
            m_retreating = false;
    }
    m_eye = Vector3(0.0f, -2.0f, 10.0f) + Vector3(0.0f, m_scrollPosition, distance);
    // Eye and target get the same offset, so the viewing direction stays (0, 0.5, -10) through
    // scrolling and zooming.
    m_target = Vector3(0.0f, -1.5f, 0.0f) + Vector3(0.0f, m_scrollPosition, distance);
    m_up = Vector3(0.0f, 1.0f, 0.0f);
}

void PoemView::layoutText(const democore::Font& font, std::vector<GlyphQuad>& quads) const
{
    quads.clear();
    if (!m_poem)
        return;
    const float unit = 0.01f;
    const democore::Glyph* blank = font.getGlyph(' ');
    const float blankAdvance = blank ? static_cast<float>(blank->xadvance) * unit : 0.0f;
    const float lineHeight = static_cast<float>(font.getBase()) * unit * 1.1f;

    float y = 0.0f;
    std::vector<std::string> words;
    for (const std::string& line : m_poem->getLines()) {
        float x = -3.5f;
        words.clear();
        democore::splitWords(line, words);
        for (const std::string& word : words) {
            const WordStyle& style = getWordStyle(word);
            const float alpha = m_alpha * style.alpha;
            // Read as unsigned, so bytes above 127 do not become negative glyph codes.
            for (unsigned char character : word) {
                const democore::Glyph* glyph = font.getGlyph(character);
                // A character the font lacks draws nothing and takes no width.
                if (!glyph)
                    continue;
                const float left = x + static_cast<float>(glyph->xoffset) * unit;
                const float right = left + static_cast<float>(glyph->width) * unit;
                // World y points up while glyph offsets run down: at y = 0, yoffset 5 and height
                // 30 give top -0.05 and bottom -0.35.
                const float top = y - static_cast<float>(glyph->yoffset) * unit;
                const float bottom = top - static_cast<float>(glyph->height) * unit;
                GlyphQuad quad;
                quad.corners[0] = Vector3(left, top, style.z);
                quad.corners[1] = Vector3(right, top, style.z);
                quad.corners[2] = Vector3(right, bottom, style.z);
                quad.corners[3] = Vector3(left, bottom, style.z);
                quad.uMin = glyph->uMin;
                quad.vMin = glyph->vMin;
                quad.uMax = glyph->uMax;
                quad.vMax = glyph->vMax;
                quad.r = style.color.r;
                quad.g = style.color.g;
                quad.b = style.color.b;
                quad.a = alpha;
                quads.push_back(quad);
                x += static_cast<float>(glyph->xadvance) * unit;
            }
            x += blankAdvance;
        }
        // Also reached for a line without words, so blank lines keep their height.
        y -= lineHeight;
    }
}

void PoemView::draw()
{
    drawPoemView(*this, m_quads);
}

}  // namespace poemdisk
