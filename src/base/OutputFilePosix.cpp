// The log's and saved files over open(), write() and fsync(), closed on exec
// so a child program never inherits them.

#include "base/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace democore {

bool OutputFile::create(const std::string& path)
{
    close();
    // The mode 0644, narrowed by the process's umask, applies only when the file is new; an
    // existing one keeps its permissions.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    handle_ = descriptor >= 0 ? descriptor : kClosed;
    if (!isOpen())
        failure_ = std::strerror(errno);
    return isOpen();
}

bool OutputFile::write(const char* data, std::size_t size)
{
    // write() may take only part of the bytes, so the loop advances by what was accepted: 100
    // bytes with 60 taken leaves 40 for the next turn. A signal before anything was written just
    // repeats the call. With size 0 the result only tells whether the file is open.
    while (isOpen() && size > 0) {
        const ssize_t written = ::write(static_cast<int>(handle_), data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            failure_ = std::strerror(errno);
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return isOpen();
}

bool OutputFile::flush()
{
    if (!isOpen())
        return false;
    if (::fsync(static_cast<int>(handle_)) == 0)
        return true;
    failure_ = std::strerror(errno);
    return false;
}

void OutputFile::close()
{
    if (isOpen())
        ::close(static_cast<int>(handle_));
    // Resetting the handle makes a second close, such as the destructor's, do nothing.
    handle_ = kClosed;
}

}  // namespace democore
