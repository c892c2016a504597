// Directory-tree watcher over inotify: one watch per directory, events read
// from a non-blocking descriptor into a fixed buffer, so a frame with no
// change costs one failed read.

#include "platform/FileWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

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

struct FileWatcher::State {
    ~State()
    {
        if (fd >= 0)
            close(fd);
    }
    void watchTree(const std::string& directory);
    void watchDirectory(const std::string& directory);

    int fd = -1;
    std::string root;
    // Watch descriptor to its directory, relative to root ("" for root).
    std::map<int, std::string> directories;
    // Events are read into this buffer; inotify never splits an event.
    alignas(8) char buffer[8192];
};

FileWatcher::FileWatcher() = default;

FileWatcher::~FileWatcher() = default;

bool FileWatcher::watch(const std::string& root)
{
    auto state = std::make_unique<State>();
    state->fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (state->fd < 0) {
        logLine(std::string("file watch: inotify unavailable (") + std::strerror(errno) + "), not watching");
        return false;
    }
    state->root = root;
    state->watchTree("");
    state_ = std::move(state);
    return true;
}

void FileWatcher::stop()
{
    state_.reset();
}

void FileWatcher::State::watchTree(const std::string& directory)
{
    watchDirectory(directory);
    std::error_code error;
    const std::filesystem::path full = directory.empty() ? root : root + "/" + directory;
    for (const auto& entry : std::filesystem::directory_iterator(full, error)) {
        std::error_code typeError;
        if (entry.is_directory(typeError))
            watchTree(joinPath(directory, entry.path().filename().c_str()));
    }
}

void FileWatcher::State::watchDirectory(const std::string& directory)
{
    const std::string full = directory.empty() ? root : root + "/" + directory;
    // IN_MASK_ADD is not used: a directory seen twice keeps one watch.
    const int watch = inotify_add_watch(fd, full.c_str(), kWatchMask);
    if (watch < 0) {
        logLine("file watch: cannot watch " + full + " (" + std::strerror(errno) + ")");
        return;
    }
    directories[watch] = directory;
}

void FileWatcher::poll(std::vector<std::string>& changed)
{
    if (!state_)
        return;
    State& state = *state_;
    for (;;) {
        const ssize_t length = read(state.fd, state.buffer, sizeof state.buffer);
        if (length <= 0)
            return;  // EAGAIN: nothing more queued
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(state.buffer + offset);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                logLine("file watch: too many changes at once, some were missed");
                continue;
            }
            auto directory = state.directories.find(event->wd);
            if (directory == state.directories.end())
                continue;
            if (event->mask & (IN_IGNORED | IN_DELETE_SELF)) {
                state.directories.erase(directory);
                continue;
            }
            if (event->len == 0)
                continue;
            const std::string path = joinPath(directory->second, event->name);
            if (event->mask & IN_ISDIR) {
                if (event->mask & (IN_CREATE | IN_MOVED_TO))
                    state.watchTree(path);
                continue;
            }
            if (event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO))
                changed.push_back(path);
        }
    }
}

}  // namespace democore
