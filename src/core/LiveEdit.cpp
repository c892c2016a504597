// Live editing: the inotify watch of data/ tied to the reloads of the demo's
// resources, and the on-screen list of shader and script errors.

#include "core/LiveEdit.h"

#include <chrono>

#include "base/Log.h"
#include "core/DebugMessages.h"
#include "core/Demo.h"
#include "core/LiveReload.h"
#include "math/Spline.h"
#include "math/SplineManager.h"
#include "platform/FileWatcher.h"
#include "poemdisk/PoetryDisk.h"
#include "render/MeshManager.h"
#include "render/ShaderManager.h"
#include "render/TextureManager.h"

namespace democore {

namespace {

// Connects a file watcher on the data directory to a LiveReload that holds one action per kind of
// resource. Either start() goes through startWatching(), which creates both objects, and installs
// its actions only if that succeeded. From then on each frame polls the watcher, passes on the
// changed names with the current tick, runs the reloads that are due and puts the present errors
// on screen. The demo or disk given to start() is kept by reference and not owned, so it must
// outlive the calls to frame().
const char* const kDataDirectory = "data";

// The steady clock does not jump when the system time is set, which would upset the quiet time.
// Its starting point is arbitrary, so only differences between two ticks mean anything.
int steadyMilliseconds()
{
    using namespace std::chrono;
    return static_cast<int>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string fileName(const std::string& path)
{
    // "data/script.txt" gives "script.txt"; a path without a slash is returned whole.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Only splines in use are read; a new file waits for its editor. The file
// replaces the spline only when it reads cleanly and has points, so one
// caught half-written leaves the last version that read in place.
void reloadSplineInUse(const std::string& name)
{
    demomath::SplineManager& splines = demomath::getSplineManager();
    demomath::Spline* spline = splines.getSpline(name);
    if (!spline)
        return;
    // Read into a separate object, so a failed load does not touch the spline that is playing.
    demomath::Spline loaded;
    if (!splines.loadFreshSpline(*spline, loaded) || loaded.size() == 0) {
        logLine("spline file " + name +
                " not taken (unreadable, incomplete or without points): playing on with "
                "the last version that read");
        return;
    }
    // The range in use is carried over first, because the assignment below replaces the whole
    // spline. Assigning into the existing object keeps pointers to it valid.
    loaded.setRange(spline->getMin(), spline->getMax());
    *spline = loaded;
}

}  // namespace

bool liveEditWanted(int forced, bool developerMode, bool capturing)
{
    // An explicit choice outranks both other conditions: with 1 the directory is watched even
    // while capturing.
    if (forced >= 0)
        return forced != 0;
    return developerMode && !capturing;
}

// Constructor and destructor are defined here because the header only forward-declares FileWatcher
// and LiveReload, and unique_ptr needs the complete types to delete them.
LiveEdit::LiveEdit() = default;
LiveEdit::~LiveEdit() = default;

void LiveEdit::start(Demo& shown, bool watch)
{
    // Stored even when nothing is watched, since showErrors() lists the script's errors either
    // way.
    demo = &shown;
    if (startWatching(shown.getScriptPath(), watch))
        installActions(shown);
}

void LiveEdit::start(poemdisk::PoetryDisk& disk, const std::string& scriptPath, bool watch)
{
    if (!startWatching(scriptPath, watch))
        return;
    // The names are ignored because reload() takes none. `demo` stays null on this path, so no
    // script errors are listed.
    const auto readDiskAgain = [&disk](const std::vector<std::string>&) { disk.reload(); };
    reload->setAction(DataKind::Script, readDiskAgain);
    reload->setAction(DataKind::Poem, readDiskAgain);
}

bool LiveEdit::startWatching(const std::string& scriptPath, bool watch)
{
    // Set before the early return: it also labels the script errors on screen when watching is
    // off.
    scriptName = fileName(scriptPath);
    if (!watch)
        return false;
    watcher = std::make_unique<FileWatcher>();
    if (!watcher->start(kDataDirectory)) {
        // A null watcher is the sign that nothing is watched; isWatching() and frameAt() test just
        // that.
        watcher.reset();
        return false;
    }
    // Created whenever the watcher is kept, so frameAt() can use it after checking the watcher
    // alone. Actions have to be installed after this point.
    reload = std::make_unique<LiveReload>(scriptName);
    logLine(std::string("watching ") + kDataDirectory + "/ for changes");
    return true;
}

bool LiveEdit::isWatching() const
{
    return watcher != nullptr;
}

void LiveEdit::installActions(Demo& shown)
{
    // The actions capture this string by value, as they run long after this function has returned.
    const std::string root = std::string(kDataDirectory) + "/";
    reload->setAction(DataKind::Script, [&shown](const std::vector<std::string>&) { shown.reloadScript(); });
    // One changed shader reloads the whole shader directory, unlike pictures, meshes and splines,
    // which are reloaded by name.
    reload->setAction(DataKind::Shader,
                      [root](const std::vector<std::string>&) { getShaderManager().reloadShaders(root + "shaders/"); });
    reload->setAction(DataKind::Picture, [root](const std::vector<std::string>& names) {
        for (const std::string& name : names)
            getTextureManager().reloadImage(root + "graphics/", name);
    });
    reload->setAction(DataKind::Mesh, [root](const std::vector<std::string>& names) {
        for (const std::string& name : names)
            getMeshManager().reloadMesh(root + "meshes/", name);
    });
    reload->setAction(DataKind::Spline, [](const std::vector<std::string>& names) {
        for (const std::string& name : names)
            reloadSplineInUse(name);
    });
}

void LiveEdit::frame()
{
    frameAt(steadyMilliseconds());
}

void LiveEdit::frameAt(int nowMs)
{
    if (watcher) {
        // Drops the names of the previous frame so they are not reported again; the vector keeps
        // its capacity.
        changed.clear();
        watcher->poll(changed);
        if (!changed.empty())
            reload->noteChanges(changed, nowMs);
        // Asked on every frame, not just when something changed, because a reload falls due in a
        // later, quiet frame. With events at 1000 and 1040 ms and a settle time of 60, it waits
        // until about 1100.
        if (reload->hasPending())
            reload->runDue(nowMs);
    }
    // Comes after the reloads, so errors they cause or cure show in the same frame.
    showErrors();
}

void LiveEdit::showErrors()
{
    DebugMessages& messages = getDebugMessages();
    int shown = 0;
    for (const auto& [name, lines] : getShaderManager().getErrors()) {
        for (const std::string& line : lines) {
            // The count runs across all shaders, and the break leaves only the inner loop. With 4
            // lines from one shader and 5 from the next, 4 and 2 are shown; later shaders stop at
            // their first line.
            if (shown++ >= kShaderLines)
                break;
            messages.addMessage("shader " + name + ": " + line);
        }
    }
    if (!demo)
        return;
    const std::vector<std::string>& errors = demo->getScriptErrors();
    for (size_t i = 0; i < errors.size() && i < static_cast<size_t>(kScriptLines); ++i)
        messages.addMessage(scriptName + ": " + errors[i]);
}

}  // namespace democore
