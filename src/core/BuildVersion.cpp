// The version line. The build writes the version and the commit into
// BuildVersion.inc in its own directory at every build.

#include "core/BuildVersion.h"

#include "BuildVersion.inc"

namespace democore {

std::string versionLine()
{
    std::string line = std::string("vella ") + kProjectVersion;
    if (*kSourceCommit != '\0')
        line += std::string(" (commit ") + kSourceCommit + ")";
    return line;
}

}  // namespace democore
