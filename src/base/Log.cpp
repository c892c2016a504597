// The log file and its time-stamp prefix. The file is written a whole line at
// a time: characters collect in memory until a line feed and the complete
// line then reaches the file in one write() call. A crash therefore leaves
// every finished line in log.txt and never half of one, and nothing of the
// previous run survives the truncation at start. (Writing elsewhere and
// renaming at exit would lose the log exactly when it is needed: after a
// crash.)

#include "base/Log.h"

#include "base/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <streambuf>

#include <fcntl.h>
#include <unistd.h>

namespace democore {

namespace {

class LineFileBuffer : public std::streambuf {
public:
    ~LineFileBuffer() override { close(); }

    bool open(const std::string& path)
    {
        close();
        descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        return descriptor >= 0;
    }

    // Writes out a last unfinished line, then closes the file.
    void close()
    {
        if (descriptor >= 0) {
            writeAll(pending.data(), pending.size());
            ::close(descriptor);
        }
        descriptor = -1;
        pending.clear();
    }

protected:
    int_type overflow(int_type ch) override
    {
        if (descriptor < 0) {
            return traits_type::eof();
        }
        if (traits_type::eq_int_type(ch, traits_type::eof())) {
            return traits_type::not_eof(ch);
        }
        const char c = traits_type::to_char_type(ch);
        return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        if (descriptor < 0) {
            return 0;
        }
        pending.append(text, static_cast<size_t>(count));
        const size_t end = pending.rfind('\n');
        if (end != std::string::npos) {
            writeAll(pending.data(), end + 1);
            pending.erase(0, end + 1);
        }
        return count;
    }

    // A flush in the middle of a line keeps the piece until the line feed.
    int sync() override { return descriptor >= 0 ? 0 : -1; }

private:
    void writeAll(const char* data, size_t size)
    {
        while (size > 0) {
            const ssize_t written = ::write(descriptor, data, size);
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return;  // a full disk loses the log, nothing else
            }
            data += written;
            size -= static_cast<size_t>(written);
        }
    }

    int descriptor = -1;
    std::string pending;
};

// log.txt in the current directory; when that is not writable (an installed
// copy started from / or a read-only folder), in the user's state directory,
// and stderr says so once.
struct LogFile {
    LogFile() : stream(&buffer)
    {
        if (buffer.open("log.txt"))
            return;
        const std::string folder = xdgAppDirectory("XDG_STATE_HOME", ".local/state");
        std::error_code error;
        if (!folder.empty())
            std::filesystem::create_directories(folder, error);
        const std::string path = folder + "/log.txt";
        if (!folder.empty() && buffer.open(path)) {
            std::fprintf(stderr, "vella: the current directory is not writable, the log is %s\n", path.c_str());
            return;
        }
        std::fprintf(stderr, "vella: no log: neither the current directory nor %s is writable\n",
                     folder.empty() ? "$XDG_STATE_HOME" : folder.c_str());
        stream.setstate(std::ios::badbit);
    }
    LineFileBuffer buffer;
    std::ostream stream;
};

// Never destroyed: objects torn down at exit may still log, and every
// complete line is already in the file, so nothing is lost by not closing it.
LogFile& logFile()
{
    static LogFile* file = new LogFile;
    return *file;
}

// Opening during static initialisation truncates the previous run's log even
// when nothing is logged.
const bool logOpenedAtStart = (logFile(), true);

std::ostream* redirected = nullptr;

}  // namespace

std::string formatLogStamp(const std::tm& utc)
{
    std::ostringstream text;
    text << std::setfill('0') << std::setw(4) << (utc.tm_year + 1900) << '-' << std::setw(2) << (utc.tm_mon + 1) << '-'
         << std::setw(2) << utc.tm_mday << ' ' << std::setw(2) << utc.tm_hour << ':' << std::setw(2) << utc.tm_min
         << ':' << std::setw(2) << utc.tm_sec;
    return text.str();
}

std::ostream& writeLogPrefix(std::ostream& stream)
{
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    stream << formatLogStamp(utc) << "     ";
    return stream;
}

std::ostream& logStream()
{
    (void)logOpenedAtStart;
    if (redirected)
        return *redirected;
    return logFile().stream;
}

void logLine(const std::string& text)
{
    std::ostream& stream = logStream();
    writeLogPrefix(stream) << text << std::flush << '\n' << std::flush;
}

void logRawLine(const std::string& text)
{
    logStream() << text << '\n' << std::flush;
}

void redirectLog(std::ostream* stream)
{
    redirected = stream;
}

bool reopenLog(const std::string& path)
{
    LogFile& file = logFile();
    file.stream.clear();
    if (!file.buffer.open(path)) {
        file.stream.setstate(std::ios::badbit);
        return false;
    }
    return true;
}

}  // namespace democore
