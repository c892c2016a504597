#pragma once
// A child program fed through a pipe to its standard input (POSIX). It is
// started from an argument vector, never through a shell, in a process group
// of its own so that the terminal's Ctrl+C reaches only this process; the
// child's end of input is this side closing the pipe.

#include <cstddef>
#include <string>
#include <sys/types.h>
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

    // Runs args[0] (looked up on PATH unless it holds a '/'). False with a
    // reason in `error` when it cannot be started. From here on a write to a
    // child that has gone is an error value, not a SIGPIPE.
    bool start(const std::vector<std::string>& args, std::string& error);

    // Writes the pieces in order, all of each. False when the child has
    // stopped reading (it exited or closed its input) or the pipe failed.
    bool write(const std::vector<Piece>& pieces);

    // End of input for the child; further writes fail.
    void closeInput();

    // Closes the input and waits for the child to exit. Its exit status
    // (0..255), 128 + the signal number when a signal ended it, -1 when it
    // never ran. Returns the same value when called again.
    int wait();

    bool started() const { return pid > 0 || status >= 0; }
    // errno of the last failed write (EPIPE: the child stopped reading).
    int writeError() const { return lastWriteError; }

    // The full path of an executable file of that name on PATH; empty when
    // there is none. A name with a '/' is checked as given.
    static std::string findOnPath(const std::string& name);

private:
    pid_t pid = -1;
    int input = -1;
    int status = -1;
    int lastWriteError = 0;
};

}  // namespace democore
