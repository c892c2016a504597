// The rectangle every GUI piece is made of.

#include "gui/GUIComponent.h"

namespace demogui {

// Holds the rectangle that widgets draw from and contains() tests; the setters store values
// unchecked.
void GUIComponent::setPosition(int px, int py)
{
    x = px;
    y = py;
}

void GUIComponent::setSize(int w, int h)
{
    width = w;
    height = h;
}

void GUIComponent::setWidth(int w)
{
    width = w;
}

void GUIComponent::setHeight(int h)
{
    height = h;
}

void GUIComponent::setBounds(int px, int py, int w, int h)
{
    x = px;
    y = py;
    width = w;
    height = h;
}

bool GUIComponent::contains(int px, int py) const
{
    // Right and bottom edges are excluded: x 10 with width 5 covers 10 to 14.
    return x <= px && px < x + width && y <= py && py < y + height;
}

}  // namespace demogui
