// UTF-8 and UTF-16 conversion through the Windows code page functions.

#include "base/WideText.h"

#include <windows.h>

namespace democore {

// Each conversion calls the system function twice: the first call has no output buffer and only
// returns the length, the second fills a string of exactly that length. The explicit input size
// keeps embedded nulls and adds no terminator to the result.
std::wstring widenUtf8(const std::string& text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string narrowToUtf8(const std::wstring& text)
{
    // The system call rejects a size of zero, so empty text returns here.
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

}  // namespace democore
