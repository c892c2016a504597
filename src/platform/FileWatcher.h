#pragma once
// Watches a directory tree with inotify (Linux's file-change interface) and
// hands out, without ever blocking, the files that were written and closed
// or renamed into place since the last look. Directories created later are
// watched too.

#include <map>
#include <string>
#include <vector>

namespace democore {

class FileWatcher {
public:
    FileWatcher() = default;
    ~FileWatcher();

    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // Watches root and every directory below it. False (logged) when inotify
    // cannot be used or root is not a directory.
    bool start(const std::string& root);
    void stop();
    bool isActive() const { return fd_ >= 0; }

    // Appends the paths, relative to root ("shaders/plain.fs"), of the files
    // finished since the previous call, one entry per event. Reads only what
    // is already queued.
    void poll(std::vector<std::string>& changed);

private:
    void watchTree(const std::string& directory);
    void watchDirectory(const std::string& directory);

    int fd_ = -1;
    std::string root_;
    // Watch descriptor to its directory, relative to root ("" for root).
    std::map<int, std::string> directories_;
    // Events are read into this buffer; inotify never splits an event.
    alignas(8) char buffer_[8192];
};

}  // namespace democore
