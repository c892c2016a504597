#pragma once
// On-screen debug lines: rebuilt every frame by whoever wants to show a value,
// drawn over the picture at the end of the frame, hidden while the developer
// GUI is visible.

#include <string>
#include <vector>

namespace democore {

class Font;

class DebugMessages {
public:
    // Appends the text unless an equal line is already listed; empty lines
    // (spacers) are always appended.
    void addMessage(const std::string& text);

    // Drops every line; the main loop calls it once per frame before updating.
    void clear();

    // Draws the lines top-down from (5, 20) in screen pixels with the font
    // "debugfont"; nothing while the GUI is visible. Needs a GL context.
    void draw();

    const std::vector<std::string>& getMessages() const { return messages; }

private:
    void drawBacking(const Font& font);

    std::vector<std::string> messages;
};

// The process-wide list, created on first use.
DebugMessages& getDebugMessages();

}  // namespace democore
