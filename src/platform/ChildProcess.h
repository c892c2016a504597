#pragma once
// A child program fed through a pipe to its standard input. It is started
// from an argument vector, never through a shell, in a process group of its
// own so that the terminal's Ctrl+C reaches only this process; the child's
// end of input is this side closing the pipe. Its standard output and error
// can come back through a second pipe, read without waiting, and a parent that runs
// several children polls for their ends. The system's form lives in
// ChildProcessPosix.cpp and ChildProcessWindows.cpp.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace democore {

class ChildProcess {
public:
    struct Piece {
        const void* data;
        std::size_t size;
    };

    ChildProcess() = default;
    // Closes the pipe and waits for the child if it still runs.
    ~ChildProcess();

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Runs args[0] (looked up on PATH unless it holds a path separator; on
    // Windows ".exe" may be left out). False with a
    // reason in `error` when it cannot be started. From here on a write to a
    // child that has gone is an error value, not a SIGPIPE.
    bool start(const std::vector<std::string>& args, std::string& error);

    // Before start: the folder the child starts in (default: this process's).
    void setWorkingDirectory(const std::string& folder) { workingDirectory = folder; }
    // Before start: the child's standard output and standard error come back
    // through one pipe (read with readOutput) instead of going to this
    // process's.
    void captureOutput() { outputCaptured = true; }

    // What the child wrote to its output since the last call; never
    // waits. Empty unless captureOutput() came before start.
    std::string readOutput();

    // Whether the child has ended (or never ran); never waits. wait() then
    // gives its status at once.
    bool exited();

    // Asks the child to stop as the terminal's Ctrl+C would: SIGINT to its
    // process group. On Windows, where a windowed child has no console to
    // receive a Ctrl+Break, it is ended.
    void interrupt();

    // Writes the pieces in order, all of each. False when the child has
    // stopped reading (it exited or closed its input) or the pipe failed.
    bool write(const std::vector<Piece>& pieces);

    // End of input for the child; further writes fail.
    void closeInput();

    // Closes the input and waits for the child to exit. Its exit status
    // (0..255), 128 + the signal number when a signal ended it, -1 when it
    // never ran. Returns the same value when called again.
    int wait();

    bool started() const { return process != kNone || status >= 0; }
    // errno value of the last failed write (EPIPE: the child stopped reading).
    int writeError() const { return lastWriteError; }

    // The full path of an executable file of that name on PATH; empty when
    // there is none. A name with a path separator is checked as given.
    static std::string findOnPath(const std::string& name);

private:
    // The system's part of start, for a first start with a program named.
    bool launch(const std::vector<std::string>& args, std::string& error);
    // Closes this side of the output pipe, once the child has ended.
    void closeOutput();

    static constexpr std::intptr_t kNone = -1;
    // A process id and a file descriptor, or a process and a pipe handle.
    std::intptr_t process = kNone;
    std::intptr_t input = kNone;
    std::intptr_t output = kNone;
    std::string workingDirectory;
    bool outputCaptured = false;
    int status = -1;
    int lastWriteError = 0;
};

}  // namespace democore
