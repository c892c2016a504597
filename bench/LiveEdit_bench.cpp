// What watching data/ costs a frame with nothing saved: LiveEdit::frame over
// a watched temporary tree (one non-blocking read of the inotify
// descriptor and the empty error lists), next to the same call without a
// watch. Run with bench/run.sh or directly; the two are compared in one run.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/Demo.h"
#include "core/LiveEdit.h"

namespace {

namespace fs = std::filesystem;

void frameCost(benchmark::State& state, bool watch)
{
    const fs::path previous = fs::current_path();
    const fs::path root = fs::temp_directory_path() / ("vella_livebench_" + std::to_string(::getpid()));
    fs::create_directories(root / "data" / "shaders");
    std::ofstream(root / "data" / "script.txt") << "\n";
    fs::current_path(root);
    democore::Demo demo(democore::ProductionType::Demo);
    demo.setScriptPath("data/script.txt");
    democore::LiveEdit live;
    live.start(demo, watch);
    for (auto _ : state)
        live.frameAt(0);
    fs::current_path(previous);
    fs::remove_all(root);
}

void BM_FrameWatching(benchmark::State& state)
{
    frameCost(state, true);
}
void BM_FrameNotWatching(benchmark::State& state)
{
    frameCost(state, false);
}

}  // namespace

BENCHMARK(BM_FrameWatching);
BENCHMARK(BM_FrameNotWatching);
