#pragma once
// OpenGL drawing helpers of the developer GUI, in window pixels (origin top
// left, y down) inside begin2D()/end2D(). Text uses the GUI font. This header
// is free of GL; only GUIDrawing.cpp talks to OpenGL.

#include <string>

#include "gui/GUIStyle.h"

namespace demogui {

// Projection over the screen with y down, identity model-view, depth writes,
// depth test, texturing and line smoothing off, alpha blending on.
void begin2D(int screenWidth, int screenHeight);
// Back to the viewport's perspective, depth writes on.
void end2D();

void setColor(const GUIColor& color);
void setGUILineWidth(float width);

// Text in black, or in a colour, with font alignment flags (10, 96, 66, ...).
void drawText(float x, float y, const std::string& text, int flags);
void drawText(float x, float y, const std::string& text, const GUIColor& color, int flags);

// Rectangles by corner and size, in the current colour. The outline is
// skipped when it lies wholly outside the screen.
void drawRect(float x, float y, float width, float height);
void fillRect(float x, float y, float width, float height);
void drawLine(float x1, float y1, float x2, float y2);
void drawLine(float x1, float y1, float x2, float y2, const GUIColor& from, const GUIColor& to);
void drawCircle(float cx, float cy, float radius);
void fillCircle(float cx, float cy, float radius);

// A texture (GL name) drawn over a rectangle, untinted.
void drawImage(unsigned int texture, float x, float y, float width, float height);

// Text drawn from this texture (GL name) with the GUI font's glyphs instead
// of the font's own page in the texture manager; 0 goes back to the page.
// For a window whose context the texture manager does not know.
void setGUITextTexture(unsigned int texture);
// Uploads an RGBA picture as a texture with linear filtering; 0 on failure.
unsigned int uploadGUITexture(int width, int height, const unsigned char* rgba);
void deleteGUITexture(unsigned int texture);

}  // namespace demogui
