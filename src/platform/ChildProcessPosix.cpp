// Child process with a pipe to its standard input (and one from its standard
// output and error when asked), started by posix_spawnp in its own process group;
// SIGPIPE is ignored here so a child that dies shows as a failed write
// (EPIPE).

#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

// Launching leaves three values behind: the child's process id, the write end of its input pipe
// and, when output is captured, the read end of its output pipe. The other methods work on these,
// and kNone marks an end already closed or a child already collected. Polling for the end and
// waiting for it both collect the child; whichever comes first stores the status and clears the
// id, so that a later call neither waits on nor signals an id the system may have reused.
extern char** environ;

namespace democore {

namespace {

// The regular-file test is needed because X_OK also holds for a directory that may be searched.
// stat follows symbolic links, so a link to a program counts.
bool isExecutableFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Turns waitpid's raw value into one number: an exit with 3 gives 3, an end by SIGINT (2) gives
// 130.
int statusOf(int raw)
{
    if (WIFEXITED(raw))
        return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw))
        return 128 + WTERMSIG(raw);
    return 255;
}

}  // namespace

std::string ChildProcess::findOnPath(const std::string& name)
{
    if (name.empty())
        return {};
    if (name.find('/') != std::string::npos)
        return isExecutableFile(name) ? name : std::string();
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t begin = 0;
    // The bound is inclusive so that an empty last entry is tried too: "/bin:" has size 5, and
    // after "/bin" begin is 5, which yields ".". For "/bin" begin becomes 5 past size 4 and the
    // loop ends.
    while (begin <= folders.size()) {
        std::size_t end = folders.find(':', begin);
        if (end == std::string::npos)
            end = folders.size();
        // An empty entry means the current directory.
        const std::string folder = end > begin ? folders.substr(begin, end - begin) : ".";
        const std::string candidate = folder + "/" + name;
        if (isExecutableFile(candidate))
            return candidate;
        begin = end + 1;
    }
    return {};
}

bool ChildProcess::launch(const std::vector<std::string>& args, std::string& error)
{
    // A child that dies must not take this process with it.
    signal(SIGPIPE, SIG_IGN);

    int ends[2];
    // Close-on-exec keeps these descriptors out of the child. If it inherited the write end of its
    // own input, it would never see end of input.
    if (pipe2(ends, O_CLOEXEC) != 0) {
        error = std::string("cannot create a pipe: ") + std::strerror(errno);
        return false;
    }
    // Bigger pipe, fewer wake-ups per frame; the default is fine if refused.
    fcntl(ends[1], F_SETPIPE_SZ, 1 << 20);
    int outputEnds[2] = {-1, -1};
    if (outputCaptured && pipe2(outputEnds, O_CLOEXEC) != 0) {
        error = std::string("cannot create a pipe: ") + std::strerror(errno);
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    // Only this side's read end stops blocking; the child's writes still wait when the pipe is
    // full.
    if (outputCaptured)
        fcntl(outputEnds[0], F_SETFL, O_NONBLOCK);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates made by dup2 do not carry close-on-exec, so they survive into the new
    // program.
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    if (outputCaptured) {
        posix_spawn_file_actions_adddup2(&actions, outputEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, outputEnds[1], STDERR_FILENO);
    }
    if (!workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Own process group (Ctrl+C stays with us), default SIGPIPE and SIGINT,
    // nothing blocked.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigset_t none;
    sigemptyset(&none);
    // Group 0 makes the child's own id the group id, which interrupt() relies on when it negates
    // the id.
    posix_spawnattr_setpgroup(&attributes, 0);
    // An ignored signal stays ignored across exec, so without this the child would inherit the
    // SIG_IGN set above.
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t child = -1;
    // posix_spawnp returns the error number itself, so the message below is built from result, not
    // errno.
    const int result = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The child's ends must be closed here whether or not it started. With a read end still open
    // in this process, writing to a dead child would fill the pipe and block instead of failing
    // with EPIPE.
    close(ends[0]);
    if (outputCaptured)
        close(outputEnds[1]);
    if (result != 0) {
        close(ends[1]);
        if (outputCaptured)
            close(outputEnds[0]);
        error = "cannot start " + args[0] + ": " + std::strerror(result);
        return false;
    }
    // The members are set only after success, so a failed launch leaves started() false.
    process = child;
    input = ends[1];
    if (outputCaptured)
        output = outputEnds[0];
    return true;
}

std::string ChildProcess::readOutput()
{
    std::string text;
    char buffer[4096];
    // Reads until the pipe is drained for now. An empty result does not tell a quiet child from
    // one that closed its output.
    while (output != kNone) {
        const ssize_t count = read(static_cast<int>(output), buffer, sizeof buffer);
        if (count > 0)
            text.append(buffer, static_cast<std::size_t>(count));
        else if (count < 0 && errno == EINTR)
            continue;
        else
            break;  // nothing more now (EAGAIN), or the child's end closed
    }
    return text;
}

void ChildProcess::closeOutput()
{
    if (output != kNone) {
        close(static_cast<int>(output));
        output = kNone;
    }
}

bool ChildProcess::exited()
{
    if (process == kNone)
        return true;
    int raw = 0;
    // WNOHANG makes waitpid return 0 while the child still runs. Any failure but EINTR counts as
    // an end with status 255.
    const pid_t done = waitpid(static_cast<pid_t>(process), &raw, WNOHANG);
    if (done == 0 || (done < 0 && errno == EINTR))
        return false;
    process = kNone;
    status = done < 0 ? 255 : statusOf(raw);
    return true;
}

void ChildProcess::interrupt()
{
    // The child leads a process group of its own, as a terminal's
    // foreground job would.
    if (process != kNone)
        kill(-static_cast<pid_t>(process), SIGINT);
}

bool ChildProcess::write(const std::vector<Piece>& pieces)
{
    if (input == kNone) {
        lastWriteError = EPIPE;
        return false;
    }
    // At most 64 pieces go into one writev; the outer loop sends the rest in later rounds.
    iovec vectors[64];
    std::size_t next = 0;
    std::size_t offset = 0;  // bytes of pieces[next] already written
    while (next < pieces.size()) {
        int count = 0;
        for (std::size_t i = next; i < pieces.size() && count < 64; ++i) {
            const std::size_t skip = i == next ? offset : 0;
            vectors[count].iov_base = const_cast<char*>(static_cast<const char*>(pieces[i].data) + skip);
            vectors[count].iov_len = pieces[i].size - skip;
            ++count;
        }
        const ssize_t written = writev(static_cast<int>(input), vectors, count);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            lastWriteError = errno;
            return false;
        }
        // Move past what was written.
        std::size_t left = static_cast<std::size_t>(written);
        // With pieces of 10 and 20 bytes and 15 written, the first is passed, left drops to 5 and
        // the next round starts 5 bytes into the second. Equality must count as finished:
        // otherwise a fully written last piece would be offered again with length 0 for ever.
        while (next < pieces.size() && left >= pieces[next].size - offset) {
            left -= pieces[next].size - offset;
            offset = 0;
            ++next;
        }
        offset += left;
    }
    return true;
}

void ChildProcess::closeInput()
{
    if (input != kNone) {
        close(static_cast<int>(input));
        input = kNone;
    }
}

int ChildProcess::wait()
{
    // Comes before the blocking wait, because a child that reads until end of input would
    // otherwise never exit.
    closeInput();
    if (process == kNone)
        return status;
    int raw = 0;
    pid_t done;
    do {
        done = waitpid(static_cast<pid_t>(process), &raw, 0);
    } while (done < 0 && errno == EINTR);
    process = kNone;
    status = done < 0 ? 255 : statusOf(raw);
    return status;
}

}  // namespace democore
