// A child program for the Windows child-process test: writes its arguments
// after the first (one per line, UTF-8) and then everything it reads from
// standard input into the file the first argument names, and exits with the
// status given as "--exit N", or stops reading at once with "--no-read".

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::string utf8(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    FILE* out = _wfopen(argv[1], L"wb");
    if (out == nullptr)
        return 3;
    int status = 0;
    bool read = true;
    for (int i = 2; i < argc; ++i) {
        if (std::wcscmp(argv[i], L"--exit") == 0 && i + 1 < argc)
            status = _wtoi(argv[i + 1]);
        if (std::wcscmp(argv[i], L"--no-read") == 0)
            read = false;
        const std::string line = utf8(argv[i]) + "\n";
        std::fwrite(line.data(), 1, line.size(), out);
    }
    if (read) {
        char buffer[4096];
        DWORD got = 0;
        const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
        while (ReadFile(input, buffer, sizeof buffer, &got, nullptr) && got > 0)
            std::fwrite(buffer, 1, got, out);
    }
    std::fclose(out);
    return status;
}
