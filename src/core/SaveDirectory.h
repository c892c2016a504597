#pragma once
// Where developer mode saves (F5's script_saved.txt, spline files): the data
// directory when it is the user's own copy, else the user's data directory,
// so editing an installed copy never needs root and never touches /usr.

#include <string>

namespace democore {

// "data/" (relative to the data root, the current directory) when that
// folder is writable and the root is not an installed share/vella; else
// userDirectory + "/". Pure: the caller says whether data/ is writable.
std::string chooseSaveDirectory(const std::string& dataRoot, bool dataWritable, const std::string& userDirectory);

// Decides once, after entering the data root: saves go to the chosen folder,
// and the spline store writes there and reads from there first.
void useSaveDirectory(const std::string& dataRoot);

// The chosen folder with a trailing '/' ("data/" until decided).
const std::string& saveDirectory();

}  // namespace democore
