// Where start-up time goes: runs the production's start-up step by step (the
// same steps, in the same order, as the program) and the first frame, and
// prints the time of each step since the process started, plus every log
// line with the moment it was written (so the steps inside the demo's
// construction, such as loading the music, show too). Needs a display.
//
// usage: startup_phases [--mode WxH] [--neon] [--no-music] [--data DIR]

#include <GL/glew.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "ProductionStartup.h"
#include "base/Log.h"
#include "platform/GLWindow.h"
#include "platform/ProcessClock.h"

using namespace democore;

namespace {

struct Stamped {
    double ms;
    std::string text;
    double cpuMs = 0.0;  // CPU time of the whole process (all threads) so far
};

double processCpuMs()
{
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    return static_cast<double>(cpu.tv_sec) * 1000.0 + static_cast<double>(cpu.tv_nsec) / 1e6;
}

// Collects log lines with the process age at which each was completed.
class StampingBuffer : public std::streambuf {
public:
    std::vector<Stamped> lines;

protected:
    int overflow(int c) override
    {
        if (c == traits_type::eof())
            return 0;
        if (c == '\n') {
            lines.push_back({ProcessClock::millisecondsSinceStart(), current});
            current.clear();
        } else {
            current.push_back(static_cast<char>(c));
        }
        return c;
    }

private:
    std::string current;
};

}  // namespace

int main(int argc, char** argv)
{
    benchsupport::StartupSettings settings;
    settings.music = true;
    std::string dataDir = VELLA_BENCH_SOURCE_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mode" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &settings.width, &settings.height) != 2) {
                std::fprintf(stderr, "startup_phases: bad mode %s\n", argv[i]);
                return 2;
            }
        } else if (arg == "--neon") {
            settings.neon = true;
        } else if (arg == "--no-music") {
            settings.music = false;
        } else if (arg == "--data" && i + 1 < argc) {
            dataDir = argv[++i];
        } else {
            std::fprintf(stderr, "usage: startup_phases [--mode WxH] [--neon] [--no-music] [--data DIR]\n");
            return 2;
        }
    }
    if (chdir(dataDir.c_str()) != 0) {
        std::fprintf(stderr, "startup_phases: cannot enter %s\n", dataDir.c_str());
        return 2;
    }
    StampingBuffer buffer;
    std::ostream stamped(&buffer);
    redirectLog(&stamped);
    GLWindow::setErrorBoxesEnabled(false);

    std::vector<Stamped> marks;
    const double atMain = ProcessClock::millisecondsSinceStart();
    marks.push_back({atMain, "process start to main", processCpuMs()});
    auto mark = [&](const char* name) {
        marks.push_back({ProcessClock::millisecondsSinceStart(), name, processCpuMs()});
    };
    std::unique_ptr<Production> production = benchsupport::startProduction(settings, mark);
    if (!production) {
        redirectLog(nullptr);
        std::fprintf(stderr, "startup_phases: no window could be opened\n");
        return 1;
    }

    // The first frame, as the frame loop draws it.
    production->frame();
    glFinish();
    mark("first frame");
    const long peak = ProcessClock::peakResidentKilobytes();

    production->finish();
    production.reset();
    mark("teardown");
    redirectLog(nullptr);

    std::printf("%-30s %10s %10s %10s\n", "step", "ends at ms", "took ms", "CPU ms");
    double previous = 0.0;
    double previousCpu = 0.0;
    for (const Stamped& m : marks) {
        std::printf("%-30s %10.0f %10.0f %10.0f\n", m.text.c_str(), m.ms, m.ms - previous, m.cpuMs - previousCpu);
        previous = m.ms;
        previousCpu = m.cpuMs;
    }
    std::printf("CPU ms: all threads of the process (music decoding and the rasteriser's included)\n");
    std::printf("peak resident memory at the first frame: %.1f MB\n\n", static_cast<double>(peak) / 1024.0);
    std::printf("log lines with the process age when written:\n");
    for (const Stamped& line : buffer.lines) {
        // The log's own time stamp (20 characters) is replaced by the age.
        const std::string text = line.text.size() > 24 ? line.text.substr(24) : line.text;
        std::printf("%8.0f  %s\n", line.ms, text.c_str());
    }
    return 0;
}
