#pragma once
// Shared by the scene tests: a clean parameter and sync state per test, a
// demo clock moved by hand, a geometry digest, and the parameter lists of
// each scene for the missing / zero / negative runs.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "base/Log.h"
#include "core/Demo.h"
#include "math/Color3.h"
#include "math/Range.h"
#include "math/Vector3.h"
#include "render/DemoSystem.h"
#include "render/MeshManager.h"
#include "scenes/Scene.h"
#include "script/ParamManager.h"
#include "script/ScriptLoader.h"
#include "sync/SyncManager.h"

namespace scenetest {

// FNV-1a over the bits of floats and ints: two builds are the same content
// exactly when their digests agree.
class Digest {
public:
    void add(float value)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        addBits(bits);
    }
    void add(int value) { addBits(static_cast<std::uint32_t>(value)); }
    void add(const Vector3& v)
    {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(const Color3& c)
    {
        add(c.r);
        add(c.g);
        add(c.b);
    }
    std::uint64_t value() const { return hash; }

private:
    void addBits(std::uint32_t bits)
    {
        for (int i = 0; i < 4; ++i) {
            hash ^= (bits >> (8 * i)) & 0xffu;
            hash *= 1099511628211ull;
        }
    }
    std::uint64_t hash = 1469598103934665603ull;
};

// Moves the demo clock and the beats to a time, as the frame loop does.
inline void setDemoTime(int ms)
{
    democore::getDemoSystem().getTimer().seekTo(ms);
    democore::getSyncManager().updateBeats(ms);
}

// Runs update steps the way the demo does: each 10 ms step at its own time,
// progress over [startMs, endMs), beat flags cleared after every step.
inline void runSteps(democore::Scene& scene, int steps, int startMs, int endMs)
{
    for (int i = 0; i < steps; ++i) {
        const int t = startMs + 10 * i;
        setDemoTime(t);
        const float span = static_cast<float>(endMs - startMs);
        scene.setProgress(span > 0.0f ? static_cast<float>(t - startMs) / span : 0.0f);
        scene.update();
        democore::getSyncManager().clearBeatFlags();
    }
}

// The same with a fixed progress.
inline void runStepsAt(democore::Scene& scene, int steps, int startMs, float progress)
{
    for (int i = 0; i < steps; ++i) {
        setDemoTime(startMs + 10 * i);
        scene.setProgress(progress);
        scene.update();
        democore::getSyncManager().clearBeatFlags();
    }
}

// Empty parameters, sync records and materials; the log goes to memory so
// the expected "missing" lines do not flood the output.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        democore::redirectLog(&log);
        democore::getParamManager().clearParameters();
        democore::getSyncManager().clear();
        democore::getMeshManager().clear();
        setDemoTime(0);
    }
    void TearDown() override
    {
        democore::redirectLog(nullptr);
        democore::getParamManager().clearParameters();
        democore::getSyncManager().clear();
        democore::getMeshManager().clear();
        setDemoTime(0);
    }

    // Parses the production's own script (namespaces, sync, materials) and
    // returns its timeline.
    std::vector<scripttest::TimelineRecord> loadProductionScript()
    {
        scripttest::RecordingContext production(democore::ProductionType::Demo);
        democore::ScriptLoader().parseScript(std::string(VELLA_SOURCE_DIR) + "/data/script.txt", production);
        return production.timeline;
    }

    std::ostringstream log;
};

// A scene's entry on a timeline; a failed assertion when it has none.
inline ::testing::AssertionResult findEntry(const std::vector<scripttest::TimelineRecord>& timeline,
                                            const std::string& scene, scripttest::TimelineRecord& entry)
{
    for (const scripttest::TimelineRecord& record : timeline) {
        if (record.scene == scene) {
            entry = record;
            return ::testing::AssertionSuccess();
        }
    }
    return ::testing::AssertionFailure() << scene << " has no entry on the production's timeline";
}

// One parameter a scene reads: its type and name.
struct Param {
    enum Type { Float, Int, Vector, Colour, RangeType };
    Type type;
    const char* name;
};

// Stores every parameter of the list in a namespace with one value: v for
// floats and ints, (v, v, v) for vectors and colours, (v, v/2) for ranges
// (so a negative v gives a reversed range).
inline void fillNamespace(const std::string& space, const std::vector<Param>& params, float v)
{
    democore::ParamManager& manager = democore::getParamManager();
    for (const Param& p : params) {
        switch (p.type) {
        case Param::Float:
            manager.addFloat(space, p.name, v);
            break;
        case Param::Int:
            manager.addInt(space, p.name, static_cast<int>(v));
            break;
        case Param::Vector:
            manager.addVector3(space, p.name, Vector3(v, v, v));
            break;
        case Param::Colour:
            manager.addColor3(space, p.name, Color3(v, v, v));
            break;
        case Param::RangeType:
            manager.addRange(space, p.name, Range(v, v / 2.0f));
            break;
        }
    }
}

}  // namespace scenetest
