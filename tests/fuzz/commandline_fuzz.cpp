// Fuzz target: the command line. The input is split at NUL bytes into the
// arguments after the program name. Whatever parses must make a consistent
// configuration preset and, for an offline render, a frame plan whose frames
// lie in the chosen span; whatever is refused must say why.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/CommandLine.h"
#include "core/RenderPlan.h"

namespace {

// Real command lines have a dozen arguments; more only repeats options.
constexpr size_t kMaxArguments = 64;
// The production's end time, standing in for the script's when --to is absent.
constexpr int kScriptEndTime = 200000;

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void checkRenderPlan(const democore::CommandLineOptions& options)
{
    const int from = options.fromMs >= 0 ? options.fromMs : 0;
    const int to = options.toMs >= 0 ? options.toMs : kScriptEndTime;
    const democore::RenderPlan plan(options.fps, from, to);
    check(plan.getFrameCount() >= 0);
    if (plan.getFrameCount() > 0) {
        const std::int64_t last = plan.getFirstFrame() + plan.getFrameCount() - 1;
        check(plan.frameTimeMs(plan.getFirstFrame()) >= from);
        check(plan.frameTimeMs(last) < to);
    }
    check(!plan.startSecondsText().empty() && !plan.durationSecondsText().empty());
}

void checkAccepted(const democore::CommandLineOptions& options)
{
    const democore::ConfigPreset preset = democore::toConfigPreset(options);
    if (options.capturing()) {
        check(preset.noDialog && !preset.sound);
    }
    check(options.fps >= 1 && options.fps <= 240);
    // Capture times keep the order given (a later one may seek back).
    for (const int time : options.captureTimes) {
        check(time >= 0);
    }
    if (options.rendering() && !options.help) {
        checkRenderPlan(options);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > vellafuzz::kMaxTextInput) {
        return -1;
    }
    std::vector<std::string> args;
    const std::string text = vellafuzz::asText(data, size);
    size_t start = 0;
    while (start < text.size() && args.size() < kMaxArguments) {
        size_t end = text.find('\0', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const democore::CommandLineResult result = democore::parseCommandLine(args);
    if (result.ok) {
        checkAccepted(result.options);
    } else {
        check(!result.error.empty());
    }
    return 0;
}
