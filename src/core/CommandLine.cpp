// Command-line parsing: options, their values and the one-line errors.

#include "core/CommandLine.h"

#include "core/HelpText.h"
#include "core/TrackEditorLink.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace democore {

namespace {

// A whole decimal number in [low, high], nothing else.
bool parseInt(const std::string& text, int low, int high, int& value)
{
    // Ten characters are enough for INT_MAX (2147483647) and too few to overflow strtoll. An
    // eleventh is refused even when it is a leading zero.
    if (text.empty() || text.size() > 10)
        return false;
    // Refuses signs and spaces too, which strtoll would accept: "-5", "+5" and " 5" all fail.
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
    // Compared as long long before the cast: "9999999999" passes the length test but does not fit
    // an int. The caller's value is untouched on every failure.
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
    // For "1280x720@60" x is 4 and at is 8, so the height is the 3 characters from index 5. An '@'
    // ahead of the 'x' stays in the width and fails there as a non-digit.
    const std::size_t at = text.find('@', x);
    const std::string width = text.substr(0, x);
    const std::string height = text.substr(x + 1, at == std::string::npos ? std::string::npos : at - x - 1);
    int w = 0, h = 0, hz = -1;
    if (!parseInt(width, 1, 16384, w) || !parseInt(height, 1, 16384, h))
        return false;
    // hz stays -1 without an '@'. The options are written only after all parts have passed, so a
    // bad mode changes none of them.
    if (at != std::string::npos && !parseInt(text.substr(at + 1), 1, 1000, hz))
        return false;
    options.width = w;
    options.height = h;
    options.refreshRate = hz;
    return true;
}

// T1,T2,... in milliseconds, at least one; kept in the order given, repeats
// too (a time before the one ahead of it is a seek back).
bool parseTimes(const std::string& text, std::vector<int>& times)
{
    std::size_t begin = 0;
    while (true) {
        const std::size_t comma = text.find(',', begin);
        int value = 0;
        // An empty piece fails in parseInt, so "", "5," and "5,,9" are all refused. Times read
        // before a bad piece stay in the list.
        if (!parseInt(text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin), 0, INT_MAX,
                      value))
            return false;
        times.push_back(value);
        if (comma == std::string::npos)
            break;
        begin = comma + 1;
    }
    return true;
}

// The preset names for an error line: "draft, upload or master".
std::string qualityNames()
{
    std::string names;
    const std::vector<QualityPreset>& presets = qualityPresets();
    // The first name is tested before the last, so a single preset would be listed without a stray
    // " or ".
    for (std::size_t i = 0; i < presets.size(); ++i)
        names += (i == 0 ? "" : i + 1 == presets.size() ? " or " : ", ") + std::string(presets[i].name);
    return names;
}

// Whether the file name ends in "." + extension, in any letter case.
bool hasExtension(const std::string& path, const std::string& extension)
{
    const std::string ending = "." + extension;
    // At least one character must stand before the dot, so ".mp4" alone is no match for "mp4". The
    // test also keeps the iterator below from starting ahead of the path.
    if (path.size() <= ending.size())
        return false;
    return std::equal(ending.begin(), ending.end(), path.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [](char a, char b) { return std::tolower(a) == std::tolower(b); });
}

}  // namespace

// Works in two stages. The loop reads the options in order and stops at the first bad one; the
// checks after it compare options with each other, so their order on the command line does not
// matter. A repeated option overwrites its earlier value. On failure the options read so far stay
// in the result, with ok false.
CommandLineResult parseCommandLine(const std::vector<std::string>& args)
{
    CommandLineResult result;
    CommandLineOptions& options = result.options;
    auto fail = [&result](const std::string& message) {
        result.ok = false;
        result.error = message;
        return result;
    };
    // These flags record that an option was given where its value cannot tell: "--fps 60" leaves
    // options.fps just as the default does.
    bool timesGiven = false;
    bool fpsGiven = false;
    bool qualityGiven = false;
    bool conversionGiven = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Says only that another argument follows, not that it is a value: "--samples --neon" is
        // reported as the bad sample count '--neon'.
        const bool hasValue = i + 1 < args.size();
        const auto needsValue = [&](const char* what) { return "option " + arg + " needs " + what; };

        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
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
            // ++i steps onto the value, so args[i] in the message is the rejected text and the
            // loop's own step then passes it. The other options with a value advance the same way.
            if (!parseMode(args[++i], options))
                return fail("bad display mode '" + args[i] + "' (expected WxH or WxH@HZ, e.g. 1280x720@60)");
        } else if (arg == "--samples") {
            if (!hasValue)
                return fail(needsValue("a sample count"));
            int samples = 0;
            // Read into a local first: 3 lies within parseInt's range but is not an allowed count,
            // and must not reach the options.
            if (!parseInt(args[++i], 0, 16, samples) ||
                (samples != 0 && samples != 2 && samples != 4 && samples != 8 && samples != 16))
                return fail("bad sample count '" + args[i] + "' (expected 0, 2, 4, 8 or 16)");
            options.samples = samples;
        } else if (arg == "--data") {
            // hasValue is tested first because args[i + 1] exists only then. An empty directory is
            // refused since an empty dataDir means the option was not given.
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
            // A second --at replaces the first list; without the clear the two would be joined.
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
            // Both options share one branch through this reference. The lower bound of 0 keeps -1
            // free to mean not given.
            int& time = arg == "--from" ? options.fromMs : options.toMs;
            if (!parseInt(args[++i], 0, INT_MAX, time))
                return fail("bad time '" + args[i] + "' for " + arg + " (expected milliseconds, 0 or more)");
        } else if (arg == "--loops") {
            if (!hasValue)
                return fail(needsValue("a number of passes"));
            if (!parseInt(args[++i], 1, 1000000, options.loops))
                return fail("bad pass count '" + args[i] + "' for --loops (expected 1 to 1000000)");
        } else if (arg == "--sync") {
            // The address is optional: a following option is not one.
            if (hasValue && !args[i + 1].empty() && args[i + 1][0] != '-')
                options.syncAddress = args[++i];
            options.sync = true;
            std::string host;
            int port = 0;
            std::string error;
            // host and port are discarded: the call only checks the address, so that a bad one is
            // reported here, and the options keep the text.
            if (!TrackEditorLink::parseAddress(options.syncAddress, host, port, error))
                return fail(error);
        } else if (arg == "--blur") {
            if (!hasValue)
                return fail(needsValue("a number of moments"));
            if (!parseInt(args[++i], 1, 64, options.blur))
                return fail("bad moment count '" + args[i] + "' for --blur (expected 1 to 64)");
        } else if (arg == "--quality") {
            if (!hasValue)
                return fail(needsValue("a preset"));
            if (!parseQuality(args[++i], options.quality))
                return fail("bad quality '" + args[i] + "' (expected " + qualityNames() + ")");
            qualityGiven = true;
        } else if (arg == "--jobs") {
            if (!hasValue)
                return fail(needsValue("a number of processes or 'auto'"));
            // 0 stands for auto and cannot be typed as a number, because parseInt starts at 1
            // here. farming() counts it as a render in pieces, since it differs from 1.
            if (args[++i] == "auto")
                options.jobs = 0;
            else if (!parseInt(args[i], 1, 1024, options.jobs))
                return fail("bad job count '" + args[i] + "' (expected 1 to 1024 or auto)");
        } else if (arg == "--pieces") {
            if (!hasValue)
                return fail(needsValue("a number of pieces"));
            // Starts at 1 so that 0 keeps its meaning of a number chosen later.
            if (!parseInt(args[++i], 1, 100000, options.pieces))
                return fail("bad piece count '" + args[i] + "' (expected 1 to 100000)");
        } else if (arg == "--render-plan" || arg == "--join") {
            if (!hasValue || args[i + 1].empty())
                return fail(needsValue("a plan file"));
            (arg == "--join" ? options.joinPlan : options.renderPlan) = args[++i];
        } else if (arg == "--piece") {
            options.piece = true;
        } else if (arg == "--convert") {
            if (!hasValue)
                return fail(needsValue("auto, gpu or cpu"));
            if (!parsePlaneConversion(args[++i], options.conversion))
                return fail("bad conversion '" + args[i] + "' (expected auto, gpu or cpu)");
            conversionGiven = true;
        } else if (arg == "--no-pbo") {
            options.noPixelBuffers = true;
        } else if (arg == "--play-through") {
            options.playThrough = true;
        } else if (arg == "--onscreen") {
            options.onscreen = true;
        } else {
            return fail("unknown option '" + arg + "' (see --help)");
        }
    }
    // Returns ahead of the combination checks, so "--help --at 100" still gives help. A bad value
    // or unknown option anywhere in the line has already failed in the loop.
    if (options.help || options.version)
        return result;
    // Exactly two arguments are the option and its plan, so even a repeated --join is refused.
    if (!options.joinPlan.empty() && args.size() != 2)
        return fail("--join PLAN takes no other option");
    if (!options.joinPlan.empty())
        return result;
    if (!options.renderOutput.empty() && !options.framesDir.empty())
        return fail("--render and --frames exclude each other (a video or PNG frames)");
    // Once this has passed, at most one of --capture, --render and --frames is set; the later
    // checks build on that.
    if (options.rendering() && !options.captureDir.empty())
        return fail("--capture and --render/--frames exclude each other");
    if (options.rendering() && options.poetry)
        return fail("--render and --frames play the demo, not the poetry disk");
    if (!options.captureDir.empty() && !timesGiven)
        return fail("--capture needs --at T1,T2,...");
    if (options.captureDir.empty() && timesGiven)
        return fail("--at needs --capture DIR");
    if (!options.rendering()) {
        // Compared with 0 because an explicit "--from 0" counts as given.
        if (options.fromMs >= 0 || options.toMs >= 0)
            return fail("--from and --to need --render FILE or --frames DIR");
        if (fpsGiven && options.captureDir.empty())
            return fail("--fps needs --render FILE, --frames DIR or --capture DIR");
    }
    // "--loops 1" equals the default and passes with every mode; the same goes for "--blur 1"
    // below.
    if (options.loops > 1 && (options.capturing() || options.poetry))
        return fail("--loops plays the demo in real time; it does not combine with --capture, --render, "
                    "--frames or --poetry");
    if (options.playThrough && options.captureDir.empty())
        return fail("--play-through needs --capture DIR");
    if (options.onscreen && options.captureDir.empty())
        return fail("--onscreen needs --capture DIR");
    if (options.noPixelBuffers && options.renderOutput.empty())
        return fail("--no-pbo needs --render FILE");
    if (options.blur > 1 && !options.capturing())
        return fail("--blur needs --render FILE, --frames DIR or --capture DIR");
    if (options.blur > 1 && (options.playThrough || options.onscreen))
        return fail("--blur blurs offscreen frames; it does not combine with --play-through or --onscreen");
    if (conversionGiven && options.renderOutput.empty())
        return fail("--convert needs --render FILE");
    if (qualityGiven && options.renderOutput.empty())
        return fail("--quality needs --render FILE");
    // Runs without --quality too, against the default preset, so the message can name --quality
    // when it was not typed.
    if (!options.renderOutput.empty() && !hasExtension(options.renderOutput, qualityPreset(options.quality).extension))
        return fail(std::string("--quality ") + qualityPreset(options.quality).name + " writes ." +
                    qualityPreset(options.quality).extension + " files, not '" + options.renderOutput + "'");
    // "--jobs 1" is not farming and passes without --render, while "--jobs auto" (0) needs it.
    if ((options.farming() || options.piece) && options.renderOutput.empty())
        return fail("--jobs, --render-plan and --piece need --render FILE");
    if (options.piece && options.farming())
        return fail("--piece renders one piece; it does not combine with --jobs or --render-plan");
    if (options.pieces > 0 && !options.farming())
        return fail("--pieces needs --jobs N or --render-plan PLAN");
    // An absent --from is -1 and passes against any --to. Equal times are refused, as --to is
    // exclusive: from 2000 to 2000 holds no frame.
    if (options.toMs >= 0 && options.fromMs >= options.toMs)
        return fail("--from " + std::to_string(options.fromMs) + " is not before --to " + std::to_string(options.toMs));
    return result;
}

// Filters the list by option name and expects arguments that parseCommandLine accepts, where each
// name in withValue is followed by its value. For --render a.mp4 --jobs 4 --blur 8 the result is
// --blur 8 --piece.
std::vector<std::string> pieceArguments(const std::vector<std::string>& args)
{
    // A new option that takes a value and is set separately for each piece belongs in this list;
    // otherwise the whole render's value reaches every piece.
    static const std::vector<std::string> withValue = {"--render", "--jobs", "--pieces", "--render-plan",
                                                       "--from",   "--to",   "--data"};
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The extra step drops the value along with its option; otherwise it would be left behind
        // as an unknown option.
        if (std::find(withValue.begin(), withValue.end(), args[i]) != withValue.end())
            ++i;
        else
            kept.push_back(args[i]);
    }
    // The result does not parse by itself: --piece needs --render, which was removed above, so the
    // caller has to add the piece's own output.
    kept.push_back("--piece");
    return kept;
}

std::string commandLineHelp()
{
    return terminalHelp();
}

ConfigPreset toConfigPreset(const CommandLineOptions& options)
{
    ConfigPreset preset;
    // capturing() covers --capture, --render and --frames, so none of them stops at the dialog.
    preset.noDialog = options.noDialog || options.capturing();
    preset.fullscreen = options.fullscreen;
    // Only an undecided -1 becomes a window; an explicit --fullscreen stays in force.
    if (options.capturing() && options.fullscreen < 0)
        preset.fullscreen = 0;
    // parseMode sets both sizes or neither. Without a mode, playing and --capture leave the
    // preset's own default size alone, and only rendering gets a fixed one. An absent refresh rate
    // turns from -1 into 0.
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
    // The test for a negative count lets an explicit "--samples 4" win over this shortcut.
    if (options.rendering() && options.neon && options.samples < 0) {
        // With Neon lights the production draws into a single-sample capture
        // and the glow's composite gives every sample of a window pixel the
        // same colour: a multisampled window makes the same video and costs
        // a resolve of every frame before it can be read back.
        preset.samples = 0;
    }
    preset.sound = !options.noSound && !options.capturing();
    preset.neon = options.neon;
    return preset;
}

}  // namespace democore
