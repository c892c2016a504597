// Directory-tree watcher over ReadDirectoryChangesW: one watch per directory
// (as the inotify form), each with one overlapped read kept pending; a poll
// collects only the reads that completed, so a frame with no change costs a
// status check per directory. Per-directory watches, not one recursive watch,
// because Wine's recursive watch misses changes in subdirectories.

#include "platform/FileWatcher.h"

#include <windows.h>

#include <filesystem>
#include <list>
#include <vector>

#include "base/Log.h"
#include "base/WideText.h"

namespace democore {

namespace {

constexpr DWORD kChangeFilter =
    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE;

std::string joinPath(const std::string& directory, const std::string& name)
{
    return directory.empty() ? name : directory + "/" + name;
}

// One directory's handle and its pending read.
struct DirectoryWatch {
    DirectoryWatch() = default;
    DirectoryWatch(const DirectoryWatch&) = delete;
    DirectoryWatch& operator=(const DirectoryWatch&) = delete;
    ~DirectoryWatch()
    {
        if (handle != INVALID_HANDLE_VALUE) {
            CancelIoEx(handle, &overlapped);
            DWORD ignored = 0;
            GetOverlappedResult(handle, &overlapped, &ignored, TRUE);
            CloseHandle(handle);
        }
        if (overlapped.hEvent != nullptr)
            CloseHandle(overlapped.hEvent);
    }

    bool open(const std::wstring& fullPath)
    {
        handle =
            CreateFileW(fullPath.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
        overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        return handle != INVALID_HANDLE_VALUE && overlapped.hEvent != nullptr && requestChanges();
    }

    // Queues the next read of changes; false when the system refuses it.
    bool requestChanges()
    {
        ResetEvent(overlapped.hEvent);
        return ReadDirectoryChangesW(handle, buffer, sizeof buffer, FALSE, kChangeFilter, nullptr, &overlapped,
                                     nullptr) != 0;
    }

    HANDLE handle = INVALID_HANDLE_VALUE;
    std::string directory;  // relative to the root, "" for the root
    OVERLAPPED overlapped{};
    // The system fills it with records aligned to four bytes.
    alignas(8) BYTE buffer[16 * 1024];
};

}  // namespace

struct FileWatcher::State {
    bool watchTree(const std::string& directory);
    bool watchDirectory(const std::string& directory);
    std::wstring fullPath(const std::string& relative) const
    {
        return relative.empty() ? root : root + L"\\" + widenUtf8(relative);
    }
    // Collects one completed read; false when the directory's watch ended.
    bool collect(DirectoryWatch& watch, std::vector<std::string>& changed);
    void handleEvent(const std::string& path, DWORD action, std::vector<std::string>& changed);

    std::wstring root;
    // A list, so a watch keeps its address while its read is pending.
    std::list<DirectoryWatch> watches;
};

FileWatcher::FileWatcher() = default;

FileWatcher::~FileWatcher() = default;

bool FileWatcher::watch(const std::string& root)
{
    auto state = std::make_unique<State>();
    state->root = widenUtf8(root);
    if (!state->watchTree("")) {
        logLine("file watch: cannot watch " + root + " (error " + std::to_string(GetLastError()) + "), not watching");
        return false;
    }
    state_ = std::move(state);
    return true;
}

void FileWatcher::stop()
{
    state_.reset();
}

bool FileWatcher::State::watchTree(const std::string& directory)
{
    if (!watchDirectory(directory))
        return false;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(fullPath(directory)), error)) {
        std::error_code typeError;
        if (entry.is_directory(typeError))
            watchTree(joinPath(directory, narrowToUtf8(entry.path().filename().wstring())));
    }
    return true;
}

bool FileWatcher::State::watchDirectory(const std::string& directory)
{
    watches.emplace_back();
    DirectoryWatch& watch = watches.back();
    watch.directory = directory;
    if (watch.open(fullPath(directory)))
        return true;
    if (!directory.empty())
        logLine("file watch: cannot watch " + narrowToUtf8(fullPath(directory)) + " (error " +
                std::to_string(GetLastError()) + ")");
    watches.pop_back();
    return false;
}

// A file written or named into place is reported, also when it is gone
// again by now (a temporary file renamed over the real one); a new
// directory gets its watches instead.
void FileWatcher::State::handleEvent(const std::string& path, DWORD action, std::vector<std::string>& changed)
{
    if (action != FILE_ACTION_ADDED && action != FILE_ACTION_MODIFIED && action != FILE_ACTION_RENAMED_NEW_NAME)
        return;
    const DWORD attributes = GetFileAttributesW(fullPath(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        if (action != FILE_ACTION_MODIFIED)
            watchTree(path);
        return;
    }
    // A new file is named once as added and again as written.
    if (changed.empty() || changed.back() != path)
        changed.push_back(path);
}

bool FileWatcher::State::collect(DirectoryWatch& watch, std::vector<std::string>& changed)
{
    for (;;) {
        DWORD length = 0;
        if (!GetOverlappedResult(watch.handle, &watch.overlapped, &length, FALSE))
            return GetLastError() == ERROR_IO_INCOMPLETE;
        // An empty result means the system's own buffer overflowed.
        if (length == 0)
            logLine("file watch: too many changes at once, some were missed");
        // Copied out first: the next read reuses the buffer, and a new
        // directory's watch may be added while the records are handled.
        const std::vector<BYTE> records(watch.buffer, watch.buffer + length);
        const std::string directory = watch.directory;
        if (!watch.requestChanges())
            return false;
        for (DWORD offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(records.data() + offset);
            const std::wstring name(event->FileName, event->FileNameLength / sizeof(wchar_t));
            handleEvent(joinPath(directory, narrowToUtf8(name)), event->Action, changed);
            if (event->NextEntryOffset == 0)
                break;
            offset += event->NextEntryOffset;
        }
    }
}

void FileWatcher::poll(std::vector<std::string>& changed)
{
    if (!state_)
        return;
    State& state = *state_;
    for (auto watch = state.watches.begin(); watch != state.watches.end();) {
        if (state.collect(*watch, changed)) {
            ++watch;
            continue;
        }
        if (watch->directory.empty()) {
            logLine("file watch: the watch of " + narrowToUtf8(state.root) + " failed, not watching");
            state_.reset();
            return;
        }
        // A removed directory ends its own watch.
        watch = state.watches.erase(watch);
    }
}

}  // namespace democore
