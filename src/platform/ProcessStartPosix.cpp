// The entry point's start on Linux: the arguments are already UTF-8 and the
// standard streams are the shell's.

#include "platform/ProcessStart.h"

namespace democore {

std::vector<std::string> commandLineArguments(int argc, char** argv)
{
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

void useParentConsole() {}

}  // namespace democore
