#pragma once
// The interface a production is driven through: the entry point and the
// system services see only this. The demo is the one production the program
// builds; the script loader fills a production through the loader hooks.

#include <memory>
#include <string>

namespace poemdisk {
struct PoemRecord;
class SongInfo;
}  // namespace poemdisk

namespace democore {

// The kinds of production a script can describe; the loader accepts blocks
// by it. The numbers are the ones scripts and tools have always used.
enum class ProductionType { Demo = 1, PoetryDisk = 3 };

class DemoContext {
public:
    explicit DemoContext(ProductionType type) : prodType(type) {}
    virtual ~DemoContext();

    DemoContext(const DemoContext&) = delete;
    DemoContext& operator=(const DemoContext&) = delete;

    // Developer reload keys; called at the end of the system's own key handling.
    virtual void handleDeveloperKeys() = 0;
    // Start-up succeeded: resources may be loaded and the loop may run.
    virtual bool isInitialized() = 0;
    // The main loop goes on.
    virtual bool isRunning() = 0;
    // Binds timeline entries to scenes and initialises every scene.
    virtual void initScenes() = 0;
    // Starts music and time.
    virtual void start() = 0;
    // Stops at the end.
    virtual void stop() = 0;
    // Per-frame update and drawing.
    virtual void update() = 0;
    virtual void draw() = 0;

    // Loader hooks: the script loader hands each block's result to the
    // production. A production that has no use for a record ignores it.
    virtual void addTimelineEntry(const std::string& scene, int start, int end, int priority);
    virtual void setEndTime(int ms);
    virtual void addPoem(const poemdisk::PoemRecord& poem);
    virtual void addSongInfo(std::unique_ptr<poemdisk::SongInfo> songInfo);

    ProductionType prodType;
};

}  // namespace democore
