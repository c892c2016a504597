// Entry point: the command line, its checks that need no window, the data
// directory, then one production run (the demo or the poetry disk).

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "base/AppFolders.h"
#include "base/Log.h"
#include "core/BuildVersion.h"
#include "core/CommandLine.h"
#include "core/Production.h"
#include "core/RenderFarm.h"
#include "core/SaveDirectory.h"
#include "platform/ChildProcess.h"
#include "platform/InterruptSignal.h"
#include "platform/ProcessStart.h"
#include "render/DemoSystem.h"

namespace fs = std::filesystem;
using namespace democore;

namespace {

bool hasScript(const fs::path& directory)
{
    std::error_code error;
    return fs::is_regular_file(directory / kDemoScriptPath, error);
}

// --data when given; else the current directory when it holds the script;
// else the executable's directory, or its parent (a build directory inside
// the source tree), or ../share/vella beside it (an installed or unpacked
// package); else the current directory.
fs::path findDataRoot(const std::string& given)
{
    std::error_code error;
    if (!given.empty())
        return fs::absolute(given, error);
    const fs::path current = fs::current_path(error);
    if (hasScript(current))
        return current;
    const std::string executable = executableFolder();
    if (!executable.empty()) {
        const fs::path folder = fs::u8path(executable);
        if (hasScript(folder))
            return folder;
        if (hasScript(folder.parent_path()))
            return folder.parent_path();
        const fs::path installed = (folder.parent_path() / "share" / "vella").lexically_normal();
        if (hasScript(installed))
            return installed;
    }
    return current;
}

}  // namespace

int main(int argc, char** argv)
{
    useParentConsole();
    const std::vector<std::string> arguments = commandLineArguments(argc, argv);
    const CommandLineResult parsed = parseCommandLine(arguments);
    if (!parsed.ok) {
        std::cerr << "vella: " << parsed.error << "\n";
        return 2;
    }
    CommandLineOptions options = parsed.options;
    if (options.help) {
        std::cout << commandLineHelp();
        return 0;
    }
    if (options.version) {
        std::cout << versionLine() << "\n";
        return 0;
    }

    std::error_code error;
    if (!options.joinPlan.empty())
        return runJoin(options.joinPlan);
    if (!options.dataDir.empty() && !fs::is_directory(options.dataDir, error)) {
        std::cerr << "vella: data directory '" << options.dataDir << "' does not exist\n";
        return 2;
    }
    // Output paths are relative to where vella was started, not to the data
    // directory.
    for (std::string* folder : {&options.captureDir, &options.framesDir}) {
        if (folder->empty())
            continue;
        const fs::path directory = fs::absolute(*folder, error);
        fs::create_directories(directory, error);
        if (!fs::is_directory(directory, error)) {
            std::cerr << "vella: cannot create directory '" << *folder << "'\n";
            return 2;
        }
        *folder = directory.string();
    }
    if (!options.renderPlan.empty())
        options.renderPlan = fs::absolute(options.renderPlan, error).string();
    if (!options.renderOutput.empty()) {
        // Both checked before a window opens; a plan renders elsewhere.
        if (options.renderPlan.empty() && ChildProcess::findOnPath("ffmpeg").empty()) {
            std::cerr << "vella: ffmpeg not found on PATH; --render needs it (or use --frames DIR)\n";
            return 1;
        }
        const fs::path video = fs::absolute(options.renderOutput, error).lexically_normal();
        if (!fs::is_directory(video.parent_path(), error) || fs::is_directory(video, error)) {
            std::cerr << "vella: cannot write video '" << options.renderOutput
                      << "': " << (fs::is_directory(video, error) ? "it is a directory" : "no such directory") << "\n";
            return 2;
        }
        options.renderOutput = video.string();
    }
    // Ctrl+C stops a render cleanly; installed before the window system,
    // which then leaves it in place.
    if (options.rendering())
        installInterruptHandler();

    // log.txt is already open (in the starting directory); data paths are relative
    // to the data root from here on.
    const fs::path root = findDataRoot(options.dataDir);
    fs::current_path(root, error);
    if (error) {
        std::cerr << "vella: cannot enter data directory '" << root.u8string() << "'\n";
        return 2;
    }

    if (options.farming())
        return runFarmRender(options, arguments, root.u8string());
    useSaveDirectory(root.u8string());
    getDemoSystem().forceDeveloperMode(options.developer);
    try {
        return runProduction(options, options.poetry ? Production::Kind::Poetry : Production::Kind::Demo);
    } catch (const std::exception& failure) {
        logLine(std::string("fatal error: ") + failure.what());
        std::cerr << "vella: " << failure.what() << "\n";
        return 1;
    }
}
