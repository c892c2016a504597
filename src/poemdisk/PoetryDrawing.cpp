// Drawing of the poetry disk: the title, index and credits screens as
// screen-space text with the debug font, and a poem's reading view as one
// batch of glyph quads placed in 3D, with its scroll bar.

#include "poemdisk/PoetryDrawing.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <string>

#include "poemdisk/PoemView.h"
#include "poemdisk/PoetryDisk.h"
#include "render/DemoSystem.h"
#include "render/Font.h"
#include "render/FontManager.h"
#include "render/TextureManager.h"

namespace poemdisk {

namespace {

// Used for the plain screens and for the poem text alike, so a scale set on it for one screen has
// to be put back.
const char* const screenFont = "debugfont";
constexpr int kAlignTopLeft = democore::TEXT_LEFT | democore::TEXT_TOP;

// Sets the blending and the current colour that carry a screen's fade. Pair it with endText(),
// which turns blending off and returns to opaque white so that later drawing is not tinted or
// faded.
void beginText(float alpha)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
}

void endText()
{
    glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void drawTitle(democore::Font& font, float alpha)
{
    beginText(alpha);
    font.setScale(2.0f);
    const std::vector<std::string>& lines = PoetryDisk::titleLines();
    font.drawText(150.0f, 200.0f, lines[0], 1.0f, kAlignTopLeft, true);
    font.drawText(150.0f, 240.0f, lines[1], 1.0f, kAlignTopLeft, true);
    // Undoes the doubled size, as the font object is shared with the poem view's layout.
    font.setScale(1.0f);
    endText();
}

void drawIndex(democore::Font& font, const PoetryDisk& disk, float alpha)
{
    beginText(alpha);
    font.setScale(1.0f);
    float y = 200.0f;
    int number = 1;
    for (const auto& poem : disk.getPoems()) {
        // Numbers start at 1 to match the digit keys: number 3 is opened by key 3 and is index 2
        // in the list, while number 10 is opened by key 0.
        font.drawText(100.0f, y, std::to_string(number) + ". " + poem->getTitle(), 1.0f, kAlignTopLeft, true);
        y += font.getHeight();
        ++number;
    }
    endText();
}

void drawCredits(democore::Font& font, float alpha)
{
    beginText(alpha);
    font.setScale(1.0f);
    float y = 200.0f;
    for (const std::string& line : PoetryDisk::creditLines()) {
        font.drawText(150.0f, y, line, 1.0f, kAlignTopLeft, true);
        y += 40.0f;
    }
    endText();
}

void drawScrollBar(const PoemView& view)
{
    democore::DemoSystem& system = democore::getDemoSystem();
    // From here to setPerspective() coordinates run over a unit square, so the bar keeps its
    // proportions at each window size.
    system.setOrtho(1.0f, 1.0f);
    glDisable(GL_DEPTH_TEST);
    // With texturing left on, the plain quads would be coloured by whatever texture is bound.
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // A black bar would vanish on the disk's black background, so it is
    // drawn in faint white.
    const float alpha = view.getAlpha();
    glColor4f(1.0f, 1.0f, 1.0f, alpha * 0.1f);
    glBegin(GL_QUADS);
    glVertex2f(0.94f, 0.1f);
    glVertex2f(0.95f, 0.1f);
    glVertex2f(0.95f, 0.9f);
    glVertex2f(0.94f, 0.9f);
    glEnd();

    // The track is 0.8 high and the thumb 0.15, which leaves 0.65 of travel. Fraction 0 puts the
    // thumb at 0.75 to 0.9, fraction 1 at 0.1 to 0.25.
    const float bottom = (1.0f - view.getScrollFraction()) * 0.65f + 0.1f;
    // The thumb is blended over the track, so it shows brighter: at alpha 1 on black the track
    // gives 0.1 and the thumb 0.15 + 0.85 * 0.1 = 0.235.
    glColor4f(1.0f, 1.0f, 1.0f, alpha * 0.15f);
    glBegin(GL_QUADS);
    glVertex2f(0.94f, bottom);
    glVertex2f(0.95f, bottom);
    glVertex2f(0.95f, bottom + 0.15f);
    glVertex2f(0.94f, bottom + 0.15f);
    glEnd();

    glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    system.setPerspective();
}

}  // namespace

void drawPoemView(const PoemView& view, std::vector<GlyphQuad>& quads)
{
    democore::Font* font = democore::getFontManager().getFont(screenFont);
    democore::DemoSystem& system = democore::getDemoSystem();
    system.setPerspective();
    // gluLookAt() multiplies the current matrix, so without the reset the camera would build on
    // whatever was left there.
    glLoadIdentity();
    const Vector3& eye = view.getEye();
    const Vector3& target = view.getTarget();
    const Vector3& up = view.getUp();
    gluLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y, up.z);

    // Without the font the text is left out, but the camera is still set and the scroll bar drawn.
    if (font) {
        view.layoutText(*font, quads);
        // Without the depth test the quads cover each other purely in list order, so a nearer word
        // does not cut out the see-through edges of a farther one.
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        democore::TextureManager& textures = democore::getTextureManager();
        textures.unbindTextures();
        // Bound once before glBegin(), since a texture cannot be changed inside the batch; the
        // glyphs therefore all have to come from this one texture.
        textures.bindTexture(font->getTextureName(), democore::kTextureUnit0);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBegin(GL_QUADS);
        for (const GlyphQuad& quad : quads) {
            glColor4f(quad.r, quad.g, quad.b, quad.a);
            // Corners go top left, top right, bottom right, bottom left, so vMin belongs to the
            // top edge and vMax to the bottom.
            glTexCoord2f(quad.uMin, quad.vMin);
            glVertex3f(quad.corners[0].x, quad.corners[0].y, quad.corners[0].z);
            glTexCoord2f(quad.uMax, quad.vMin);
            glVertex3f(quad.corners[1].x, quad.corners[1].y, quad.corners[1].z);
            glTexCoord2f(quad.uMax, quad.vMax);
            glVertex3f(quad.corners[2].x, quad.corners[2].y, quad.corners[2].z);
            glTexCoord2f(quad.uMin, quad.vMax);
            glVertex3f(quad.corners[3].x, quad.corners[3].y, quad.corners[3].z);
        }
        glEnd();
        glDisable(GL_TEXTURE_2D);
        glDepthMask(GL_TRUE);
    }
    drawScrollBar(view);
}

void drawPoetryDisk(const PoetryDisk& disk)
{
    const float alpha = disk.getFade();
    // Handled before the font check and without alpha: the poem's view got the fade through its
    // step(). With no current poem nothing is drawn.
    if (disk.getState() == STATE_POEM) {
        if (Poem* poem = disk.getCurrentPoem())
            poem->getView().draw();
        return;
    }
    democore::Font* font = democore::getFontManager().getFont(screenFont);
    if (!font)
        return;
    switch (disk.getState()) {
    case STATE_TITLE:
        drawTitle(*font, alpha);
        break;
    case STATE_INDEX:
        drawIndex(*font, disk, alpha);
        break;
    case STATE_CREDITS:
        drawCredits(*font, alpha);
        break;
    default:
        break;
    }
}

}  // namespace poemdisk
