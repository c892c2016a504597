#pragma once
// What --version prints: the project's version and the source commit.

#include <string>

namespace democore {

// "vella 1.0.0 (commit 0123456789ab)", or without the commit when the
// build did not know it.
std::string versionLine();

}  // namespace democore
