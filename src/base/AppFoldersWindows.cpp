// The application's folders on Windows: the executable's folder from the
// module file name, %APPDATA%\vella for the user's state and data, all read
// through the wide interfaces so that any letters in a folder name work.

#include "base/AppFolders.h"

#include <windows.h>

#include <string>

#include "base/WideText.h"

namespace democore {

namespace {

std::string roamingAppFolder()
{
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (appData == nullptr || *appData == L'\0')
        return "";
    return narrowToUtf8(appData) + "\\vella";
}

}  // namespace

std::string executablePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return "";
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return narrowToUtf8(path);
}

std::string executableFolder()
{
    const std::string path = executablePath();
    const std::string::size_type slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string firstLogFolder()
{
    return executableFolder();
}

std::string userStateFolder()
{
    return roamingAppFolder();
}

std::string userDataFolder()
{
    return roamingAppFolder();
}

bool isWritableFolder(const std::string& folder)
{
    // Windows has no "may I write here" query that honours every access
    // rule; creating a file that vanishes when closed answers it exactly.
    const std::wstring probe =
        widenUtf8(folder.empty() ? "." : folder) + L"\\.vella-write-probe-" + std::to_wstring(GetCurrentProcessId());
    const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

}  // namespace democore
