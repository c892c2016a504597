// Every scene under absurd scripts: each numeric parameter of its namespace
// set to 0, to a negative value and to 1e9, and the namespace emptied. The
// scene is initialised, stepped 2,000 times and drawn every few steps; it
// must neither crash, hang nor grow the process by a gigabyte, and each run
// must finish within a time bound. A watchdog ends the process with the
// scene's name if a run hangs, so a stuck loop fails instead of stalling.

#include "SceneWindowSupport.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <unistd.h>

#include "../SceneTestSupport.h"
#include "render/FontManager.h"
#include "render/ShaderManager.h"
#include "scenes/SceneRegistry.h"

using namespace democore;

namespace {

constexpr int kSteps = 2000;
constexpr int kDrawEvery = 25;
constexpr int kViewportWidth = 64;
constexpr int kViewportHeight = 36;
// A run that has not returned by then is stuck. Below it, a run's time is
// printed but not judged: it follows the machine's load, not the scene.
constexpr double kWatchdogSeconds = 120.0;
constexpr long kMaxGrowthBytes = 1L << 30;

// Ends the process when an armed deadline passes: a scene stuck in a loop
// never returns to the test, so the test cannot fail it any other way.
class Watchdog {
public:
    Watchdog() : thread([this] { watch(); }) {}
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        thread.join();
    }
    void arm(const std::string& what, double seconds)
    {
        std::lock_guard<std::mutex> lock(mutex);
        label = what;
        deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                          std::chrono::duration<double>(seconds));
        armed = true;
        wake.notify_all();
    }
    void disarm()
    {
        std::lock_guard<std::mutex> lock(mutex);
        armed = false;
    }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!stopping) {
            if (!armed) {
                wake.wait(lock);
                continue;
            }
            if (wake.wait_until(lock, deadline) == std::cv_status::timeout && armed && !stopping &&
                std::chrono::steady_clock::now() >= deadline) {
                std::fprintf(stderr, "SceneTorture: %s still running after %.0f s, giving up\n", label.c_str(),
                             kWatchdogSeconds);
                std::fflush(stderr);
                std::_Exit(1);
            }
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::string label;
    std::chrono::steady_clock::time_point deadline;
    bool armed = false;
    bool stopping = false;
    std::thread thread;
};

long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Replaces every numeric parameter of a namespace (floats, ints, vectors,
// colours, ranges) by one value; strings, bools and blend factors stay.
void setNumbers(ParamNamespace& space, float v)
{
    const ParamNamespace old = space;
    space.clearParameters();
    for (const auto& [name, value] : old.getFloats()) {
        space.addFloat(name, v);
    }
    for (const auto& [name, value] : old.getInts()) {
        space.addInt(name, static_cast<int>(v));
    }
    for (const auto& [name, value] : old.getVector3s()) {
        space.addVector3(name, Vector3(v, v, v));
    }
    for (const auto& [name, value] : old.getColor3s()) {
        space.addColor3(name, Color3(v, v, v));
    }
    for (const auto& [name, value] : old.getColor4s()) {
        space.addColor4(name, Color4(v, v, v, v));
    }
    for (const auto& [name, value] : old.getRanges()) {
        space.addRange(name, Range(v, v));
    }
    for (const auto& [name, value] : old.getStrings()) {
        space.addString(name, value);
    }
    for (const auto& [name, value] : old.getBools()) {
        space.addBool(name, value);
    }
    for (const auto& [name, value] : old.getBlendmodes()) {
        space.addBlendmode(name, value);
    }
}

// The production's scenes, each with its namespace of the same name; their
// spans come from the production's script.
const char* const kScenes[] = {"credits", "concentric", "trollheim", "wovenmesh",     "sextuplet",
                               "bauhaus", "fivefold",   "globe",     "participation", "greetings"};

struct Variant {
    const char* label;
    bool removed;
    float value;
};

const Variant kVariants[] = {
    {"zero", false, 0.0f},    {"negative", false, -7.5f},   {"1e9", false, 1.0e9f},
    {"1e-4", false, 1.0e-4f}, {"no namespace", true, 0.0f},
};

class SceneTorture : public scenetest::SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        VELLA_REQUIRE_WINDOW();
        scenetest::loadProductionResources();
        registerScenes(demo);
    }

    // Init, kSteps update steps (the clock wraps inside the entry, as when a
    // developer jumps back) and a draw every kDrawEvery steps.
    void torture(Scene& scene, const scripttest::TimelineRecord& entry)
    {
        const int span = entry.end - entry.start;
        scene.init();
        for (int i = 0; i < kSteps; ++i) {
            const int offset = (10 * i) % span;
            scenetest::setDemoTime(entry.start + offset);
            scene.setProgress(static_cast<float>(offset) / static_cast<float>(span));
            scene.update();
            getSyncManager().clearBeatFlags();
            if (i % kDrawEvery == kDrawEvery - 1) {
                getDemoSystem().setPerspective();
                glViewport(0, 0, kViewportWidth, kViewportHeight);
                glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                glEnable(GL_DEPTH_TEST);
                scene.draw();
            }
        }
        glFinish();
    }

    Demo demo{democore::ProductionType::Demo};
};

TEST_F(SceneTorture, AbsurdParametersNeitherHangNorExhaustMemory)
{
    Watchdog watchdog;
    for (const char* name : kScenes) {
        Scene* scene = demo.getScene(name);
        ASSERT_NE(scene, nullptr) << name;
        for (const Variant& variant : kVariants) {
            const std::string what = std::string(name) + " with " + variant.label;
            getParamManager().clearParameters();
            getSyncManager().clear();
            getMeshManager().clear();
            scripttest::TimelineRecord entry;
            ASSERT_TRUE(scenetest::findEntry(loadProductionScript(), name, entry));
            ParamNamespace& space = getParamManager().getNamespace(name);
            ASSERT_FALSE(space.getFloats().empty() && space.getInts().empty() && space.getRanges().empty())
                << name << " has no numeric parameters in the script";
            if (variant.removed) {
                space.clearParameters();
            } else {
                setNumbers(space, variant.value);
            }
            log.str("");
            while (glGetError() != GL_NO_ERROR) {
            }

            const long before = residentBytes();
            const auto started = std::chrono::steady_clock::now();
            watchdog.arm(what, kWatchdogSeconds);
            torture(*scene, entry);
            watchdog.disarm();
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            const long grown = residentBytes() - before;

            EXPECT_LT(grown, kMaxGrowthBytes) << what << " grew by " << grown / (1 << 20) << " MB";
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << what;
            EXPECT_EQ(getShaderManager().getCurrentShader(), nullptr) << what << " left a shader bound";
            std::printf("[ torture  ] %-28s %6.2f s %+6ld MB\n", what.c_str(), seconds, grown / (1 << 20));
            std::fflush(stdout);
            scene->release();
        }
    }
}

}  // namespace
