// The choice of the folder for what the user saves, and handing it to the
// spline store.

#include "core/SaveDirectory.h"

#include "base/AppFolders.h"
#include "base/Log.h"
#include "math/SplineManager.h"

#include <filesystem>

namespace democore {

namespace {

std::string& chosenDirectory()
{
    static std::string directory = "data/";
    return directory;
}

// An installed copy (<prefix>/share/vella) belongs to the system even when
// the user could write it (root).
bool isInstalledRoot(const std::string& dataRoot)
{
    const std::filesystem::path root = std::filesystem::path(dataRoot).lexically_normal();
    const std::filesystem::path folder = root.has_filename() ? root : root.parent_path();
    return folder.filename() == "vella" && folder.parent_path().filename() == "share";
}

}  // namespace

std::string chooseSaveDirectory(const std::string& dataRoot, bool dataWritable, const std::string& userDirectory)
{
    if ((dataWritable && !isInstalledRoot(dataRoot)) || userDirectory.empty())
        return "data/";
    return userDirectory + "/";
}

void useSaveDirectory(const std::string& dataRoot)
{
    chosenDirectory() = chooseSaveDirectory(dataRoot, isWritableFolder("data"), userDataFolder());
    demomath::getSplineManager().setSaveDirectory(chosenDirectory() + "splines/");
    logLine("saves go to " + chosenDirectory());
}

const std::string& saveDirectory()
{
    return chosenDirectory();
}

}  // namespace democore
