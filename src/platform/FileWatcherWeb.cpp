// The file watcher in a browser: the program's files are a copy in memory
// that nothing outside changes, so there is nothing to watch; start says so
// once in the log and the program goes on without reloading.

#include "platform/FileWatcher.h"

#include "base/Log.h"

namespace democore {

struct FileWatcher::State {};

FileWatcher::FileWatcher() = default;

FileWatcher::~FileWatcher() = default;

bool FileWatcher::watch(const std::string& root)
{
    logLine("file watch: not available in a browser, not watching " + root);
    return false;
}

void FileWatcher::stop()
{
    state_.reset();
}

void FileWatcher::poll(std::vector<std::string>&) {}

}  // namespace democore
