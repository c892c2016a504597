// Color4: the text form. The OpenGL sender lives in the render library.

#include "math/Color4.h"

#include <sstream>

std::string Color4::toString() const
{
    std::ostringstream out;
    out << "[" << r << " " << g << " " << b << " " << a << "]";
    return out.str();
}
