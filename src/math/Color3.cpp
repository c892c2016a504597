// Color3: the text form. The OpenGL senders live in the render library.

#include "math/Color3.h"

#include <sstream>

std::string Color3::toString() const
{
    std::ostringstream out;
    out << "[" << r << " " << g << " " << b << "]";
    return out.str();
}
