// On-screen debug lines. The list is emptied every frame; the capacity is
// kept, so a steady frame allocates nothing once the lines have been seen.

#include "core/DebugMessages.h"
#include "base/ProcessWide.h"

#include <algorithm>

#include <GL/glew.h>

#include "render/DemoSystem.h"
#include "render/Font.h"
#include "render/FontManager.h"

namespace democore {

DebugMessages& getDebugMessages()
{
    return processWide<DebugMessages>();
}

void DebugMessages::addMessage(const std::string& text)
{
    if (!text.empty() && std::find(messages.begin(), messages.end(), text) != messages.end())
        return;
    messages.push_back(text);
}

void DebugMessages::clear()
{
    messages.clear();
}

void DebugMessages::drawBacking(const Font& font)
{
    // A dark band keeps the white lines readable on the white background.
    float widest = 0.0f;
    for (const std::string& line : messages)
        widest = std::max(widest, font.getTextWidth(line));
    if (widest <= 0.0f)
        return;
    const float top = 20.0f - 2.0f;
    const float bottom = 20.0f + font.getHeight() * static_cast<float>(messages.size()) + 2.0f;
    getDemoSystem().setOrthoScreen();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glColor4f(0.0f, 0.0f, 0.0f, 0.6f);
    glBegin(GL_QUADS);
    glVertex2f(0.0f, top);
    glVertex2f(widest + 10.0f, top);
    glVertex2f(widest + 10.0f, bottom);
    glVertex2f(0.0f, bottom);
    glEnd();
}

void DebugMessages::draw()
{
    if (getDemoSystem().guiVisible() || messages.empty())
        return;
    Font* font = getFontManager().getFont("debugfont");
    if (!font)
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawBacking(*font);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // Screen pixels, origin top left; flags 10 = left | top.
    float y = 20.0f;
    for (const std::string& line : messages) {
        font->drawText(5.0f, y, line, 1.0f, 10, true);
        y += font->getHeight();
    }
    glDisable(GL_BLEND);
}

}  // namespace democore
