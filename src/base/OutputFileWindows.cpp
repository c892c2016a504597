// The log's and saved files over CreateFileW, WriteFile and
// FlushFileBuffers; others may read one while it is written (a viewer opening
// log.txt during the run), and a child program never inherits it.

#include "base/OutputFile.h"

#include <windows.h>

#include "base/WideText.h"

namespace democore {

namespace {

// The system's message for the calling thread's last error.
std::string lastErrorText()
{
    const DWORD code = GetLastError();
    char text[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        text, sizeof text, nullptr);
    std::string message(text, length);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message.empty() ? "error " + std::to_string(code) : message;
}

}  // namespace

bool OutputFile::create(const std::string& path)
{
    close();
    const HANDLE file = CreateFileW(widenUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    handle_ = file == INVALID_HANDLE_VALUE ? kClosed : reinterpret_cast<std::intptr_t>(file);
    if (!isOpen())
        failure_ = lastErrorText();
    return isOpen();
}

bool OutputFile::write(const char* data, std::size_t size)
{
    while (isOpen() && size > 0) {
        const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(reinterpret_cast<HANDLE>(handle_), data, chunk, &written, nullptr) || written == 0) {
            failure_ = lastErrorText();
            return false;
        }
        data += written;
        size -= written;
    }
    return isOpen();
}

bool OutputFile::flush()
{
    if (!isOpen())
        return false;
    if (FlushFileBuffers(reinterpret_cast<HANDLE>(handle_)))
        return true;
    failure_ = lastErrorText();
    return false;
}

void OutputFile::close()
{
    if (isOpen())
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = kClosed;
}

}  // namespace democore
