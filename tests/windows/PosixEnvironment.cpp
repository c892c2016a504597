// setenv and unsetenv over the C library's _putenv_s, whose changes getenv
// sees at once.

#include "PosixEnvironment.h"

#include <cstdlib>

extern "C" int setenv(const char* name, const char* value, int overwrite)
{
    if (!overwrite && std::getenv(name) != nullptr)
        return 0;
    return _putenv_s(name, value) == 0 ? 0 : -1;
}

extern "C" int unsetenv(const char* name)
{
    // An empty value removes the variable.
    return _putenv_s(name, "") == 0 ? 0 : -1;
}
