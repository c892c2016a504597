#pragma once
// Watches a directory tree and hands out, without ever blocking, the files
// that were written or renamed into place since the last look. Directories
// created later are watched too. The system's form lives in
// FileWatcherPosix.cpp (inotify: a file counts once its writer closes it)
// and FileWatcherWindows.cpp (ReadDirectoryChangesW: a file counts at each
// write, so one save may be named several times); FileWatcherWeb.cpp has
// nothing to watch.

#include <memory>
#include <string>
#include <vector>

namespace democore {

class FileWatcher {
public:
    FileWatcher();
    ~FileWatcher();

    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // Watches root and every directory below it. False (logged) when the
    // system's watch cannot be used or root is not a directory.
    bool start(const std::string& root);
    void stop();
    bool isActive() const;

    // Appends the paths, relative to root ("shaders/plain.fs"), of the files
    // finished since the previous call, one entry per event. Reads only what
    // is already queued.
    void poll(std::vector<std::string>& changed);

private:
    // The system's part of start, for an existing root: sets up the watch
    // (false, logged, when the system's watch cannot be used).
    bool watch(const std::string& root);

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace democore
