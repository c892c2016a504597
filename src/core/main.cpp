// Entry point.

#include "core/Log.h"

int main()
{
    democore::logLine("vella");
    return 0;
}
