// What both systems' forms of the file watcher share: the check of the
// root before the system's watch is set up.

#include "platform/FileWatcher.h"

#include <filesystem>
#include <system_error>

#include "base/Log.h"

namespace democore {

bool FileWatcher::start(const std::string& root)
{
    stop();
    std::error_code error;
    if (!std::filesystem::is_directory(std::filesystem::u8path(root), error)) {
        logLine("file watch: " + root + " is not a directory, not watching");
        return false;
    }
    return watch(root);
}

bool FileWatcher::isActive() const
{
    return state_ != nullptr;
}

}  // namespace democore
