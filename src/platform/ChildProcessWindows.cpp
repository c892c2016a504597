// Child process with a pipe to its standard input (and one from its standard
// output and error when asked), started by CreateProcessW
// from a command line quoted so that the child's parser gives back exactly
// the argument vector; in a process group of its own, without a console
// window of its own. A child that stopped reading shows as a failed write
// with EPIPE, as on POSIX systems.

#include "platform/ChildProcess.h"

#include <windows.h>

#include <cerrno>

#include "base/WideText.h"

namespace democore {

namespace {

bool isFile(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The name as given, else with ".exe" added when it has no extension.
std::wstring executableNamed(const std::wstring& path)
{
    if (isFile(path))
        return path;
    const std::wstring::size_type dot = path.find_last_of(L'.');
    const std::wstring::size_type separator = path.find_last_of(L"\\/");
    const bool hasExtension = dot != std::wstring::npos && (separator == std::wstring::npos || dot > separator);
    if (!hasExtension && isFile(path + L".exe"))
        return path + L".exe";
    return {};
}

// One argument as the C runtime's command-line parser reads it back:
// quoted when it holds blanks or quotes, with the backslashes before a
// quote doubled.
void appendQuoted(std::wstring& line, const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

std::string lastErrorText()
{
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, GetLastError(), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = length > 0 ? std::wstring(text, length) : L"error " + std::to_wstring(GetLastError());
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.'))
        message.pop_back();
    return narrowToUtf8(message);
}

HANDLE asHandle(std::intptr_t value)
{
    return reinterpret_cast<HANDLE>(value);
}

// The exit code of an ended process, its handle closed.
int endedStatus(HANDLE process)
{
    DWORD code = 255;
    if (!GetExitCodeProcess(process, &code))
        code = 255;
    CloseHandle(process);
    return code <= 255 ? static_cast<int>(code) : 255;
}

}  // namespace

std::string ChildProcess::findOnPath(const std::string& name)
{
    if (name.empty())
        return {};
    const std::wstring wide = widenUtf8(name);
    if (wide.find_first_of(L"\\/") != std::wstring::npos)
        return narrowToUtf8(executableNamed(wide));
    const wchar_t* path = _wgetenv(L"PATH");
    const std::wstring folders = path ? path : L"";
    std::size_t begin = 0;
    while (begin <= folders.size()) {
        std::size_t end = folders.find(L';', begin);
        if (end == std::wstring::npos)
            end = folders.size();
        if (end > begin) {
            const std::wstring found = executableNamed(folders.substr(begin, end - begin) + L"\\" + wide);
            if (!found.empty())
                return narrowToUtf8(found);
        }
        begin = end + 1;
    }
    return {};
}

bool ChildProcess::launch(const std::vector<std::string>& args, std::string& error)
{
    const std::string program = findOnPath(args[0]);
    if (program.empty()) {
        error = "cannot start " + args[0] + ": no such program";
        return false;
    }
    std::wstring commandLine;
    for (const std::string& arg : args) {
        if (!commandLine.empty())
            commandLine += L' ';
        appendQuoted(commandLine, widenUtf8(arg));
    }

    // Only the child's end of the pipe is inherited.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 1 << 20)) {
        error = "cannot create a pipe: " + lastErrorText();
        return false;
    }
    SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
    HANDLE outputRead = nullptr;
    HANDLE outputWrite = nullptr;
    if (outputCaptured) {
        if (!CreatePipe(&outputRead, &outputWrite, &inheritable, 0)) {
            error = "cannot create a pipe: " + lastErrorText();
            CloseHandle(readEnd);
            CloseHandle(writeEnd);
            return false;
        }
        SetHandleInformation(outputRead, HANDLE_FLAG_INHERIT, 0);
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = readEnd;
    startup.hStdOutput = outputCaptured ? outputWrite : GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = outputCaptured ? outputWrite : GetStdHandle(STD_ERROR_HANDLE);
    // A console program started from a program without a console would
    // otherwise open a console window of its own over the demo.
    const DWORD flags = CREATE_NEW_PROCESS_GROUP | (GetConsoleWindow() == nullptr ? CREATE_NO_WINDOW : 0);
    PROCESS_INFORMATION created{};
    const std::wstring folder = widenUtf8(workingDirectory);
    const BOOL ok = CreateProcessW(widenUtf8(program).c_str(), commandLine.data(), nullptr, nullptr, TRUE, flags,
                                   nullptr, folder.empty() ? nullptr : folder.c_str(), &startup, &created);
    const std::string reason = ok ? std::string() : lastErrorText();
    CloseHandle(readEnd);
    if (outputWrite)
        CloseHandle(outputWrite);
    if (!ok) {
        CloseHandle(writeEnd);
        if (outputRead)
            CloseHandle(outputRead);
        error = "cannot start " + args[0] + ": " + reason;
        return false;
    }
    CloseHandle(created.hThread);
    process = reinterpret_cast<std::intptr_t>(created.hProcess);
    input = reinterpret_cast<std::intptr_t>(writeEnd);
    if (outputRead)
        output = reinterpret_cast<std::intptr_t>(outputRead);
    return true;
}

std::string ChildProcess::readOutput()
{
    std::string text;
    char buffer[4096];
    DWORD available = 0;
    while (output != kNone && PeekNamedPipe(asHandle(output), nullptr, 0, nullptr, &available, nullptr) &&
           available > 0) {
        DWORD count = 0;
        const DWORD wanted = available < sizeof buffer ? available : static_cast<DWORD>(sizeof buffer);
        if (!ReadFile(asHandle(output), buffer, wanted, &count, nullptr) || count == 0)
            break;
        text.append(buffer, count);
    }
    return text;
}

void ChildProcess::closeOutput()
{
    if (output != kNone) {
        CloseHandle(asHandle(output));
        output = kNone;
    }
}

bool ChildProcess::exited()
{
    if (process == kNone)
        return true;
    if (WaitForSingleObject(asHandle(process), 0) != WAIT_OBJECT_0)
        return false;
    status = endedStatus(asHandle(process));
    process = kNone;
    return true;
}

void ChildProcess::interrupt()
{
    // A Ctrl+Break reaches only processes attached to this console, which a
    // windowed program given pipes for its output is not: it can only be
    // ended. Its own children see their input end and finish.
    if (process != kNone)
        TerminateProcess(asHandle(process), 130);
}

bool ChildProcess::write(const std::vector<Piece>& pieces)
{
    if (input == kNone) {
        lastWriteError = EPIPE;
        return false;
    }
    for (const Piece& piece : pieces) {
        const char* data = static_cast<const char*>(piece.data);
        std::size_t left = piece.size;
        while (left > 0) {
            const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
            DWORD written = 0;
            if (!WriteFile(asHandle(input), data, chunk, &written, nullptr)) {
                const DWORD reason = GetLastError();
                lastWriteError = reason == ERROR_BROKEN_PIPE || reason == ERROR_NO_DATA ? EPIPE : EIO;
                return false;
            }
            data += written;
            left -= written;
        }
    }
    return true;
}

void ChildProcess::closeInput()
{
    if (input != kNone) {
        CloseHandle(asHandle(input));
        input = kNone;
    }
}

int ChildProcess::wait()
{
    closeInput();
    if (process == kNone)
        return status;
    if (WaitForSingleObject(asHandle(process), INFINITE) == WAIT_OBJECT_0) {
        status = endedStatus(asHandle(process));
    } else {
        CloseHandle(asHandle(process));
        status = 255;
    }
    process = kNone;
    return status;
}

}  // namespace democore
