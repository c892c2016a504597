#pragma once
// Guards for process-wide state a test changes: the log sink, an environment
// variable, the current directory. Each puts the old state back when it goes
// out of scope, also when a failed assertion leaves the test early, so no
// change leaks into the tests that run after it in the same process.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "base/Log.h"

namespace testsupport {

// Log lines go to a stream of the test's (or an own buffer) while alive.
class ScopedLog {
public:
    ScopedLog() { democore::redirectLog(&own_); }
    explicit ScopedLog(std::ostream& stream) { democore::redirectLog(&stream); }
    ~ScopedLog() { democore::redirectLog(nullptr); }
    ScopedLog(const ScopedLog&) = delete;
    ScopedLog& operator=(const ScopedLog&) = delete;

    std::string text() const { return own_.str(); }
    bool contains(const std::string& part) const { return text().find(part) != std::string::npos; }

private:
    std::ostringstream own_;
};

// An environment variable set to a value, or unset for nullptr, while alive.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            previous_ = old;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv()
    {
        if (previous_) {
            setenv(name_.c_str(), previous_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

// The current directory changed while alive.
class ScopedCurrentPath {
public:
    explicit ScopedCurrentPath(const std::filesystem::path& path) : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~ScopedCurrentPath() { std::filesystem::current_path(previous_); }
    ScopedCurrentPath(const ScopedCurrentPath&) = delete;
    ScopedCurrentPath& operator=(const ScopedCurrentPath&) = delete;

private:
    std::filesystem::path previous_;
};

}  // namespace testsupport
