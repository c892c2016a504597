// Replays a fuzz target's kept inputs without libFuzzer: every file of the
// directories (or the files) named on the command line goes through the
// target once, in name order. A finding aborts as it did under the fuzzer,
// so the test fails; the count of inputs replayed is printed at the end.
//
// With --cost first, each input is also measured: its run time and how far it
// raised the process's peak resident memory (reset before each input through
// /proc/self/clear_refs). The slowest and the largest inputs are listed, and
// every input under 4 KiB that took over 100 ms or raised the peak by over
// 64 MB. The slowest few are run twice more and keep their quickest time, so
// a moment of another process's load does not count against them.

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

namespace {

constexpr size_t kSmallInput = 4096;
constexpr double kSlowMs = 100.0;
constexpr double kLargeMb = 64.0;
constexpr size_t kListed = 3;

std::vector<fs::path> inputsOf(const fs::path& path)
{
    std::vector<fs::path> files;
    if (fs::is_directory(path)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
    } else {
        files.push_back(path);
    }
    return files;
}

std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void runOnce(const std::string& bytes)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// A kB figure of /proc/self/status ("VmRSS", "VmHWM").
long statusKb(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, key.size() + 1, key + ":") == 0) {
            return std::stol(line.substr(key.size() + 1));
        }
    }
    return 0;
}

struct Cost {
    fs::path file;
    size_t bytes = 0;
    double ms = 0.0;
    double peakMb = 0.0;
};

// One run: freed memory is handed back first and the peak set to the
// present size, so the peak afterwards is this input's own.
Cost measure(const fs::path& file, const std::string& bytes)
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = statusKb("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    runOnce(bytes);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    Cost cost;
    cost.file = file;
    cost.bytes = bytes.size();
    cost.ms = took.count();
    cost.peakMb = static_cast<double>(std::max(0L, statusKb("VmHWM") - before)) / 1024.0;
    return cost;
}

std::string describe(const Cost& cost)
{
    std::ostringstream out;
    out << std::fixed << std::setprecision(1) << std::setw(8) << cost.ms << " ms " << std::setw(7) << cost.peakMb
        << " MB " << std::setw(7) << cost.bytes << " B  " << cost.file.filename().string();
    return out.str();
}

void report(std::vector<Cost>& costs)
{
    if (costs.empty()) {
        return;
    }
    std::sort(costs.begin(), costs.end(), [](const Cost& a, const Cost& b) { return a.ms > b.ms; });
    for (size_t i = 0; i < std::min(kListed, costs.size()); ++i) {
        const std::string bytes = readAll(costs[i].file);
        for (int again = 0; again < 2; ++again) {
            costs[i].ms = std::min(costs[i].ms, measure(costs[i].file, bytes).ms);
        }
    }
    std::sort(costs.begin(), costs.end(), [](const Cost& a, const Cost& b) { return a.ms > b.ms; });
    std::cout << "slowest:\n";
    for (size_t i = 0; i < std::min(kListed, costs.size()); ++i) {
        std::cout << "  " << describe(costs[i]) << "\n";
    }
    std::vector<Cost> bySize = costs;
    std::sort(bySize.begin(), bySize.end(), [](const Cost& a, const Cost& b) { return a.peakMb > b.peakMb; });
    std::cout << "largest peak increase:\n";
    for (size_t i = 0; i < std::min(kListed, bySize.size()); ++i) {
        std::cout << "  " << describe(bySize[i]) << "\n";
    }
    size_t over = 0;
    for (const Cost& cost : costs) {
        if (cost.bytes < kSmallInput && (cost.ms > kSlowMs || cost.peakMb > kLargeMb)) {
            std::cout << "over the limits: " << describe(cost) << "\n";
            ++over;
        }
    }
    std::cout << over << " inputs under " << kSmallInput << " bytes over " << kSlowMs << " ms or " << kLargeMb
              << " MB\n";
}

}  // namespace

int main(int argc, char** argv)
{
    int first = 1;
    const bool cost = argc > 1 && std::string(argv[1]) == "--cost";
    if (cost) {
        ++first;
    }
    std::vector<Cost> costs;
    int replayed = 0;
    for (int i = first; i < argc; ++i) {
        if (!fs::exists(argv[i])) {
            std::cerr << "no such input: " << argv[i] << "\n";
            return 1;
        }
        for (const fs::path& file : inputsOf(argv[i])) {
            const std::string bytes = readAll(file);
            if (cost) {
                costs.push_back(measure(file, bytes));
            } else {
                runOnce(bytes);
            }
            ++replayed;
        }
    }
    std::cout << "replayed " << replayed << " inputs\n";
    if (cost) {
        report(costs);
    }
    return replayed > 0 ? 0 : 1;
}
