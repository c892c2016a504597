#pragma once
// A file written from its start with unbuffered writes, for the log and for
// saved files: what write() was given is with the system when it returns, so
// a crash of the program after it loses nothing; flush() puts it on the disk.
// The system's form lives in OutputFilePosix.cpp and OutputFileWindows.cpp.

#include <cstddef>
#include <cstdint>
#include <string>

namespace democore {

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile() { close(); }

    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the file or empties an existing one (UTF-8 path); closes the
    // file this object had open first. False when it cannot be opened.
    bool create(const std::string& path);

    // Writes all of the bytes; false when they are not all written (a full
    // disk loses them, nothing else).
    bool write(const char* data, std::size_t size);
    // Waits until what was written is on the disk; false when it fails.
    bool flush();
    // Why the last create, write or flush failed (the system's message).
    const std::string& failure() const { return failure_; }

    void close();
    bool isOpen() const { return handle_ != kClosed; }

private:
    static constexpr std::intptr_t kClosed = -1;
    // A file descriptor or a Windows file handle.
    std::intptr_t handle_ = kClosed;
    std::string failure_;
};

}  // namespace democore
