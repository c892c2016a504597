// On-screen debug lines. The list is emptied every frame; the capacity is
// kept, so a steady frame allocates nothing once the lines have been seen.

#include "core/DebugMessages.h"

#include <algorithm>

#include <GL/glew.h>

#include "render/DemoSystem.h"
#include "render/Font.h"
#include "render/FontManager.h"

namespace democore {

DebugMessages& getDebugMessages()
{
    static DebugMessages instance;
    return instance;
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

void DebugMessages::draw()
{
    if (getDemoSystem().guiVisible() || messages.empty())
        return;
    Font* font = getFontManager().getFont("debugfont");
    if (!font)
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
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
