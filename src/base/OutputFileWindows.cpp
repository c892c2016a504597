// The log's file over CreateFileW and WriteFile; others may read it while it
// is written (a viewer opening log.txt during the run), and a child program
// never inherits it.

#include "base/OutputFile.h"

#include <windows.h>

#include "base/WideText.h"

namespace democore {

bool OutputFile::create(const std::string& path)
{
    close();
    const HANDLE file = CreateFileW(widenUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    handle_ = file == INVALID_HANDLE_VALUE ? kClosed : reinterpret_cast<std::intptr_t>(file);
    return isOpen();
}

void OutputFile::write(const char* data, std::size_t size)
{
    while (isOpen() && size > 0) {
        const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(reinterpret_cast<HANDLE>(handle_), data, chunk, &written, nullptr) || written == 0)
            return;
        data += written;
        size -= written;
    }
}

void OutputFile::close()
{
    if (isOpen())
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = kClosed;
}

}  // namespace democore
