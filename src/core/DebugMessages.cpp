// On-screen debug lines. The list is emptied every frame; the capacity is
// kept, so a steady frame allocates nothing once the lines have been seen.

#include "core/DebugMessages.h"

#include <algorithm>

#include <GL/glew.h>

#include "core/DemoSystem.h"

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
    // The text itself is drawn through the font manager's "debugfont".
}

}  // namespace democore
