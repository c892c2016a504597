#pragma once
// Writes the parameter namespaces and the texture settings back as script
// text that the script loader reads again (the developer's save key).

#include <string>
#include <vector>

namespace democore {

// The script lines: every namespace in name order (its tables in the order
// float, int, vector3, color3, color4, string, bool, blendmode, range, each in
// name order), then one texture block per texture parameter entry.
std::vector<std::string> buildScriptLines();

// Writes buildScriptLines() to the file (replaced atomically, see
// writeFileBytes). True when the file was written; otherwise the old file is
// untouched and `reason`, when given, says why.
bool saveScript(const std::string& path, std::string* reason = nullptr);

}  // namespace democore
