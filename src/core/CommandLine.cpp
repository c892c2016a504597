// Command-line parsing: options, their values and the one-line errors.

#include "core/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace democore {

namespace {

// A whole decimal number in [low, high], nothing else.
bool parseInt(const std::string& text, int low, int high, int& value)
{
    if (text.empty() || text.size() > 10)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
    if (parsed < low || parsed > high)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// WxH or WxH@HZ.
bool parseMode(const std::string& text, CommandLineOptions& options)
{
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    const std::size_t at = text.find('@', x);
    const std::string width = text.substr(0, x);
    const std::string height = text.substr(x + 1, at == std::string::npos ? std::string::npos : at - x - 1);
    int w = 0, h = 0, hz = -1;
    if (!parseInt(width, 1, 16384, w) || !parseInt(height, 1, 16384, h))
        return false;
    if (at != std::string::npos && !parseInt(text.substr(at + 1), 1, 1000, hz))
        return false;
    options.width = w;
    options.height = h;
    options.refreshRate = hz;
    return true;
}

// T1,T2,... in milliseconds, at least one; kept sorted without repeats.
bool parseTimes(const std::string& text, std::vector<int>& times)
{
    std::size_t begin = 0;
    while (true) {
        const std::size_t comma = text.find(',', begin);
        int value = 0;
        if (!parseInt(text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin), 0,
                      INT_MAX, value))
            return false;
        times.push_back(value);
        if (comma == std::string::npos)
            break;
        begin = comma + 1;
    }
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return true;
}

}  // namespace

CommandLineResult parseCommandLine(const std::vector<std::string>& args)
{
    CommandLineResult result;
    CommandLineOptions& options = result.options;
    auto fail = [&result](const std::string& message) {
        result.ok = false;
        result.error = message;
        return result;
    };
    bool timesGiven = false;
    bool fpsGiven = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        const auto needsValue = [&](const char* what) { return "option " + arg + " needs " + what; };

        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--no-dialog") {
            options.noDialog = true;
        } else if (arg == "--windowed") {
            options.fullscreen = 0;
        } else if (arg == "--fullscreen") {
            options.fullscreen = 1;
        } else if (arg == "--no-sound") {
            options.noSound = true;
        } else if (arg == "--neon") {
            options.neon = true;
        } else if (arg == "--poetry") {
            options.poetry = true;
        } else if (arg == "--developer") {
            options.developer = true;
        } else if (arg == "--watch") {
            options.watch = 1;
        } else if (arg == "--no-watch") {
            options.watch = 0;
        } else if (arg == "--mode") {
            if (!hasValue)
                return fail(needsValue("a mode WxH or WxH@HZ"));
            if (!parseMode(args[++i], options))
                return fail("bad display mode '" + args[i] + "' (expected WxH or WxH@HZ, e.g. 1280x720@60)");
        } else if (arg == "--samples") {
            if (!hasValue)
                return fail(needsValue("a sample count"));
            int samples = 0;
            if (!parseInt(args[++i], 0, 16, samples) ||
                (samples != 0 && samples != 2 && samples != 4 && samples != 8 && samples != 16))
                return fail("bad sample count '" + args[i] + "' (expected 0, 2, 4, 8 or 16)");
            options.samples = samples;
        } else if (arg == "--data") {
            if (!hasValue || args[i + 1].empty())
                return fail(needsValue("a directory"));
            options.dataDir = args[++i];
        } else if (arg == "--capture") {
            if (!hasValue || args[i + 1].empty())
                return fail(needsValue("a directory"));
            options.captureDir = args[++i];
        } else if (arg == "--at") {
            if (!hasValue)
                return fail(needsValue("a list of times in ms"));
            options.captureTimes.clear();
            if (!parseTimes(args[++i], options.captureTimes))
                return fail("bad capture times '" + args[i] + "' (expected milliseconds T1,T2,...)");
            timesGiven = true;
        } else if (arg == "--render" || arg == "--frames") {
            if (!hasValue || args[i + 1].empty())
                return fail(needsValue(arg == "--render" ? "a video file" : "a directory"));
            (arg == "--render" ? options.renderOutput : options.framesDir) = args[++i];
        } else if (arg == "--fps") {
            if (!hasValue)
                return fail(needsValue("a frame rate"));
            if (!parseInt(args[++i], 1, 240, options.fps))
                return fail("bad frame rate '" + args[i] + "' (expected 1 to 240 frames per second)");
            fpsGiven = true;
        } else if (arg == "--from" || arg == "--to") {
            if (!hasValue)
                return fail(needsValue("a time in ms"));
            int& time = arg == "--from" ? options.fromMs : options.toMs;
            if (!parseInt(args[++i], 0, INT_MAX, time))
                return fail("bad time '" + args[i] + "' for " + arg + " (expected milliseconds, 0 or more)");
        } else if (arg == "--no-pbo") {
            options.noPixelBuffers = true;
        } else {
            return fail("unknown option '" + arg + "' (see --help)");
        }
    }
    if (options.help)
        return result;
    if (!options.renderOutput.empty() && !options.framesDir.empty())
        return fail("--render and --frames exclude each other (a video or PNG frames)");
    if (options.rendering() && !options.captureDir.empty())
        return fail("--capture and --render/--frames exclude each other");
    if (options.rendering() && options.poetry)
        return fail("--render and --frames play the demo, not the poetry disk");
    if (!options.captureDir.empty() && !timesGiven)
        return fail("--capture needs --at T1,T2,...");
    if (options.captureDir.empty() && timesGiven)
        return fail("--at needs --capture DIR");
    if (!options.rendering()) {
        if (options.fromMs >= 0 || options.toMs >= 0)
            return fail("--from and --to need --render FILE or --frames DIR");
        if (fpsGiven && options.captureDir.empty())
            return fail("--fps needs --render FILE, --frames DIR or --capture DIR");
    }
    if (options.noPixelBuffers && options.renderOutput.empty())
        return fail("--no-pbo needs --render FILE");
    if (options.toMs >= 0 && options.fromMs >= options.toMs)
        return fail("--from " + std::to_string(options.fromMs) + " is not before --to " +
                    std::to_string(options.toMs));
    return result;
}

std::string commandLineHelp()
{
    return "usage: vella [options]\n"
           "\n"
           "Plays the production. Without --no-dialog the configuration dialog\n"
           "chooses the display mode, multisampling, fullscreen, sound and glow.\n"
           "\n"
           "  --help               show this text and exit\n"
           "  --no-dialog          accept the preselected settings, show no dialog\n"
           "  --windowed           play in a window\n"
           "  --fullscreen         play fullscreen\n"
           "  --mode WxH[@HZ]      display mode, e.g. 1280x720 or 1920x1080@60\n"
           "  --samples N          multisampling: 0, 2, 4, 8 or 16 samples\n"
           "  --no-sound           play the music silently (time still follows it)\n"
           "  --neon               switch the glow effect (\"Neon lights\") on\n"
           "  --poetry             run the poetry disk (data/poetry.txt) instead\n"
           "                       of the demo\n"
           "  --developer          developer mode (live keys, Tab GUI), whatever the\n"
           "                       script's democonfig says\n"
           "  --watch, --no-watch  reload data/ files when they are saved (default:\n"
           "                       on in developer mode, off otherwise)\n"
           "  --data DIR           directory that holds data/ (default: the current\n"
           "                       directory if it has data/script.txt, else the\n"
           "                       executable's directory)\n"
           "  --capture DIR        render without music on a fixed clock (--fps) and\n"
           "  --at T1,T2,...       write DIR/frame_T.png at each time T (ms), then exit\n"
           "  --render FILE        render to a video: H.264 and the music through\n"
           "                       ffmpeg (e.g. demo.mp4), window 1280x720 unless\n"
           "                       --mode; Ctrl+C stops and keeps a playable file\n"
           "  --frames DIR         render to PNG frames DIR/frame_000000.png, ...\n"
           "  --fps N              frames per second of --render, --frames and\n"
           "                       --capture (1 to 240, default 60)\n"
           "  --from MS            first time rendered (default 0)\n"
           "  --to MS              end of the render (default: the script's end time)\n"
           "  --no-pbo             read frames back without pixel buffer objects\n"
           "\n"
           "Bad values print one line on stderr and exit with code 2.\n";
}

ConfigPreset toConfigPreset(const CommandLineOptions& options)
{
    ConfigPreset preset;
    preset.noDialog = options.noDialog || options.capturing();
    preset.fullscreen = options.fullscreen;
    if (options.capturing() && options.fullscreen < 0)
        preset.fullscreen = 0;
    if (options.width > 0 && options.height > 0) {
        preset.width = options.width;
        preset.height = options.height;
        preset.refreshRate = options.refreshRate > 0 ? options.refreshRate : 0;
    } else if (options.rendering()) {
        // A video's size should not depend on the desktop it was made on.
        preset.width = 1280;
        preset.height = 720;
        preset.refreshRate = 0;
    }
    preset.samples = options.samples;
    preset.sound = !options.noSound && !options.capturing();
    preset.neon = options.neon;
    return preset;
}

}  // namespace democore
