// One fixed 10 ms update step of each scene at a busy moment, headless (no
// window, no drawing): the production script's parameters and timeline, the
// scene stepped from its entry's start to one second before the moment, then
// 200 timed steps (two seconds of demo time) around it. Time per step is the
// mean over those 200 steps.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include "base/Log.h"
#include "core/Demo.h"
#include "math/Random.h"
#include "render/DemoSystem.h"
#include "render/MeshManager.h"
#include "scenes/Scene.h"
#include "scenes/SceneRegistry.h"
#include "script/ScriptLoader.h"
#include "sync/SyncManager.h"

using namespace democore;

namespace {

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

const std::filesystem::path sourceRoot = std::filesystem::path(__FILE__).parent_path().parent_path();

// The step the demo runs for an active entry at time t.
void step(Scene& scene, int t, int start, int end)
{
    getDemoSystem().getTimer().seekTo(t);
    getSyncManager().updateBeats(t);
    scene.setProgress(end > start ? static_cast<float>(t - start) / static_cast<float>(end - start) : 0.0f);
    scene.update();
    getSyncManager().clearBeatFlags();
}

void BM_SceneUpdate(benchmark::State& state, const std::string& name, int busy)
{
    static NullBuffer nothing;
    static std::ostream quiet(&nothing);
    redirectLog(&quiet);
    static Demo* demo = [] {
        Demo* parsed = new Demo(ProductionType::Demo);
        ScriptLoader().parseScript((sourceRoot / "data" / "script.txt").string(), *parsed);
        getMeshManager().loadMeshes((sourceRoot / "data" / "meshes").string() + "/");
        registerScenes(*parsed);
        return parsed;
    }();

    const TimelineEntry* entry = nullptr;
    for (const auto& candidate : demo->getTimeline())
        if (candidate->sceneName == name)
            entry = candidate.get();
    Scene* scene = demo->getScene(name);
    if (entry == nullptr || scene == nullptr) {
        state.SkipWithError("scene not on the timeline");
        return;
    }
    randomSeed(12345);
    scene->init();
    const int first = std::max(entry->start, busy - 1000);
    for (int t = entry->start; t < first; t += 10)
        step(*scene, t, entry->start, entry->end);
    int t = first;
    for (auto _ : state) {
        step(*scene, t, entry->start, entry->end);
        t += 10;
    }
    redirectLog(nullptr);
}

// The same busy moments as the frame benchmark (scene_frames).
BENCHMARK_CAPTURE(BM_SceneUpdate, credits, std::string("credits"), 10000)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_SceneUpdate, concentric, std::string("concentric"), 27500)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_SceneUpdate, trollheim, std::string("trollheim"), 47700)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_SceneUpdate, wovenmesh, std::string("wovenmesh"), 69300)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_SceneUpdate, sextuplet, std::string("sextuplet"), 98000)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_SceneUpdate, bauhaus, std::string("bauhaus"), 120000)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_SceneUpdate, fivefold, std::string("fivefold"), 140000)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_SceneUpdate, globe, std::string("globe"), 162000)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_SceneUpdate, participation, std::string("participation"), 184000)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_SceneUpdate, greetings, std::string("greetings"), 200300)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
