// OpenGL side of the developer GUI: 2D set-up, lines, rectangles, circles and
// text in window pixels.

#include <GL/glew.h>

#include "gui/GUIDrawing.h"

#include <cmath>

#include "gui/GUIInput.h"
#include "render/ClampedTexture.h"
#include "render/DemoSystem.h"
#include "render/DrawingHelpers.h"
#include "render/Font.h"

namespace demogui {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr int kCirclePoints = 32;

// Zero means text goes through the font's own drawText; any other name makes drawText use
// drawGlyphs with this texture instead.
GLuint textTexture = 0;

// The font's glyph quads with the override texture bound.
void drawGlyphs(const democore::Font& font, float x, float y, const std::string& text, int flags)
{
    // drawGlyphQuads gets no flags, so the alignment has to be worked into x and y first.
    font.applyAlignment(x, y, text, flags);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textTexture);
    font.drawGlyphQuads(x, y, text, font.getScale());
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

}  // namespace

void begin2D(int screenWidth, int screenHeight)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom and top are swapped so y grows downwards: at 800 x 600, (0, 0) is the top left corner
    // and (800, 600) the bottom right, matching the widget rectangles.
    glOrtho(0.0, screenWidth, screenHeight, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDepthMask(GL_FALSE);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // With neither depth test nor depth writes, call order alone decides what covers what, so an
    // open list or a dialog has to be drawn last.
    glDisable(GL_DEPTH_TEST);
    // Scenes switch line smoothing on in their translucent passes; the GUI's
    // one-pixel outlines would come out as blurred two-pixel lines.
    glDisable(GL_LINE_SMOOTH);
}

void end2D()
{
    democore::getDemoSystem().setPerspective();
    glDepthMask(GL_TRUE);
}

void setColor(const GUIColor& color)
{
    glColor4f(color.r, color.g, color.b, color.a);
}

void setGUILineWidth(float width)
{
    democore::setLineWidth(width);
}

void drawText(float x, float y, const std::string& text, int flags)
{
    drawText(x, y, text, getGUIColors().text, flags);
}

void drawText(float x, float y, const std::string& text, const GUIColor& color, int flags)
{
    democore::Font* font = getGUIFont();
    // Returns before setColor, so the current GL colour also stays as it was.
    if (!font || text.empty())
        return;
    setColor(color);
    if (textTexture) {
        drawGlyphs(*font, x, y, text, flags);
        return;
    }
    // Drawn in the GUI's own pixel projection; the font leaves depth writes on
    // and texturing off, the GUI wants depth writes off.
    font->drawText(x, y, text, 1.0f, flags, false);
    glDepthMask(GL_FALSE);
}

void drawRect(float x, float y, float width, float height)
{
    const GUIInput& input = getGUIInput();
    const float right = x + width;
    const float bottom = y + height;
    // Skips only outlines wholly off screen: x = -50 with width 40 ends at -10 and is dropped,
    // with width 60 it ends at 10 and is drawn.
    if (right < 0.0f || bottom < 0.0f || x > static_cast<float>(input.screenWidth) ||
        y > static_cast<float>(input.screenHeight))
        return;
    glBegin(GL_LINE_LOOP);
    glVertex2f(x, y);
    glVertex2f(right, y);
    glVertex2f(right, bottom);
    glVertex2f(x, bottom);
    glEnd();
}

void fillRect(float x, float y, float width, float height)
{
    glBegin(GL_QUADS);
    glVertex2f(x, y);
    glVertex2f(x + width, y);
    glVertex2f(x + width, y + height);
    glVertex2f(x, y + height);
    glEnd();
}

void drawLine(float x1, float y1, float x2, float y2)
{
    glBegin(GL_LINES);
    glVertex2f(x1, y1);
    glVertex2f(x2, y2);
    glEnd();
}

void drawLine(float x1, float y1, float x2, float y2, const GUIColor& from, const GUIColor& to)
{
    glBegin(GL_LINES);
    // The colour is set before each vertex, so GL blends between the two along the line; `to`
    // remains the current colour afterwards.
    setColor(from);
    glVertex2f(x1, y1);
    setColor(to);
    glVertex2f(x2, y2);
    glEnd();
}

void drawCircle(float cx, float cy, float radius)
{
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < kCirclePoints; ++i) {
        const float angle = static_cast<float>(i) * kTwoPi / static_cast<float>(kCirclePoints);
        glVertex2f(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
    }
    glEnd();
}

void fillCircle(float cx, float cy, float radius)
{
    glBegin(GL_TRIANGLE_FAN);
    glVertex2f(cx, cy);
    for (int i = 0; i < kCirclePoints; ++i) {
        // Dividing by one less than the point count puts the last rim point on the first: i = 31
        // gives 31/31 of a turn, which closes the fan without a missing wedge.
        const float angle = static_cast<float>(i) * kTwoPi / static_cast<float>(kCirclePoints - 1);
        glVertex2f(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
    }
    glEnd();
}

void drawImage(unsigned int texture, float x, float y, float width, float height)
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The current colour tints a texture under GL's default modulate mode, so white keeps the
    // picture unchanged. It stays white afterwards; callers set their own colour again before
    // drawing outlines.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    // Texture row 0 goes to the top edge, so pixel data passed to uploadGUITexture with its top
    // row first appears upright.
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(x, y);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(x + width, y);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(x + width, y + height);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(x, y + height);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

void setGUITextTexture(unsigned int texture)
{
    // Only the name is kept; deleteGUITexture does not reset it, so set 0 here before deleting the
    // texture in use.
    textTexture = texture;
}

unsigned int uploadGUITexture(int width, int height, const unsigned char* rgba)
{
    // Bad sizes or null pixels give 0, the same value ConfigWindow takes as no picture.
    if (width <= 0 || height <= 0 || !rgba)
        return 0;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return democore::newClampedTexture(GL_RGBA, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void deleteGUITexture(unsigned int texture)
{
    if (texture) {
        // glDeleteTextures wants a pointer to names, hence the local copy.
        GLuint name = texture;
        glDeleteTextures(1, &name);
    }
}

}  // namespace demogui
