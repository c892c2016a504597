// The log file and its time-stamp prefix. The file is written a whole line at
// a time: characters collect in memory until a line feed and the complete
// line then reaches the file in one write() call. A crash therefore leaves
// every finished line in log.txt and never half of one, and nothing of the
// previous run survives the truncation at start. (Writing elsewhere and
// renaming at exit would lose the log exactly when it is needed: after a
// crash.)

#include "base/Log.h"

#include "base/AppFolders.h"
#include "base/OutputFile.h"

#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <streambuf>

namespace democore {

namespace {

class LineFileBuffer : public std::streambuf {
public:
    ~LineFileBuffer() override { close(); }

    bool open(const std::string& path)
    {
        close();
        return file.create(path);
    }

    // Writes out a last unfinished line, then closes the file.
    void close()
    {
        file.write(pending.data(), pending.size());
        file.close();
        pending.clear();
    }

protected:
    int_type overflow(int_type ch) override
    {
        if (!file.isOpen()) {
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
        if (!file.isOpen()) {
            return 0;
        }
        pending.append(text, static_cast<size_t>(count));
        const size_t end = pending.rfind('\n');
        if (end != std::string::npos) {
            file.write(pending.data(), end + 1);
            pending.erase(0, end + 1);
        }
        return count;
    }

    // A flush in the middle of a line keeps the piece until the line feed.
    int sync() override { return file.isOpen() ? 0 : -1; }

private:
    OutputFile file;
    std::string pending;
};

std::string logPathIn(const std::string& folder)
{
    return folder.empty() ? "log.txt" : folder + "/log.txt";
}

// log.txt in the first log folder (the current directory, or the
// executable's on Windows); when that is not writable (an installed copy
// started from / or a read-only folder), in the user's state folder, and
// stderr says so once.
struct LogFile {
    LogFile() : stream(&buffer)
    {
        const std::string first = firstLogFolder();
        if (buffer.open(logPathIn(first)))
            return;
        const std::string firstName = first.empty() ? "the current directory" : first;
        const std::string folder = userStateFolder();
        std::error_code error;
        if (!folder.empty())
            std::filesystem::create_directories(std::filesystem::u8path(folder), error);
        const std::string path = logPathIn(folder);
        if (!folder.empty() && buffer.open(path)) {
            std::fprintf(stderr, "vella: %s is not writable, the log is %s\n", firstName.c_str(), path.c_str());
            return;
        }
        std::fprintf(stderr, "vella: no log: neither %s nor %s is writable\n", firstName.c_str(),
                     folder.empty() ? "the user's state folder" : folder.c_str());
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
