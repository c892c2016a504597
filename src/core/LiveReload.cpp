// Live reload scheduling: classifies changed data files by the resource they
// hold and runs each kind's reload once per burst of events.

#include "core/LiveReload.h"

#include <algorithm>
#include <cctype>

#include "base/Log.h"

namespace democore {

namespace {

// Sorts changed paths into kinds of resource and delays each kind's reload until its files have
// been quiet. noteChanges() files a name under its kind and restarts that kind's wait; runDue(),
// called again and again with the current tick, runs the installed action and empties the list.
// Actions must be installed before changes are noted, because a change of a kind without one is
// dropped.
std::string lowercase(std::string text)
{
    // The cast through unsigned char matters: tolower is undefined for negative char values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    // The size test comes first so that the subtraction cannot wrap around for a short text.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The enum value is the index into `pending`; the place of None exists but noteChanges() never
// fills it.
int slot(DataKind kind)
{
    return static_cast<int>(kind);
}

}  // namespace

const char* dataKindText(DataKind kind)
{
    switch (kind) {
    case DataKind::Script:
        return "script";
    case DataKind::Shader:
        return "shaders";
    case DataKind::Picture:
        return "picture";
    case DataKind::Mesh:
        return "mesh";
    case DataKind::Spline:
        return "spline";
    case DataKind::Poem:
        return "poem";
    default:
        return "nothing";
    }
}

DataChange classifyDataPath(const std::string& path, const std::string& scriptName)
{
    const size_t slash = path.find('/');
    const std::string folder = slash == std::string::npos ? "" : lowercase(path.substr(0, slash));
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string lower = lowercase(file);
    // `file` is all that follows the first slash, so another slash means a deeper folder:
    // "shaders/old/a.fs" is ignored.
    if (file.empty() || file[0] == '.' || endsWith(file, "~") || file.find('/') != std::string::npos)
        return {};
    if (folder.empty())
        return lower == lowercase(scriptName) ? DataChange{DataKind::Script, file} : DataChange{};
    // Folders and extensions match in either case, and the name is passed on in lower case:
    // "Shaders/Plain.FS" gives "plain.fs".
    if (folder == "shaders" && (endsWith(lower, ".vs") || endsWith(lower, ".fs")))
        return {DataKind::Shader, lower};
    if (folder == "graphics" && (endsWith(lower, ".png") || endsWith(lower, ".jpg")))
        return {DataKind::Picture, lower};
    if (folder == "meshes" && endsWith(lower, ".obj"))
        return {DataKind::Mesh, lower};
    // Splines keep their spelling and lose the 4 characters of the extension: "Camera.txt" gives
    // "Camera".
    if (folder == "splines" && endsWith(lower, ".txt"))
        return {DataKind::Spline, file.substr(0, file.size() - 4)};
    if (folder == "poems")
        return {DataKind::Poem, file};
    return {};
}

LiveReload::LiveReload(std::string script) : scriptName(std::move(script)) {}

void LiveReload::setAction(DataKind kind, Action action)
{
    pending[slot(kind)].action = std::move(action);
}

void LiveReload::noteChanges(const std::vector<std::string>& paths, int nowMs)
{
    for (const std::string& path : paths) {
        const DataChange change = classifyDataPath(path, scriptName);
        if (change.kind == DataKind::None)
            continue;
        Pending& entry = pending[slot(change.kind)];
        if (!entry.action)
            continue;
        if (std::find(entry.names.begin(), entry.names.end(), change.name) == entry.names.end())
            entry.names.push_back(change.name);
        // Refreshed for a name already listed too: events at 1000 and 1040 put the reload at 1100,
        // not 1060.
        entry.lastEventMs = nowMs;
    }
}

int LiveReload::runDue(int nowMs)
{
    int ran = 0;
    for (Pending& entry : pending) {
        // The wait belongs to the kind, so one file still being written holds back the others of
        // its kind.
        if (entry.names.empty() || nowMs - entry.lastEventMs < kSettleMs)
            continue;
        std::vector<std::string> names;
        // Emptied before the action runs, so the action works on its own list and the entry is
        // ready for new changes.
        names.swap(entry.names);
        std::string list;
        for (const std::string& name : names)
            list += (list.empty() ? "" : ", ") + name;
        // The loop variable is a reference into the array, so its distance from the start is the
        // kind's number.
        logLine(std::string("reloading ") + dataKindText(static_cast<DataKind>(&entry - pending)) +
                " after a change on disk: " + list);
        entry.action(names);
        ++ran;
    }
    return ran;
}

bool LiveReload::hasPending() const
{
    return std::any_of(std::begin(pending), std::end(pending),
                       [](const Pending& entry) { return !entry.names.empty(); });
}

}  // namespace democore
