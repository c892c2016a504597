#pragma once
// The process-wide registry of splines by name, and the loader and saver of
// their files: <directory><name>.txt, by default in data/splines/, with the
// user's saved copies (when they live elsewhere) read first. The registry
// does not own the splines; whoever registers one keeps it alive.

#include "math/Spline.h"

#include <map>
#include <string>

namespace demomath {

class SplineManager {
public:
    // Registers the spline under its present name, replacing that entry.
    void addSpline(Spline* spline);
    void removeSpline(const std::string& name);
    // The spline, or null after logging "cannot find spline <name>".
    Spline* getSpline(const std::string& name) const;
    // The named spline's value at the current demo time, or 0 after the same log line.
    float getSplineValue(const std::string& name) const;
    float getSplineValue(const std::string& name, int time) const;

    // Reads <save directory><name>.txt, or when there is none
    // <directory><name>.txt, into the spline (adding to its points,
    // replacing the settings the file has). Logs "loadspline file <path>".
    // A name that is empty or holds a path separator, ".." or a control
    // character is refused with a log line. False when the name was refused, the file could not be
    // read or some line was skipped.
    bool loadSpline(const std::string& name, Spline& spline);
    // Reads the file of `current` into `loaded`, a fresh spline with its
    // name, type, stiffness, tension and bias, leaving `current` alone. True
    // when the file read cleanly (see loadSpline).
    bool loadFreshSpline(const Spline& current, Spline& loaded);
    // Writes the spline to <save directory><its name>.txt (atomically: a temporary
    // file renamed over the old one), creating the directory when missing.
    // Refuses names as loadSpline does. False on failure, with a log line;
    // a failed write leaves the old file as it was.
    bool saveSpline(const Spline& spline);

    // Where the files live, with a trailing '/'. Applies to the next load or save.
    void setDirectory(const std::string& path);
    const std::string& getDirectory() const { return directory; }
    // Where saves go and are read from first; empty: the directory above.
    void setSaveDirectory(const std::string& path);
    const std::string& getSaveDirectory() const { return saveDirectory.empty() ? directory : saveDirectory; }

private:
    std::map<std::string, Spline*> splines;
    std::string directory = "data/splines/";
    std::string saveDirectory;
};

SplineManager& getSplineManager();

}  // namespace demomath
