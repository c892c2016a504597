// Frame times of every scene of the production's timeline, in a real window
// (run under a display, e.g. xvfb-run -a -s "-screen 0 1920x1080x24").
//
// For each display mode and each "Neon lights" setting a child process starts
// the production as `vella --capture` does (no dialog, no music, the virtual
// 60 Hz clock), then for every timeline entry steps the demo to a busy moment
// of it and times a span of whole frames there: clock, update, clear, draw
// (through the glow chain with Neon lights), swap and glFinish. In the same
// process it times two floors: a frame that only clears and swaps, and an
// empty frame through the whole glow chain. The parent prints one table with
// the median and 95th percentile of each and the ratio of each median to the
// matching floor (clear+swap without Neon lights, glow with them).
//
// Run `scene_frames --help` for the options.

#include <GL/glew.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ProductionStartup.h"
#include "base/Log.h"
#include "core/Demo.h"
#include "platform/GLWindow.h"
#include "render/DemoSystem.h"
#include "script/InertContext.h"

using namespace democore;

namespace {

struct Mode {
    int width = 0;
    int height = 0;
    std::string text() const { return std::to_string(width) + "x" + std::to_string(height); }
};

struct Options {
    std::vector<std::string> scenes;  // empty: all
    std::vector<Mode> modes = {{1280, 720}, {1920, 1080}};
    std::vector<bool> neon = {false, true};
    int spanMs = 2000;
    int warmupMs = 500;
    int floorFrames = 30;  // per floor, before each scene
    int samples = -1;      // -1: the configuration dialog's default
    int at = -1;           // centre of the span for a single scene
    std::string dataDir;
};

const char* const kHelp =
    "usage: scene_frames [options]   (needs a display: xvfb-run -a -s \"-screen 0 1920x1080x24\")\n"
    "  --scene NAME[,NAME...]   only these scenes (timeline names; default all)\n"
    "  --mode WxH[,WxH...]      window sizes (default 1280x720,1920x1080)\n"
    "  --neon off|on|both       Neon lights setting (default both)\n"
    "  --span MS                measured span of each scene on the virtual clock (default 2000)\n"
    "  --at MS                  centre of the span, within the entry (only with a single --scene)\n"
    "  --warmup MS              frames drawn untimed just before the span (default 500)\n"
    "  --floor-frames N         frames of each floor timed before each scene (default 30)\n"
    "  --samples N              multisampling (default: the configuration dialog's, 8 -> 4 under Xvfb)\n"
    "  --data DIR               directory holding data/ (default: the source tree)\n";

std::vector<std::string> splitList(const std::string& text)
{
    std::vector<std::string> items;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ','))
        if (!item.empty())
            items.push_back(item);
    return items;
}

bool parseInt(const std::string& text, int& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || parsed < 0 || parsed > 100000000)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

bool parseOptions(int argc, char** argv, Options& options, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--help" || name == "-h") {
            error = "";
            return false;
        }
        if (i + 1 >= argc) {
            error = "missing value after " + name;
            return false;
        }
        const std::string value = argv[++i];
        bool ok = true;
        if (name == "--scene") {
            options.scenes = splitList(value);
            ok = !options.scenes.empty();
        } else if (name == "--mode") {
            options.modes.clear();
            for (const std::string& item : splitList(value)) {
                Mode mode;
                char rest = 0;
                if (std::sscanf(item.c_str(), "%dx%d%c", &mode.width, &mode.height, &rest) != 2 || mode.width < 16 ||
                    mode.height < 16 || mode.width > 8192 || mode.height > 8192) {
                    ok = false;
                    break;
                }
                options.modes.push_back(mode);
            }
            ok = ok && !options.modes.empty();
        } else if (name == "--neon") {
            if (value == "off")
                options.neon = {false};
            else if (value == "on")
                options.neon = {true};
            else if (value == "both")
                options.neon = {false, true};
            else
                ok = false;
        } else if (name == "--span") {
            ok = parseInt(value, options.spanMs) && options.spanMs >= 100;
        } else if (name == "--at") {
            ok = parseInt(value, options.at);
        } else if (name == "--warmup") {
            ok = parseInt(value, options.warmupMs);
        } else if (name == "--floor-frames") {
            ok = parseInt(value, options.floorFrames) && options.floorFrames >= 1;
        } else if (name == "--samples") {
            ok = parseInt(value, options.samples);
        } else if (name == "--data") {
            options.dataDir = value;
        } else {
            error = "unknown option " + name;
            return false;
        }
        if (!ok) {
            error = "bad value '" + value + "' for " + name;
            return false;
        }
    }
    if (options.at >= 0 && options.scenes.size() != 1) {
        error = "--at needs exactly one --scene";
        return false;
    }
    return true;
}

struct Stats {
    int count = 0;
    double median = 0.0;
    double p95 = 0.0;
};

// Median (mean of the middle two for an even count) and the nearest-rank
// 95th percentile, in ms.
Stats summarise(std::vector<double> values)
{
    Stats stats;
    stats.count = static_cast<int>(values.size());
    if (values.empty())
        return stats;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    stats.median = n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    const size_t rank = static_cast<size_t>(std::ceil(0.95 * static_cast<double>(n)));
    stats.p95 = values[std::max<size_t>(rank, 1) - 1];
    return stats;
}

// ---------------------------------------------------------------------------
// Child: one mode, one Neon lights setting
// ---------------------------------------------------------------------------

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A production that draws nothing: the glow floor is the frame loop's own
// drawing (clearing as it does) around empty content.
class EmptyContent : public InertContext {};

class Runner {
public:
    Runner(Production& production, bool neon) : production(production), system(getDemoSystem()), neon(neon) {}

    // One frame of the production on the virtual clock (glFinish waits
    // until it is drawn); without drawing only the clock step and update.
    void frame(bool draw)
    {
        if (!draw) {
            production.step();
            return;
        }
        production.frame();
        glFinish();
    }

    double clearFloor()
    {
        const Clock::time_point start = Clock::now();
        const float clear = neon ? 0.0f : 1.0f;
        glClearColor(clear, clear, clear, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        system.swapBuffers();
        glFinish();
        return millisecondsSince(start);
    }

    double glowFloor()
    {
        const Clock::time_point start = Clock::now();
        EmptyContent empty;
        Production::drawFrame(empty, 0.0f, true, false);
        system.swapBuffers();
        glFinish();
        return millisecondsSince(start);
    }

    double timedFrame()
    {
        const Clock::time_point start = Clock::now();
        frame(true);
        return millisecondsSince(start);
    }

private:
    Production& production;
    DemoSystem& system;
    bool neon;
};

void sendLine(int fd, const std::string& line)
{
    const std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

std::string formatStats(const std::string& name, const Stats& stats)
{
    char text[160];
    std::snprintf(text, sizeof text, "row\t%s\t%d\t%.3f\t%.3f", name.c_str(), stats.count, stats.median, stats.p95);
    return text;
}

int runChild(const Options& options, const Mode& mode, bool neon, int fd)
{
    std::ostringstream log;
    benchsupport::StartupSettings settings;
    settings.width = mode.width;
    settings.height = mode.height;
    settings.samples = options.samples;
    settings.neon = neon;
    std::unique_ptr<Production> production = benchsupport::startUnattended(settings, log);
    if (!production) {
        sendLine(fd, "error\tno window or OpenGL context for " + mode.text());
        std::fputs(log.str().c_str(), stderr);
        return 1;
    }
    DemoSystem& system = getDemoSystem();
    GLWindow* window = system.getWindow();
    int samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    sendLine(fd, std::string("info\t") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
                     std::to_string(window->getWidth()) + "x" + std::to_string(window->getHeight()) + ", " +
                     std::to_string(samples) + " samples");

    // The spans, in timeline order (the virtual clock only runs forward).
    struct Span {
        std::string scene;
        int entryStart;
        int start;
        int end;
    };
    std::vector<Span> spans;
    for (TimelineEntry* entry : production->getDemo()->getEntriesByStart()) {
        if (!options.scenes.empty() &&
            std::find(options.scenes.begin(), options.scenes.end(), entry->sceneName) == options.scenes.end())
            continue;
        int centre = benchsupport::busyMoment(*entry);
        if (options.at >= 0)
            centre = std::clamp(options.at, entry->start, entry->end);
        const int start = std::max(entry->start, centre - options.spanMs / 2);
        const int end = std::min(entry->end, start + options.spanMs);
        if (end > start)  // an empty entry has nothing to measure
            spans.push_back({entry->sceneName, entry->start, start, end});
    }
    std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    if (spans.empty()) {
        sendLine(fd, "error\tno timeline entry matches the scenes asked for");
        return 1;
    }

    Runner runner(*production, neon);
    VirtualClock& clock = system.getVirtualClock();
    std::vector<double> clearTimes;
    std::vector<double> glowTimes;
    for (const Span& span : spans) {
        // Floors next to each scene, so both see the same machine load.
        for (int i = 0; i < options.floorFrames; ++i)
            clearTimes.push_back(runner.clearFloor());
        if (neon)
            for (int i = 0; i < options.floorFrames; ++i)
                glowTimes.push_back(runner.glowFloor());

        // Straight to the entry's start (the first update simulates the steps
        // on the way). From there every 60 Hz frame is stepped, the last ones drawn.
        if (static_cast<int>(clock.now()) < span.entryStart)
            clock.advanceTo(span.entryStart - 1);
        while (static_cast<int>(clock.now()) < span.start - options.warmupMs)
            runner.frame(false);
        while (static_cast<int>(clock.now()) < span.start)
            runner.frame(true);
        std::vector<double> times;
        while (static_cast<int>(clock.now()) < span.end)
            times.push_back(runner.timedFrame());
        sendLine(fd, formatStats(span.scene, summarise(times)));
    }
    sendLine(fd, formatStats("floor:clear", summarise(clearTimes)));
    if (neon)
        sendLine(fd, formatStats("floor:glow", summarise(glowTimes)));

    production->finish();
    production.reset();
    redirectLog(nullptr);
    return 0;
}

// ---------------------------------------------------------------------------
// Parent: one child per mode and setting, then the table
// ---------------------------------------------------------------------------

struct Row {
    std::string name;
    std::string mode;
    bool neon = false;
    Stats stats;
};

// Runs one child and collects its rows; false when it failed.
bool runMeasurement(const Options& options, const Mode& mode, bool neon, std::vector<Row>& rows,
                    std::vector<std::string>& infos)
{
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("scene_frames: pipe");
        return false;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) {
        std::perror("scene_frames: fork");
        return false;
    }
    if (child == 0) {
        close(fds[0]);
        const int code = runChild(options, mode, neon, fds[1]);
        close(fds[1]);
        std::fflush(stderr);
        _exit(code);
    }
    close(fds[1]);
    std::string output;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        output.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);

    std::stringstream lines(output);
    std::string line;
    std::vector<Row> scenes;
    bool failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::stringstream parts(line);
        std::string field;
        while (std::getline(parts, field, '\t'))
            fields.push_back(field);
        if (fields.size() == 5 && fields[0] == "row") {
            Row row;
            row.name = fields[1];
            row.mode = mode.text();
            row.neon = neon;
            row.stats.count = std::atoi(fields[2].c_str());
            row.stats.median = std::atof(fields[3].c_str());
            row.stats.p95 = std::atof(fields[4].c_str());
            // Floors first, then the scenes in timeline order.
            (row.name.rfind("floor:", 0) == 0 ? rows : scenes).push_back(row);
        } else if (fields.size() == 2 && fields[0] == "info") {
            infos.push_back(mode.text() + (neon ? " neon: " : ": ") + fields[1]);
        } else if (fields.size() == 2 && fields[0] == "error") {
            std::fprintf(stderr, "scene_frames: %s\n", fields[1].c_str());
            failed = true;
        }
    }
    rows.insert(rows.end(), scenes.begin(), scenes.end());
    if (failed)
        std::fprintf(stderr, "scene_frames: the run at %s%s failed\n", mode.text().c_str(),
                     neon ? " with Neon lights" : "");
    return !failed;
}

// The empty glow frame against clear+swap, both timed in the Neon lights run
// of a mode: what the glow chain itself costs.
void printGlowFloorRatios(const std::vector<Row>& rows)
{
    for (const Row& glowFloor : rows) {
        if (glowFloor.name != "floor:glow")
            continue;
        for (const Row& clearFloor : rows) {
            if (clearFloor.name == "floor:clear" && clearFloor.neon && clearFloor.mode == glowFloor.mode &&
                clearFloor.stats.median > 0.0) {
                const double value = glowFloor.stats.median / clearFloor.stats.median;
                std::printf("glow floor over clear+swap, %s: %.2f  %s\n", glowFloor.mode.c_str(), value,
                            value <= 1.5 ? "ok (<=1.5)" : "over 1.5");
            }
        }
    }
}

void printTable(const std::vector<Row>& rows, const std::vector<std::string>& infos)
{
    double load[3] = {0, 0, 0};
    if (FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3)
            load[0] = load[1] = load[2] = 0;
        std::fclose(file);
    }
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
    std::printf("scene frame times, %s, load average %.2f %.2f %.2f\n", stamp, load[0], load[1], load[2]);
    for (const std::string& info : infos)
        std::printf("  %s\n", info.c_str());
    std::printf("ratio: median over the clear+swap floor without Neon lights, over the glow floor with them\n\n");

    auto floorOf = [&](const Row& row) -> double {
        const std::string name = row.neon ? "floor:glow" : "floor:clear";
        for (const Row& other : rows)
            if (other.name == name && other.mode == row.mode && other.neon == row.neon)
                return other.stats.median;
        return 0.0;
    };
    std::printf("%-14s %-10s %-4s %6s %10s %10s %8s  %s\n", "scene", "mode", "neon", "frames", "median ms", "p95 ms",
                "ratio", "target");
    for (const Row& row : rows) {
        const double floor = floorOf(row);
        const bool isFloor = row.name.rfind("floor:", 0) == 0;
        char ratio[32] = "-";
        const char* verdict = "";
        if (floor > 0.0 && !(isFloor && row.name != (row.neon ? "floor:glow" : "floor:clear"))) {
            const double value = row.stats.median / floor;
            std::snprintf(ratio, sizeof ratio, "%.2f", value);
            if (!isFloor) {
                const double limit = row.neon ? 1.5 : 3.0;
                verdict = value <= limit ? (row.neon ? "ok (<=1.5)" : "ok (<=3)") : (row.neon ? "over 1.5" : "over 3");
            }
        }
        std::printf("%-14s %-10s %-4s %6d %10.2f %10.2f %8s  %s\n", row.name.c_str(), row.mode.c_str(),
                    row.neon ? "on" : "off", row.stats.count, row.stats.median, row.stats.p95, ratio, verdict);
    }
    printGlowFloorRatios(rows);
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        if (error.empty()) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        std::fprintf(stderr, "scene_frames: %s\n%s", error.c_str(), kHelp);
        return 2;
    }
    std::error_code ignored;
    const std::filesystem::path root = options.dataDir.empty() ? std::filesystem::path(VELLA_BENCH_SOURCE_DIR)
                                                               : std::filesystem::absolute(options.dataDir, ignored);
    if (!std::filesystem::is_regular_file(root / "data" / "script.txt", ignored)) {
        std::fprintf(stderr, "scene_frames: no data/script.txt in %s\n", root.c_str());
        return 2;
    }
    // log.txt would be opened in the current directory; children send the
    // log to memory instead and print it only when they fail.
    if (chdir(root.c_str()) != 0) {
        std::fprintf(stderr, "scene_frames: cannot enter %s\n", root.c_str());
        return 2;
    }

    std::vector<Row> rows;
    std::vector<std::string> infos;
    bool ok = true;
    for (const Mode& mode : options.modes)
        for (bool neon : options.neon)
            ok = runMeasurement(options, mode, neon, rows, infos) && ok;
    printTable(rows, infos);
    return ok ? 0 : 1;
}
