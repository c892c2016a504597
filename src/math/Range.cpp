// Range: the text form (the rest is inline).

#include "math/Range.h"

#include <sstream>

std::string Range::toString() const
{
    std::ostringstream out;
    out << "[" << min << " " << max << "]";
    return out.str();
}
