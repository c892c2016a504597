// musicgen: renders a track description to an audio file and writes its section map.
//   musicgen DESCRIPTION OUTPUT [--map MAPFILE] [--quality Q] [--raw] [--solo VOICE]
//   musicgen DESCRIPTION --hits VOICE   (lists the start time in ms of every note of a voice)
// Any problem in the description is printed and stops the run, so a committed
// track never renders from a half-understood description.
#include "AudioFile.h"
#include "Renderer.h"
#include "Track.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

// Returns 2 for a wrong command line, 1 when reading, parsing or writing fails, and 0 on success,
// so scripts can tell the cases apart.
int main(int argc, char** argv)
{
    std::string description;
    std::string output;
    std::string mapPath;
    double quality = 0.4;
    musicgen::RenderOptions options;
    std::string hitsVoice;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The test on i + 1 keeps ++i inside argv for each option that takes a value.
        if (arg == "--map" && i + 1 < argc) {
            mapPath = argv[++i];
        } else if (arg == "--solo" && i + 1 < argc) {
            options.solo = argv[++i];
            // Solo implies unmastered output, the same setting --raw makes on its own.
            options.master = false;
        } else if (arg == "--hits" && i + 1 < argc) {
            hitsVoice = argv[++i];
        } else if (arg == "--raw") {
            options.master = false;
        } else if (arg == "--quality" && i + 1 < argc) {
            quality = std::atof(argv[++i]);
        } else if (description.empty()) {
            description = arg;
        } else if (output.empty()) {
            output = arg;
        } else {
            // A third plain argument is one too many. Clearing the description makes the check
            // below print the usage.
            description.clear();
            break;
        }
    }
    // An output path is required unless --hits is given, since that mode writes no file.
    if (description.empty() || (output.empty() && hitsVoice.empty()) || quality < 0.0 || quality > 1.0) {
        std::cerr << "usage: musicgen DESCRIPTION OUTPUT.ogg|OUTPUT.wav [--map MAPFILE] [--quality 0..1]\n"
                     "                [--raw] [--solo VOICE]  (unmastered output, for balancing voices)\n"
                     "       musicgen DESCRIPTION --hits VOICE  (prints the ms of each note of a voice)\n";
        return 2;
    }

    std::ifstream in(description, std::ios::binary);
    if (!in) {
        std::cerr << "musicgen: cannot open " << description << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> errors;
    const musicgen::Track track = musicgen::parseTrack(text.str(), errors);
    // The whole list is printed before stopping, so one run shows what there is to correct.
    for (const std::string& error : errors) {
        std::cerr << description << ": " << error << "\n";
    }
    // A description without sections can parse without errors, yet it has nothing to play, so it
    // stops here too.
    if (!errors.empty() || track.sections.empty()) {
        std::cerr << "musicgen: " << description << " not rendered\n";
        return 1;
    }

    if (!hitsVoice.empty()) {
        // Only list the note times of one voice; nothing is rendered.
        if (track.voices.count(hitsVoice) == 0) {
            std::cerr << "musicgen: no voice " << hitsVoice << " in " << description << "\n";
            return 1;
        }
        for (double time : musicgen::noteTimesMs(track, hitsVoice)) {
            // Rounded to whole milliseconds, one per line.
            std::printf("%.0f\n", time);
        }
        return 0;
    }

    // Started before rendering and read after the files are written, so the time reported at the
    // end includes encoding and disk output.
    const auto started = std::chrono::steady_clock::now();
    const musicgen::Rendering rendering = musicgen::renderTrack(track, options);
    std::string error;
    if (!musicgen::writeAudioFile(output, rendering.samples, rendering.sampleRate, quality, error)) {
        std::cerr << "musicgen: " << error << "\n";
        return 1;
    }
    // Built even without --map, because it is also printed to standard output below.
    const std::string map = musicgen::sectionMapText(track, rendering.sections);
    if (!mapPath.empty()) {
        std::ofstream mapFile(mapPath, std::ios::binary | std::ios::trunc);
        mapFile << map;
        // Catches a failed open as well as a failed write, since both leave the stream in an error
        // state. The audio file has been written by then and stays.
        if (!mapFile) {
            std::cerr << "musicgen: cannot write " << mapPath << "\n";
            return 1;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Mixing cout and printf keeps its order because the C++ streams are synchronised with stdio
    // by default; the map comes first, then the summary.
    std::cout << map;
    std::printf("# wrote %s: %.1f s of audio, peak %.3f, rendered in %.1f s\n", output.c_str(),
                static_cast<double>(rendering.frames()) / rendering.sampleRate, static_cast<double>(rendering.peak),
                seconds);
    return 0;
}
