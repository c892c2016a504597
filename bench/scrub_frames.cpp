// Scrubbing back at frame rate: a sync editor moving its row cursor back one
// row every frame while the demo is paused, in developer mode, in a real
// window (run under a display, e.g. xvfb-run -a -s "-screen 0 1920x1080x24").
//
// For each moment (by default every timeline entry's busy moment) the
// production jumps there, then times three runs of frames: standing still
// (the drawing alone), seeking back one row before each frame (the whole
// frame: seek, update, drawing, swap, glFinish) and the same seeks without
// drawing (the update alone: restarting the scenes and simulating to the new
// time). Run `scrub_frames --help` for the options.

#include <GL/glew.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ProductionStartup.h"
#include "base/Log.h"
#include "core/Demo.h"
#include "render/DemoSystem.h"

using namespace democore;

namespace {

struct Options {
    int width = 1280;
    int height = 720;
    bool neon = false;
    bool gui = false;
    int rowMs = 50;  // 150 bpm, 8 rows a beat: 20 rows a second
    int frames = 60;
    std::vector<int> moments;  // empty: each entry's busy moment
    std::vector<std::string> names;
    std::string dataDir;
};

const char* const kHelp =
    "usage: scrub_frames [options]   (needs a display: xvfb-run -a -s \"-screen 0 1920x1080x24\")\n"
    "  --mode WxH          window size (default 1280x720)\n"
    "  --neon off|on       Neon lights (default off)\n"
    "  --gui               the developer GUI shown\n"
    "  --row MS            the step back before each frame (default 50: 150 bpm, 8 rows a beat)\n"
    "  --frames N          frames timed in each run (default 60)\n"
    "  --at MS[,MS...]     the moments (default: each timeline entry's busy moment)\n"
    "  --data DIR          directory holding data/ (default: the source tree)\n";

bool parseNumber(const std::string& text, int low, int high, int& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || parsed < low || parsed > high)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--gui") {
            options.gui = true;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const std::string value = argv[++i];
        bool ok = true;
        if (name == "--mode") {
            char rest = 0;
            ok = std::sscanf(value.c_str(), "%dx%d%c", &options.width, &options.height, &rest) == 2 &&
                 options.width >= 16 && options.height >= 16;
        } else if (name == "--neon") {
            ok = value == "on" || value == "off";
            options.neon = value == "on";
        } else if (name == "--row") {
            ok = parseNumber(value, 1, 10000, options.rowMs);
        } else if (name == "--frames") {
            ok = parseNumber(value, 5, 100000, options.frames);
        } else if (name == "--at") {
            std::stringstream items(value);
            std::string item;
            int moment = 0;
            while (ok && std::getline(items, item, ','))
                if ((ok = parseNumber(item, 0, 100000000, moment)))
                    options.moments.push_back(moment);
        } else if (name == "--data") {
            options.dataDir = value;
        } else {
            ok = false;
        }
        if (!ok)
            return false;
    }
    return true;
}

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time of this thread, which the machine's load hardly changes.
double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

double percentile95(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t rank = (values.size() * 95 + 99) / 100;
    return values[std::max<size_t>(rank, 1) - 1];
}

class Scrubber {
public:
    Scrubber(Production& production, int rowMs) : production(production), system(getDemoSystem()), rowMs(rowMs) {}

    // A run of frames; each seeks back one row first when `seek`, and is
    // drawn when `draw`. The times of the frames in ms (wall clock, or this
    // thread's CPU time when `cpu`).
    std::vector<double> run(int frames, bool seek, bool draw, bool cpu = false)
    {
        std::vector<double> times;
        for (int i = 0; i < frames; ++i) {
            const Clock::time_point start = Clock::now();
            const double cpuStart = threadCpuMilliseconds();
            if (seek)
                system.jumpTo(system.getTime() - rowMs);
            if (draw) {
                production.frame();
                glFinish();
            } else {
                production.step();
            }
            times.push_back(cpu ? threadCpuMilliseconds() - cpuStart : millisecondsSince(start));
        }
        return times;
    }

private:
    Production& production;
    DemoSystem& system;
    int rowMs;
};

std::string loadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// The scene drawn at a time (the first of the active entries by start).
std::string sceneAt(Demo& demo, int time)
{
    for (TimelineEntry* entry : demo.getEntriesByStart())
        if (time >= entry->start && time < entry->end)
            return entry->sceneName;
    return "-";
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fputs(kHelp, stderr);
        return 2;
    }
    const std::string dataDir = options.dataDir.empty() ? VELLA_BENCH_SOURCE_DIR : options.dataDir;
    if (chdir(dataDir.c_str()) != 0) {
        std::fprintf(stderr, "scrub_frames: cannot enter %s\n", dataDir.c_str());
        return 2;
    }
    std::ostringstream log;
    benchsupport::StartupSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.neon = options.neon;
    settings.developer = true;
    std::unique_ptr<Production> production = benchsupport::startUnattended(settings, log);
    if (!production) {
        std::fputs(log.str().c_str(), stderr);
        std::fputs("scrub_frames: no window or OpenGL context\n", stderr);
        return 1;
    }
    Demo& demo = *production->getDemo();
    DemoSystem& system = getDemoSystem();
    system.setGuiVisible(options.gui);
    // An editor pauses the demo while its cursor moves.
    demo.togglePause();
    if (options.moments.empty())
        for (TimelineEntry* entry : demo.getEntriesByStart()) {
            options.moments.push_back(benchsupport::busyMoment(*entry));
            options.names.push_back(entry->sceneName);
        }

    std::printf("scrubbing back %d ms a frame, %dx%d, Neon lights %s, GUI %s, %ld CPUs, load average %s\n",
                options.rowMs, options.width, options.height, options.neon ? "on" : "off",
                options.gui ? "shown" : "hidden", sysconf(_SC_NPROCESSORS_ONLN), loadAverage().c_str());
    std::printf("%-14s %8s %11s %11s %11s %9s %10s %10s\n", "scene", "at ms", "still ms", "scrub ms", "scrub p95",
                "scrub fps", "update ms", "(CPU ms)");
    Scrubber scrubber(*production, options.rowMs);
    const int span = options.rowMs * options.frames;
    for (size_t i = 0; i < options.moments.size(); ++i) {
        const int moment = options.moments[i];
        const std::string name = i < options.names.size() ? options.names[i] : sceneAt(demo, moment);
        // Each run starts a little after the moment, so it scrubs back through it.
        const int start = moment + span / 2;
        system.jumpTo(start);
        scrubber.run(3, false, true);
        const std::vector<double> still = scrubber.run(options.frames, false, true);
        const std::vector<double> scrub = scrubber.run(options.frames, true, true);
        system.jumpTo(start);
        scrubber.run(1, false, false);
        const std::vector<double> update = scrubber.run(options.frames, true, false);
        system.jumpTo(start);
        scrubber.run(1, false, false);
        const std::vector<double> updateCpu = scrubber.run(options.frames, true, false, true);
        const double scrubMedian = median(scrub);
        std::printf("%-14s %8d %11.2f %11.2f %11.2f %9.1f %10.2f %10.2f\n", name.c_str(), moment, median(still),
                    scrubMedian, percentile95(scrub), 1000.0 / scrubMedian, median(update), median(updateCpu));
    }
    std::printf("load average after: %s\n", loadAverage().c_str());
    production->finish();
    production.reset();
    redirectLog(nullptr);
    return 0;
}
