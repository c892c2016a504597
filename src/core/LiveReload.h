#pragma once
// Which resource a changed file under data/ is, and when to reload it. Saves
// arrive as bursts of file events (an editor's temporary file, a rename, two
// writes); a kind of resource is reloaded once, after its files have been
// quiet for a moment, with one log line per reload. The reload itself is an
// action the owner installs per kind.

#include <functional>
#include <string>
#include <vector>

namespace democore {

enum class DataKind { None, Script, Shader, Picture, Mesh, Spline, Poem, Count };

struct DataChange {
    DataKind kind = DataKind::None;
    // The resource's name: the file name, for splines without ".txt".
    std::string name;
};

// What a path relative to data/ ("shaders/plain.fs") holds. scriptName is
// the production's script file in data/ ("script.txt"); other top-level
// files (the saved copy F5 writes, editor backups) are None, and so are
// hidden files, backups ending in "~" and unknown extensions.
DataChange classifyDataPath(const std::string& path, const std::string& scriptName);

class LiveReload {
public:
    using Action = std::function<void(const std::vector<std::string>& names)>;

    // Quiet time after the last event of a kind before it is reloaded.
    static constexpr int kSettleMs = 60;

    explicit LiveReload(std::string scriptName);

    // The reload of one kind, given the names that changed (each once).
    void setAction(DataKind kind, Action action);

    // Files (relative to data/) reported changed at nowMs.
    void noteChanges(const std::vector<std::string>& paths, int nowMs);
    // Runs the reload of every kind quiet for kSettleMs; returns how many ran.
    int runDue(int nowMs);
    bool hasPending() const;

private:
    struct Pending {
        std::vector<std::string> names;
        int lastEventMs = 0;
        Action action;
    };

    std::string scriptName;
    Pending pending[static_cast<int>(DataKind::Count)];
};

// "script", "shaders", ...: how a kind reads in the log.
const char* dataKindText(DataKind kind);

}  // namespace democore
