// Command-line parsing: accepted forms, rejected values, and what reaches the
// configuration dialog's preset.

#include "core/CommandLine.h"

#include <gtest/gtest.h>

#include "core/Demo.h"
#include "core/TrackEditorLink.h"
#include "render/DemoSystem.h"
#include "script/ScriptLoader.h"

using namespace democore;

// The same result variable is assigned again for each command line, so every group of checks
// speaks only of the parse just above it.
TEST(CommandLine, AcceptedOptions)
{
    CommandLineResult r = parseCommandLine({"--no-dialog", "--windowed", "--mode", "1280x720", "--samples", "4",
                                            "--no-sound", "--neon", "--data", "/tmp"});
    ASSERT_TRUE(r.ok) << r.error;
    const CommandLineOptions& o = r.options;
    EXPECT_TRUE(o.noDialog);
    // Three states are told apart: 0 for --windowed, 1 for --fullscreen, and -1 in the dialog's
    // preset when neither was given.
    EXPECT_EQ(o.fullscreen, 0);
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    // A mode without "@rate" leaves the refresh rate at -1, meaning not given.
    EXPECT_EQ(o.refreshRate, -1);
    EXPECT_EQ(o.samples, 4);
    EXPECT_TRUE(o.noSound);
    EXPECT_TRUE(o.neon);
    EXPECT_EQ(o.dataDir, "/tmp");
    EXPECT_FALSE(o.capturing());
    EXPECT_FALSE(o.developer);
    EXPECT_TRUE(parseCommandLine({"--developer"}).options.developer);

    r = parseCommandLine({"--fullscreen", "--mode", "1920x1080@60"});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.options.fullscreen, 1);
    EXPECT_EQ(r.options.refreshRate, 60);

    r = parseCommandLine({"--capture", "out", "--at", "3000,1000,1000,0"});
    ASSERT_TRUE(r.ok);
    // The times come back as typed: neither sorted nor stripped of the repeated 1000.
    EXPECT_EQ(r.options.captureTimes, (std::vector<int>{3000, 1000, 1000, 0}));

    // --sync's address is optional: a following option is not taken for it.
    struct SyncCase {
        std::vector<std::string> args;
        std::string host;
        int port;
    };
    // The three forms are no address at all, a bare number taken as the port on localhost, and
    // host with port. A bare host name is not among them: "localhost" alone is in the table of bad
    // values.
    const SyncCase syncCases[] = {{{"--sync", "--developer"}, "localhost", 1338},
                                  {{"--sync", "1339"}, "localhost", 1339},
                                  {{"--sync", "192.168.1.20:1338"}, "192.168.1.20", 1338}};
    for (const SyncCase& c : syncCases) {
        r = parseCommandLine(c.args);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_TRUE(r.options.sync);
        std::string host, error;
        int port = 0;
        // The option holds the address as text, so the test sends it through the link's own parser
        // and compares the host and port that come out, defaults included.
        ASSERT_TRUE(TrackEditorLink::parseAddress(r.options.syncAddress, host, port, error));
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(port, c.port);
    }
    // The first case above shows that --developer is not swallowed as an address; this shows that
    // it still takes effect as an option.
    EXPECT_TRUE(parseCommandLine({"--sync", "--developer"}).options.developer);

    // Asking for help does not end the parsing, so an unknown option after it still fails the
    // whole line.
    r = parseCommandLine({"--help", "--bogus-after-help-is-still-an-error"});
    EXPECT_FALSE(r.ok);
    r = parseCommandLine({"--help"});
    EXPECT_TRUE(r.ok && r.options.help);
    EXPECT_NE(commandLineHelp().find("--capture DIR"), std::string::npos);
}

TEST(CommandLine, BadValuesGiveOneLineErrors)
{
    // The rows cover missing values, malformed ones, values just outside a range, options without
    // the partner they need, and options that exclude each other. A row should be wrong in one way
    // only, or it can pass for the wrong reason: --blur 65 stands beside a valid --render because
    // --blur 8 alone is refused too. Several rows have an accepted neighbour in RenderOptions: 241
    // frames a second against 240, blur 65 against 64, a span from 2000 to 2000 against 1000 to
    // 1001. For quality, master is refused with .mp4, and .mkv is refused without master.
    const std::vector<std::vector<std::string>> bad = {
        {"--mode"},
        {"--mode", "1280"},
        {"--mode", "1280x"},
        {"--mode", "x720"},
        {"--mode", "0x720"},
        {"--mode", "1280x720@"},
        {"--mode", "-1280x720"},
        {"--mode", "1280x720x32"},
        {"--samples", "3"},
        {"--samples", "32"},
        {"--samples", "eight"},
        {"--samples"},
        {"--data"},
        {"--capture", "out"},
        {"--at", "1000"},
        {"--capture", "out", "--at", ""},
        {"--capture", "out", "--at", "1000,,2000"},
        {"--capture", "out", "--at", "-5"},
        {"--capture", "out", "--at", "99999999999"},
        {"--fulscreen"},
        {"windowed"},
        {"--render"},
        {"--render", ""},
        {"--frames"},
        {"--render", "a.mp4", "--fps", "0"},
        {"--render", "a.mp4", "--fps", "241"},
        {"--render", "a.mp4", "--fps", "-30"},
        {"--render", "a.mp4", "--fps", "29.97"},
        {"--render", "a.mp4", "--fps"},
        {"--render", "a.mp4", "--from", "-1"},
        {"--render", "a.mp4", "--from", "1s"},
        {"--render", "a.mp4", "--to"},
        {"--render", "a.mp4", "--from", "2000", "--to", "2000"},
        {"--render", "a.mp4", "--from", "3000", "--to", "2000"},
        {"--render", "a.mp4", "--frames", "out"},
        {"--render", "a.mp4", "--capture", "out", "--at", "0"},
        {"--render", "a.mp4", "--poetry"},
        {"--from", "0"},
        {"--fps", "30"},
        {"--no-pbo"},
        {"--frames", "out", "--no-pbo"},
        {"--render", "a.mp4", "--blur", "0"},
        {"--render", "a.mp4", "--blur", "65"},
        {"--blur", "8"},
        {"--capture", "out", "--at", "0", "--blur", "8", "--play-through"},
        {"--capture", "out", "--at", "0", "--blur", "8", "--onscreen"},
        {"--render", "a.mp4", "--quality", "best"},
        {"--render", "a.mp4", "--quality"},
        {"--frames", "out", "--quality", "draft"},
        {"--render", "a.mp4", "--quality", "master"},
        {"--render", "a.mkv"},
        {"--render", "a.mp4", "--convert", "shader"},
        {"--render", "a.mp4", "--convert"},
        {"--frames", "out", "--convert", "cpu"},
        {"--play-through"},
        {"--render", "a.mp4", "--play-through"},
        {"--render", "a.mp4", "--onscreen"},
        {"--onscreen"},
        {"--loops"},
        {"--loops", "0"},
        {"--loops", "-2"},
        {"--loops", "two"},
        {"--loops", "1000001"},
        {"--loops", "2", "--capture", "out", "--at", "0"},
        {"--loops", "2", "--render", "a.mp4"},
        {"--loops", "2", "--poetry"},
        {"--sync", "0"},
        {"--sync", "host:65536"},
        {"--sync", "host:"},
        {"--sync", "localhost"},
        {"--render", "a.mp4", "--jobs"},
        {"--render", "a.mp4", "--jobs", "0"},
        {"--render", "a.mp4", "--jobs", "many"},
        {"--jobs", "2"},
        {"--frames", "out", "--jobs", "2"},
        {"--render", "a.mp4", "--pieces", "4"},
        {"--render", "a.mp4", "--jobs", "2", "--pieces", "0"},
        {"--render-plan", "plan.txt"},
        {"--render", "a.mp4", "--render-plan"},
        {"--piece"},
        {"--render", "a.mp4", "--piece", "--jobs", "2"},
        {"--join"},
        {"--join", "plan.txt", "--neon"},
    };
    // The checks are EXPECTs, so one row wrongly accepted does not hide the rows after it.
    for (const auto& args : bad) {
        const CommandLineResult r = parseCommandLine(args);
        // Only the first argument is printed, and many rows start with --render, so a failure has
        // to be narrowed down by hand.
        EXPECT_FALSE(r.ok) << args[0];
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

// A render in pieces: the options, and what every piece's process is given
// (this command line without the output, span, jobs and data directory).
TEST(CommandLine, RenderInPieces)
{
    // Dropped and kept options are interleaved on purpose: pieceArguments has to remove "8",
    // "1000", "9000" and "d" together with their options, yet keep "640x360" with --mode.
    const std::vector<std::string> args = {"--render", "a.mp4",  "--jobs", "auto",   "--pieces",
                                           "8",        "--neon", "--from", "1000",   "--to",
                                           "9000",     "--data", "d",      "--mode", "640x360"};
    const CommandLineResult r = parseCommandLine(args);
    ASSERT_TRUE(r.ok) << r.error;
    // "auto" is stored as 0. A typed "--jobs 0" is refused in the table of bad values, so 0 cannot
    // come from a number the user gave.
    EXPECT_EQ(r.options.jobs, 0);
    EXPECT_EQ(r.options.pieces, 8);
    EXPECT_TRUE(r.options.farming());
    // The kept options stay in their order and --piece is added at the end. Were --jobs passed on
    // as well, the piece's own command line would be refused, since --piece and --jobs exclude
    // each other.
    EXPECT_EQ(pieceArguments(args), (std::vector<std::string>{"--neon", "--mode", "640x360", "--piece"}));

    EXPECT_EQ(parseCommandLine({"--render", "a.mp4", "--jobs", "12"}).options.jobs, 12);
    // A plain render is not farmed. Either --jobs or --render-plan makes it so, as the checks
    // around this one show.
    EXPECT_FALSE(parseCommandLine({"--render", "a.mp4"}).options.farming());
    EXPECT_TRUE(parseCommandLine({"--render", "a.mp4", "--render-plan", "p.txt"}).options.farming());
    EXPECT_TRUE(parseCommandLine({"--render", "a.mp4", "--piece"}).options.piece);
    EXPECT_EQ(parseCommandLine({"--join", "p.txt"}).options.joinPlan, "p.txt");
}

TEST(CommandLine, PresetForTheDialog)
{
    CommandLineOptions o = parseCommandLine({"--no-dialog", "--mode", "800x600@75", "--samples", "0"}).options;
    ConfigPreset p = toConfigPreset(o);
    EXPECT_TRUE(p.noDialog);
    // No window option was given, so the preset says -1 and leaves the choice open, unlike the
    // capture preset below, which settles on 0.
    EXPECT_EQ(p.fullscreen, -1);
    EXPECT_EQ(p.width, 800);
    EXPECT_EQ(p.height, 600);
    EXPECT_EQ(p.refreshRate, 75);
    // An explicit 0 must survive as 0; -1 is the value for no --samples at all, as the capture
    // case below shows.
    EXPECT_EQ(p.samples, 0);
    // The preset states sound positively, the reverse of the option's noSound.
    EXPECT_TRUE(p.sound);
    EXPECT_FALSE(p.neon);

    // Capture: no dialog, no music, a window unless fullscreen was asked for.
    o = parseCommandLine({"--capture", "out", "--at", "10", "--neon"}).options;
    p = toConfigPreset(o);
    EXPECT_TRUE(p.noDialog);
    EXPECT_EQ(p.fullscreen, 0);
    EXPECT_FALSE(p.sound);
    EXPECT_TRUE(p.neon);
    EXPECT_EQ(p.samples, -1);
}

// --developer forces developer mode over the release script, also when the
// script is parsed again (the developer's reload keys); without it the script
// decides.
TEST(CommandLine, DeveloperFlagOutlastsTheScript)
{
    DemoSystem& system = getDemoSystem();
    // The system is reached by reference and outlives this test, so its mode is remembered here
    // and put back on the last line, once forcing has been lifted.
    const bool before = system.isDeveloperMode();
    const std::string release = "democonfig\n{\n    developermode = false\n}\n";
    Demo demo(ProductionType::Demo);

    // Forcing comes before the parse, so that the script's "developermode = false" is the later of
    // the two and still has to lose.
    system.forceDeveloperMode(parseCommandLine({"--developer"}).options.developer);
    // The second pass stands for a reload: an override used up by the first parse would pass once
    // and fail here.
    for (int parse = 0; parse < 2; ++parse) {
        ScriptLoader().parseText(release, demo);
        EXPECT_TRUE(system.isDeveloperMode()) << "parse " << parse;
    }

    // An empty command line leaves the developer option false, and passing that on lifts the force
    // set above.
    system.forceDeveloperMode(parseCommandLine({}).options.developer);
    ScriptLoader().parseText(release, demo);
    EXPECT_FALSE(system.isDeveloperMode());
    // Parsing the opposite value shows that the mode really follows the script again and is not
    // merely stuck at false.
    ScriptLoader().parseText("democonfig\n{\n    developermode = true\n}\n", demo);
    EXPECT_TRUE(system.isDeveloperMode());
    system.setDeveloperMode(before);
}

TEST(CommandLine, RenderOptions)
{
    CommandLineResult r = parseCommandLine({"--render", "demo.mp4"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.options.rendering());
    EXPECT_EQ(r.options.fps, 60);
    // -1 marks a bound that was not given; 0 could not, being a valid time to start from.
    EXPECT_EQ(r.options.fromMs, -1);
    EXPECT_EQ(r.options.toMs, -1);
    // Rendering runs like capture: no dialog, no music playback, a window
    // of a fixed size unless --mode says otherwise.
    ConfigPreset p = toConfigPreset(r.options);
    EXPECT_TRUE(p.noDialog);
    EXPECT_FALSE(p.sound);
    EXPECT_EQ(p.fullscreen, 0);
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.height, 720);

    // Both limits are tried at once: 240 is the highest frame rate accepted, and 1000 to 1001 is a
    // span of a single millisecond, the shortest there can be because --to must lie after --from.
    r = parseCommandLine(
        {"--frames", "out", "--fps", "240", "--from", "1000", "--to", "1001", "--mode", "320x180", "--neon"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.options.framesDir, "out");
    EXPECT_EQ(r.options.fps, 240);
    EXPECT_EQ(r.options.fromMs, 1000);
    EXPECT_EQ(r.options.toMs, 1001);
    p = toConfigPreset(r.options);
    EXPECT_EQ(p.width, 320);
    EXPECT_TRUE(p.neon);
    // With Neon lights a render's window is not multisampled unless asked.
    EXPECT_EQ(p.samples, 0);
    // An explicit count wins over the 0 that Neon brings, and the next check shows that without
    // Neon the count stays at -1, not given.
    EXPECT_EQ(toConfigPreset(parseCommandLine({"--render", "a.mp4", "--neon", "--samples", "4"}).options).samples, 4);
    EXPECT_EQ(toConfigPreset(parseCommandLine({"--render", "a.mp4"}).options).samples, -1);

    // --from alone may lie past the script's end time: checked once it is read.
    EXPECT_TRUE(parseCommandLine({"--render", "a.mp4", "--from", "999999"}).ok);
    // 1 is the lowest frame rate. --no-pbo is accepted with --render, while the table of bad
    // values refuses it alone and with --frames.
    EXPECT_TRUE(parseCommandLine({"--render", "a.mp4", "--fps", "1", "--no-pbo"}).ok);
    // Without --blur the value is 1, not 0, which is refused when typed. The next line tries the
    // upper limit of 64, with capture in place of a render.
    EXPECT_EQ(parseCommandLine({"--render", "a.mp4"}).options.blur, 1);
    EXPECT_EQ(parseCommandLine({"--capture", "out", "--at", "0", "--blur", "64"}).options.blur, 64);
    // The quality preset: upload unless asked; the file name fits the container.
    EXPECT_EQ(parseCommandLine({"--render", "a.mp4"}).options.quality, Quality::upload);
    // The upper-case extension is deliberate: matching the container to the quality must not
    // depend on case.
    EXPECT_EQ(parseCommandLine({"--render", "a.MP4", "--quality", "draft"}).options.quality, Quality::draft);
    // Here --quality comes before the file name, so whether the two fit can only be judged after
    // all arguments have been read.
    EXPECT_EQ(parseCommandLine({"--quality", "master", "--render", "edit/a.mkv"}).options.quality, Quality::master);
    // Where frames become planes: chosen by the driver unless asked.
    EXPECT_EQ(parseCommandLine({"--render", "a.mp4"}).options.conversion, PlaneConversion::automatic);
    EXPECT_EQ(parseCommandLine({"--render", "a.mp4", "--convert", "gpu"}).options.conversion,
              PlaneConversion::graphicsCard);
    // --convert stands before the --render it depends on, so needing a render must not mean
    // needing it earlier on the line.
    EXPECT_EQ(parseCommandLine({"--convert", "cpu", "--render", "a.mp4"}).options.conversion,
              PlaneConversion::processor);
    // Capture takes the frame rate too, for playing through.
    r = parseCommandLine({"--capture", "out", "--at", "0", "--fps", "30", "--play-through"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.options.fps, 30);
    EXPECT_TRUE(r.options.playThrough);
    EXPECT_TRUE(parseCommandLine({"--capture", "out", "--at", "0", "--onscreen"}).options.onscreen);
    // Still about the play-through capture parsed above, since the line between uses a result of
    // its own: a frame rate does not turn a capture into a render.
    EXPECT_FALSE(r.options.rendering());
    EXPECT_NE(commandLineHelp().find("--render FILE"), std::string::npos);
}

// --loops: one pass unless asked; a pass count alone or with the other
// real-time options, and a single pass combines with anything.
TEST(CommandLine, LoopsCountThePassesOfARealTimeRun)
{
    EXPECT_EQ(parseCommandLine({}).options.loops, 1);
    CommandLineResult r = parseCommandLine({"--loops", "3", "--no-dialog", "--neon"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.options.loops, 3);
    EXPECT_FALSE(r.options.capturing());
    // The count matters, not the option's presence: one pass goes with capture, while "--loops 2"
    // with the same capture is in the table of bad values.
    r = parseCommandLine({"--loops", "1", "--capture", "out", "--at", "0"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.options.loops, 1);
    EXPECT_NE(commandLineHelp().find("--loops N"), std::string::npos);
}
