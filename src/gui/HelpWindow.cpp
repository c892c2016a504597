// Help panel: the developer keys.

#include "gui/HelpWindow.h"

#include "gui/GUIDrawing.h"

namespace demogui {

// Supplies a fixed list of key descriptions and paints it in a panel that fits it. The list is a
// function-local static, built on the first call and shared by every caller, so the returned
// reference stays valid. Both the sizing and the drawing walk this list, so a row added here also
// enlarges the panel.
const std::vector<std::string>& HelpWindow::lines()
{
    // F3 reloads the shaders and the script without initialising the scenes again.
    static const std::vector<std::string> text = {"F1 - reload script",
                                                  "F2 - reinit everything",
                                                  "F3 - reload resources",
                                                  "",
                                                  "J - go to jump time",
                                                  "S - toggle sound",
                                                  "",
                                                  "Tab - toggle GUI",
                                                  "arrow keys - control time",
                                                  "ctrl + number - switch view",
                                                  "F6 F7 F8 - loop start, end, off"};
    return text;
}

void HelpWindow::fitToLines()
{
    // The row pitch must match the step in draw(). With a line height of 12, eleven rows give 11 *
    // 13 + 6 = 149.
    setSize(170, static_cast<int>(static_cast<float>(lines().size()) * (lineHeight() + 1.0f)) + 6);
}

void HelpWindow::draw()
{
    fitToLines();
    drawFrame();
    float lineY = static_cast<float>(y + 2);
    for (const std::string& line : lines()) {
        drawText(static_cast<float>(x + 4), lineY, line, kTextPlain);
        lineY += lineHeight() + 1.0f;
    }
    drawWidgets();
}

}  // namespace demogui
