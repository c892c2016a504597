// Spline registry and spline files: name checks, reading through the shared
// line reader and writing through the atomic line writer.

#include "math/SplineManager.h"
#include "base/ProcessWide.h"

#include "base/DemoTime.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "math/SplineFile.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace demomath {

namespace {

void logRefusedName(const std::string& name)
{
    // Control characters are shown as '?' so the log line stays one line.
    std::string shown = name.substr(0, 80);
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = '?';
        }
    }
    democore::logLine("refusing spline name \"" + shown +
                      "\": a name must not be empty or contain '/', '\\', \"..\" or control characters");
}

}  // namespace

void SplineManager::addSpline(Spline* spline)
{
    if (spline != nullptr) {
        // The key is the name at this moment: a later setName on the spline leaves the entry under
        // the old name. A replaced spline is only dropped from the map, not deleted.
        splines[spline->getName()] = spline;
    }
}

void SplineManager::removeSpline(const std::string& name)
{
    splines.erase(name);
}

Spline* SplineManager::getSpline(const std::string& name) const
{
    const auto found = splines.find(name);
    if (found == splines.end()) {
        // Every failed lookup logs, so a caller asking for a missing name each frame adds a line
        // each time.
        democore::logLine("cannot find spline " + name);
        return nullptr;
    }
    return found->second;
}

float SplineManager::getSplineValue(const std::string& name) const
{
    return getSplineValue(name, democore::currentDemoTime());
}

float SplineManager::getSplineValue(const std::string& name, int time) const
{
    const Spline* spline = getSpline(name);
    return spline != nullptr ? spline->getValue(time) : 0.0f;
}

bool SplineManager::loadSpline(const std::string& name, Spline& spline)
{
    if (!isValidSplineName(name)) {
        logRefusedName(name);
        return false;
    }
    std::error_code error;
    // With no save directory set, getSaveDirectory() returns the main directory, and both lookups
    // use the same path.
    std::string path = democore::resolvePathIgnoringCase(getSaveDirectory() + name + ".txt");
    if (!std::filesystem::is_regular_file(path, error))
        path = democore::resolvePathIgnoringCase(directory + name + ".txt");
    std::vector<std::string> lines;
    const bool opened = democore::readLines(path, lines, true);
    // Logged before the result is checked, so the line also appears for a file that could not be
    // opened.
    democore::logLine("loadspline file " + path);
    if (!opened) {
        return false;
    }
    // Lines are applied as they are read, so false can still mean a partly filled spline. A name
    // line in the file replaces the spline's name, which may then differ from the one asked for.
    return readSplineLines(lines, spline, path);
}

bool SplineManager::loadFreshSpline(const Spline& current, Spline& loaded)
{
    // Starting empty matters because reading appends control points to those already there. The
    // range is not copied and returns to 0..1. The two arguments must be different objects, or
    // this line would wipe the source.
    loaded = Spline();
    loaded.setName(current.getName());
    loaded.setType(current.getType());
    loaded.setStiffness(current.getStiffness());
    loaded.setTension(current.getTension());
    loaded.setBias(current.getBias());
    return loadSpline(current.getName(), loaded);
}

bool SplineManager::saveSpline(const Spline& spline)
{
    const std::string& name = spline.getName();
    if (!isValidSplineName(name)) {
        logRefusedName(name);
        return false;
    }
    std::error_code error;
    // The error is not checked here; if the directory could not be made, the write below fails and
    // reports it.
    std::filesystem::create_directories(getSaveDirectory(), error);
    // An existing file whose name differs only in case is overwritten rather
    // than joined by a second one that loading could not tell apart.
    const std::string path = democore::resolvePathIgnoringCase(getSaveDirectory() + name + ".txt");
    std::string reason;
    if (!democore::writeLines(path, writeSplineLines(spline), &reason)) {
        democore::logLine("could not save spline file " + path + " (" + reason + "): nothing there was changed");
        return false;
    }
    democore::logLine("savespline file " + path);
    return true;
}

namespace {

std::string withTrailingSlash(std::string path)
{
    // An empty path stays empty, which setSaveDirectory needs to mean "use the main directory"; a
    // slash would turn it into the root. "saves" becomes "saves/", so names can be appended
    // directly.
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

}  // namespace

void SplineManager::setDirectory(const std::string& path)
{
    directory = withTrailingSlash(path);
}

void SplineManager::setSaveDirectory(const std::string& path)
{
    saveDirectory = withTrailingSlash(path);
}

SplineManager& getSplineManager()
{
    return democore::processWide<SplineManager>();
}

}  // namespace demomath
