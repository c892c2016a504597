#pragma once
// Look and measures shared by every GUI window and widget: the colours, the
// GUI font and the text metrics derived from it (row unit, text width).
// Pure: measuring text needs no GL context, so layout is testable headless.

#include <string>

namespace democore {
class Font;
}

namespace demogui {

struct GUIColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

struct GUIColors {
    GUIColor face{1.0f, 1.0f, 1.0f, 1.0f};
    GUIColor faceHover{0.9f, 0.9f, 1.0f, 1.0f};
    GUIColor faceDisabled{0.9f, 0.9f, 0.9f, 0.9f};
    GUIColor text{0.0f, 0.0f, 0.0f, 1.0f};
    GUIColor textDisabled{0.0f, 0.0f, 0.0f, 0.4f};
    GUIColor window{1.0f, 1.0f, 1.0f, 0.9f};
    GUIColor windowHover{1.0f, 1.0f, 1.0f, 0.9f};
    GUIColor windowOutline{0.0f, 0.0f, 0.0f, 1.0f};
    GUIColor guide{0.0f, 0.0f, 0.0f, 0.5f};
    GUIColor guideLight{0.0f, 0.0f, 0.0f, 0.25f};
    GUIColor marker{1.0f, 0.0f, 0.0f, 1.0f};
};

// Text alignment flags the GUI uses (bits of the font's TextAlign).
constexpr int kTextPlain = 10;         // left, top
constexpr int kTextCentered = 96;      // centred both ways
constexpr int kTextCenteredY = 66;     // centred vertically
constexpr int kTextCenteredXTop = 40;  // centred horizontally, top
constexpr int kTextCenteredXBottom = 48;

GUIColors& getGUIColors();
// All colours back to their start values.
void resetGUIColors();
// The two window colours back to their start values (every drawing pass).
void resetWindowColors();

// The font all GUI text is measured and drawn with; null falls back to a
// fixed 6 x 11 pixel cell so the layout still works without the font.
void setGUIFont(democore::Font* font);
democore::Font* getGUIFont();

float textWidth(const std::string& text);
float lineHeight();
// n row units: n x (line height + 4), truncated to whole pixels.
int rows(int n);

}  // namespace demogui
