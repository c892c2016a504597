#pragma once
// Live editing for the running demo: watches data/ and reloads what was saved
// (script, shaders, pictures, meshes, splines; for the poetry disk its script
// and poems), and shows on screen the errors of the shaders that failed to
// build and of the script's last reading. One start call, one call per frame.

#include <memory>
#include <string>
#include <vector>

namespace poemdisk {
class PoetryDisk;
}

namespace democore {

class Demo;
class FileWatcher;
class LiveReload;

// Whether data/ is watched: `forced` is 1 for --watch, 0 for --no-watch and
// -1 when neither was given (then: in developer mode, and never while
// capturing or rendering, which must give the same frames every run).
bool liveEditWanted(int forced, bool developerMode, bool capturing);

class LiveEdit {
public:
    LiveEdit();
    ~LiveEdit();

    // Starts watching `dataDirectory` ("data") when `watch` is set; the script
    // is the demo's. Logs whether watching is on.
    void start(Demo& demo, bool watch);
    // The same for the poetry disk: a saved poetry script (`scriptPath`) or
    // poem reads the disk again, as its F1 does.
    void start(poemdisk::PoetryDisk& disk, const std::string& scriptPath, bool watch);
    bool isWatching() const;

    // Once per frame, after the debug messages were cleared: reads the
    // watch without blocking, runs the reloads that are due, and adds the
    // current shader and script errors to the debug messages.
    void frame();
    // The same at a given millisecond tick (tests).
    void frameAt(int nowMs);

    // Lines shown on screen at most, for shaders and for the script.
    static constexpr int kShaderLines = 6;
    static constexpr int kScriptLines = 3;

private:
    bool startWatching(const std::string& scriptPath, bool watch);
    void installActions(Demo& demo);
    void showErrors();

    std::string scriptName;
    Demo* demo = nullptr;
    std::unique_ptr<FileWatcher> watcher;
    std::unique_ptr<LiveReload> reload;
    // Reused every frame.
    std::vector<std::string> changed;
};

}  // namespace democore
