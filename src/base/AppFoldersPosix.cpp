// The application's folders on Linux: /proc/self/exe for the executable, the
// XDG base directories for the user's state and data.

#include "base/AppFolders.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "base/FileUtils.h"

namespace democore {

std::string executablePath()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.string();
}

std::string executableFolder()
{
    const std::string path = executablePath();
    return path.empty() ? path : std::filesystem::path(path).parent_path().string();
}

std::string firstLogFolder()
{
    return "";
}

std::string userStateFolder()
{
    return xdgAppDirectory("XDG_STATE_HOME", ".local/state");
}

std::string userDataFolder()
{
    return xdgAppDirectory("XDG_DATA_HOME", ".local/share");
}

bool isWritableFolder(const std::string& folder)
{
    return access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

}  // namespace democore
