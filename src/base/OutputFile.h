#pragma once
// A file written from its start with unbuffered writes, for the log: what
// write() was given is with the system when it returns, so a crash after it
// loses nothing. The system's form lives in OutputFilePosix.cpp and
// OutputFileWindows.cpp.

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

    // Writes all of the bytes; a full disk loses them, nothing else.
    void write(const char* data, std::size_t size);

    void close();
    bool isOpen() const { return handle_ != kClosed; }

private:
    static constexpr std::intptr_t kClosed = -1;
    // A file descriptor or a Windows file handle.
    std::intptr_t handle_ = kClosed;
};

}  // namespace democore
