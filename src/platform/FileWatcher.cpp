// Directory-tree watcher over inotify: one watch per directory, events read
// from a non-blocking descriptor into a fixed buffer, so a frame with no
// change costs one failed read.

#include "platform/FileWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/Log.h"

namespace democore {

namespace {

// A file is finished when its writer closes it or when it is renamed into
// place; directories appearing later are watched as they come.
constexpr std::uint32_t kWatchMask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE_SELF | IN_ONLYDIR;

std::string joinPath(const std::string& directory, const char* name)
{
    return directory.empty() ? std::string(name) : directory + "/" + name;
}

}  // namespace

FileWatcher::~FileWatcher()
{
    stop();
}

bool FileWatcher::start(const std::string& root)
{
    stop();
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) {
        logLine("file watch: " + root + " is not a directory, not watching");
        return false;
    }
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        logLine(std::string("file watch: inotify unavailable (") + std::strerror(errno) + "), not watching");
        return false;
    }
    root_ = root;
    watchTree("");
    return true;
}

void FileWatcher::stop()
{
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    directories_.clear();
}

void FileWatcher::watchTree(const std::string& directory)
{
    watchDirectory(directory);
    std::error_code error;
    const std::filesystem::path full = directory.empty() ? root_ : root_ + "/" + directory;
    for (const auto& entry : std::filesystem::directory_iterator(full, error)) {
        std::error_code typeError;
        if (entry.is_directory(typeError))
            watchTree(joinPath(directory, entry.path().filename().c_str()));
    }
}

void FileWatcher::watchDirectory(const std::string& directory)
{
    const std::string full = directory.empty() ? root_ : root_ + "/" + directory;
    // IN_MASK_ADD is not used: a directory seen twice keeps one watch.
    const int watch = inotify_add_watch(fd_, full.c_str(), kWatchMask);
    if (watch < 0) {
        logLine("file watch: cannot watch " + full + " (" + std::strerror(errno) + ")");
        return;
    }
    directories_[watch] = directory;
}

void FileWatcher::poll(std::vector<std::string>& changed)
{
    if (fd_ < 0)
        return;
    for (;;) {
        const ssize_t length = read(fd_, buffer_, sizeof buffer_);
        if (length <= 0)
            return;  // EAGAIN: nothing more queued
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer_ + offset);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                logLine("file watch: too many changes at once, some were missed");
                continue;
            }
            auto directory = directories_.find(event->wd);
            if (directory == directories_.end())
                continue;
            if (event->mask & (IN_IGNORED | IN_DELETE_SELF)) {
                directories_.erase(directory);
                continue;
            }
            if (event->len == 0)
                continue;
            const std::string path = joinPath(directory->second, event->name);
            if (event->mask & IN_ISDIR) {
                if (event->mask & (IN_CREATE | IN_MOVED_TO))
                    watchTree(path);
                continue;
            }
            if (event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO))
                changed.push_back(path);
        }
    }
}

}  // namespace democore
