// The log's file over open() and write(), closed on exec so a child program
// never inherits it.

#include "base/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace democore {

bool OutputFile::create(const std::string& path)
{
    close();
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    handle_ = descriptor >= 0 ? descriptor : kClosed;
    return isOpen();
}

void OutputFile::write(const char* data, std::size_t size)
{
    while (isOpen() && size > 0) {
        const ssize_t written = ::write(static_cast<int>(handle_), data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void OutputFile::close()
{
    if (isOpen())
        ::close(static_cast<int>(handle_));
    handle_ = kClosed;
}

}  // namespace democore
