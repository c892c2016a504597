// Directory-tree watcher over ReadDirectoryChangesW: one overlapped read of
// the whole tree is kept pending; a poll collects it only when it completed,
// so a frame with no change costs one status check.

#include "platform/FileWatcher.h"

#include <windows.h>

#include <filesystem>

#include "base/Log.h"
#include "base/WideText.h"

namespace democore {

namespace {

constexpr DWORD kChangeFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE;

}  // namespace

struct FileWatcher::State {
    ~State()
    {
        if (directory != INVALID_HANDLE_VALUE) {
            CancelIoEx(directory, &overlapped);
            DWORD ignored = 0;
            GetOverlappedResult(directory, &overlapped, &ignored, TRUE);
            CloseHandle(directory);
        }
        if (overlapped.hEvent != nullptr)
            CloseHandle(overlapped.hEvent);
    }

    // Queues the next read of changes; false when the system refuses it.
    bool requestChanges()
    {
        ResetEvent(overlapped.hEvent);
        return ReadDirectoryChangesW(directory, buffer, sizeof buffer, TRUE, kChangeFilter, nullptr, &overlapped,
                                     nullptr) != 0;
    }

    // A file, not a folder, written or named into place.
    bool isFileEvent(const FILE_NOTIFY_INFORMATION& event, const std::wstring& name) const
    {
        if (event.Action != FILE_ACTION_ADDED && event.Action != FILE_ACTION_MODIFIED &&
            event.Action != FILE_ACTION_RENAMED_NEW_NAME)
            return false;
        const DWORD attributes = GetFileAttributesW((root + L"\\" + name).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    }

    void collect(DWORD length, std::vector<std::string>& changed) const
    {
        for (DWORD offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(buffer + offset);
            const std::wstring name(event->FileName, event->FileNameLength / sizeof(wchar_t));
            if (isFileEvent(*event, name)) {
                std::string path = narrowToUtf8(name);
                for (char& c : path) {
                    if (c == '\\')
                        c = '/';
                }
                changed.push_back(path);
            }
            if (event->NextEntryOffset == 0)
                break;
            offset += event->NextEntryOffset;
        }
    }

    HANDLE directory = INVALID_HANDLE_VALUE;
    std::wstring root;
    OVERLAPPED overlapped{};
    // The system fills it with records aligned to four bytes.
    alignas(8) BYTE buffer[64 * 1024];
};

FileWatcher::FileWatcher() = default;

FileWatcher::~FileWatcher() = default;

bool FileWatcher::isActive() const
{
    return state_ != nullptr;
}

bool FileWatcher::start(const std::string& root)
{
    stop();
    std::error_code error;
    if (!std::filesystem::is_directory(std::filesystem::u8path(root), error)) {
        logLine("file watch: " + root + " is not a directory, not watching");
        return false;
    }
    auto state = std::make_unique<State>();
    state->root = widenUtf8(root);
    state->directory =
        CreateFileW(state->root.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
    state->overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (state->directory == INVALID_HANDLE_VALUE || state->overlapped.hEvent == nullptr || !state->requestChanges()) {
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

void FileWatcher::poll(std::vector<std::string>& changed)
{
    if (!state_)
        return;
    State& state = *state_;
    for (;;) {
        DWORD length = 0;
        if (!GetOverlappedResult(state.directory, &state.overlapped, &length, FALSE)) {
            if (GetLastError() != ERROR_IO_INCOMPLETE) {
                logLine("file watch: the watch of " + narrowToUtf8(state.root) + " failed, not watching");
                state_.reset();
            }
            return;
        }
        // An empty result means the system's own buffer overflowed.
        if (length == 0)
            logLine("file watch: too many changes at once, some were missed");
        state.collect(length, changed);
        if (!state.requestChanges()) {
            logLine("file watch: the watch of " + narrowToUtf8(state.root) + " failed, not watching");
            state_.reset();
            return;
        }
    }
}

}  // namespace democore
