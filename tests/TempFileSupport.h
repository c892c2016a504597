#pragma once
// Shared by tests that write files: a scratch folder removed at the end of
// the test, and a whole file read back as bytes.

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace filetest {

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct TempDir {
    std::filesystem::path path;
    TempDir()
    {
        // A random name in the system's temporary folder (mkdtemp is POSIX only).
        std::random_device random;
        do {
            path = std::filesystem::temp_directory_path() / ("vella_test_" + std::to_string(random()));
        } while (!std::filesystem::create_directory(path));
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

}  // namespace filetest
