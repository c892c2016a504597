// Colours, GUI font and text metrics of the developer GUI.

#include "gui/GUIStyle.h"

#include "render/Font.h"

namespace demogui {

namespace {

// Holds the colours and the font pointer that all widgets share; the font is not owned here. Sizes
// are computed at each call, so a new font affects only later measurements.
GUIColors colors;
democore::Font* guiFont = nullptr;

constexpr float kFallbackCharWidth = 6.0f;
constexpr float kFallbackLineHeight = 11.0f;

}  // namespace

GUIColors& getGUIColors()
{
    return colors;
}

void resetGUIColors()
{
    colors = GUIColors{};
}

void resetWindowColors()
{
    // Only these two colours are restored; changes to the others stay.
    const GUIColors start;
    colors.window = start.window;
    colors.windowHover = start.windowHover;
}

void setGUIFont(democore::Font* font)
{
    guiFont = font;
}

democore::Font* getGUIFont()
{
    return guiFont;
}

float textWidth(const std::string& text)
{
    if (!guiFont)
        return kFallbackCharWidth * static_cast<float>(text.size());
    return guiFont->getTextWidth(text);
}

float lineHeight()
{
    if (!guiFont)
        return kFallbackLineHeight;
    return guiFont->getHeight();
}

int rows(int n)
{
    // Truncates the product, not each row: line height 11.5 gives rows(2) = 31, not 30.
    return static_cast<int>(static_cast<float>(n) * (lineHeight() + 4.0f));
}

}  // namespace demogui
