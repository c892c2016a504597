// The Windows form of the child process, run under Wine: arguments reach the
// child exactly as given (blanks, quotes, backslashes, empty and non-ASCII
// arguments survive CreateProcess's single command line), the input arrives
// whole, exit statuses come back, and a child that stops reading makes a
// write fail instead of blocking.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ChildProcess.h"

using democore::ChildProcess;

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as they are on disk, so the comparison sees the exact bytes. A
// file that cannot be opened reads as an empty string.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Built beside the test program (tests/windows/CMakeLists.txt).
const std::string kEcho = VELLA_ARGUMENT_ECHO;

// The folder name is fixed, so two of these must not be alive at once. Leftovers of an earlier run
// are removed before the folder is made.
struct ScratchFolder {
    fs::path path = fs::temp_directory_path() / "vella_child_windows_test";
    ScratchFolder()
    {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ScratchFolder() { fs::remove_all(path); }
};

}  // namespace

TEST(ChildProcessWindows, ArgumentsAndInputArriveExactly)
{
    const ScratchFolder folder;
    const std::string out = (folder.path / "echo.txt").string();
    // Besides a plain word, these hold blanks and tabs, inner quotes, a backslash at the very end,
    // backslashes right before a quote, an empty string and two-byte UTF-8 characters.
    const std::vector<std::string> arguments{"plain",           "two words", "say \"hi\"", "C:\\dir\\",
                                             "back\\\\\"slash", "",          "tab\there",  "n\xc3\xa4kym\xc3\xa4"};
    std::vector<std::string> args{kEcho, out};
    args.insert(args.end(), arguments.begin(), arguments.end());

    ChildProcess child;
    std::string error;
    ASSERT_TRUE(child.start(args, error)) << error;
    // Far more than the 4096 bytes the child reads at a time, so the input takes many reads to
    // pass through.
    const std::string input(100000, 'x');
    EXPECT_TRUE(child.write({{input.data(), input.size()}, {"end", 3}}));
    // The child reads until its input ends and closes its file before it exits, so a status of 0
    // here means the file can be compared.
    EXPECT_EQ(child.wait(), 0);

    std::string expected;
    for (const std::string& argument : arguments)
        expected += argument + "\n";
    EXPECT_EQ(readFile(out), expected + input + "end");
}

TEST(ChildProcessWindows, ExitStatusesStartFailuresAndAChildThatStopsReading)
{
    const ScratchFolder folder;
    ChildProcess exits;
    std::string error;
    ASSERT_TRUE(exits.start({kEcho, (folder.path / "a.txt").string(), "--exit", "7"}, error)) << error;
    EXPECT_EQ(exits.wait(), 7);
    // A second wait has to give the same status again, although the process is already gone.
    EXPECT_EQ(exits.wait(), 7);

    ChildProcess missing;
    // The path lies in the freshly emptied scratch folder, so no such program can exist there.
    EXPECT_FALSE(missing.start({(folder.path / "no-such-program.exe").string()}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(missing.wait(), -1);

    ChildProcess stops;
    ASSERT_TRUE(stops.start({kEcho, (folder.path / "b.txt").string(), "--no-read"}, error)) << error;
    const std::string chunk(1 << 20, 'y');
    bool failed = false;
    // Early writes may still fit into the pipe, so the test goes on until one fails. The limit of
    // 64 chunks of 1 MiB ends the loop if none does.
    for (int i = 0; i < 64 && !failed; ++i)
        failed = !stops.write({{chunk.data(), chunk.size()}});
    EXPECT_TRUE(failed);
    EXPECT_EQ(stops.writeError(), EPIPE);
    EXPECT_EQ(stops.wait(), 0);
}

TEST(ChildProcessWindows, FindsProgramsWithoutTheirExtension)
{
    const fs::path echo(kEcho);
    const std::string withoutExtension = (echo.parent_path() / echo.stem()).string();
    EXPECT_EQ(fs::path(ChildProcess::findOnPath(withoutExtension)), echo);
    EXPECT_TRUE(ChildProcess::findOnPath("no-such-program-anywhere").empty());
}
