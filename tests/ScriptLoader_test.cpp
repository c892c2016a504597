/*
 * Feeds short scripts, given as text, to a fresh loader and compares both the logged parse errors,
 * with their line numbers, and the values the script leaves behind. Results arrive in two places:
 * timeline entries, end times, poems and songs in the context passed to the loader, all else in
 * process-wide managers. That shared state outlives a test, so guards and clear() calls put back
 * what a later test could trip over. A successful parse drops the parameters of the one before,
 * but tracks and images survive it. The last tests read whole script files and then random words.
 */
#include "script/ScriptLoader.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "ScriptTestSupport.h"
#include "base/DemoTime.h"
#include "render/DemoSystem.h"
#include "render/MeshManager.h"
#include "render/TextureManager.h"
#include "script/ParamManager.h"
#include "sync/SyncManager.h"
#include "sync/TrackManager.h"

using namespace democore;
using scripttest::LogCapture;
using scripttest::RecordingContext;
using Lines = std::vector<std::string>;

namespace {

// The production type decides which blocks the loader accepts: a demo refuses poem and songinfo, a
// poetry disk refuses democonfig, timeline, bpm, trigger and event.
constexpr ProductionType kDemo = ProductionType::Demo;
constexpr ProductionType kPoetryDisk = ProductionType::PoetryDisk;

// Parses the text with a fresh loader and returns the parse-error lines.
Lines parse(const std::string& text, RecordingContext& context)
{
    // The capture must exist before the loader runs, or the lines it logs would go elsewhere. The
    // errors are returned by value, so they outlive it.
    LogCapture log;
    ScriptLoader loader;
    loader.parseText(text, context);
    return log.parseErrors();
}

// The context is thrown away here. A test that looks at the timeline, end times, poems or songs
// has to pass its own to the overload above.
Lines parse(const std::string& text, ProductionType type = kDemo)
{
    RecordingContext context(type);
    return parse(text, context);
}

// Builds a line exactly as the loader logs it: error(3, "syntax error") gives "!! parse error on
// line(3) : syntax error". Line numbers start at 1.
std::string error(int line, const std::string& message)
{
    return "!! parse error on line(" + std::to_string(line) + ") : " + message;
}

// The tests ask with the lower-case name even when the script wrote Cases or Bauhaus, since both
// spellings mean one namespace.
ParamNamespace& space(const std::string& name)
{
    return getParamManager().getNamespace(name);
}

// Parsing a democonfig block sets the system's developer mode and sound
// switch; this puts both back as they were when the test ends.
class SystemSwitchesGuard {
public:
    // The old values are read here, so the guard has to be declared ahead of the first parse in a
    // test.
    SystemSwitchesGuard() : developer_(getDemoSystem().isDeveloperMode()), sound_(getDemoSystem().isSoundEnabled()) {}
    // Being a destructor, this also runs when a failed ASSERT leaves the test early. It restores
    // these two switches and nothing else a democonfig block sets, such as the song name or jump
    // time.
    ~SystemSwitchesGuard()
    {
        getDemoSystem().setDeveloperMode(developer_);
        getDemoSystem().setSoundEnabled(sound_);
    }

private:
    bool developer_;
    bool sound_;
};

}  // namespace

TEST(ScriptLoader, ReadingKeepsNumberedLinesWithoutCommentsSemicolonsAndTabs)
{
    struct Case {
        const char* text;
        std::vector<std::pair<int, std::string>> kept;
    };
    // The comment test sees the line before tabs are removed: a tab followed by "# x" is kept as
    // "# x". Semicolons inside a line disappear without splitting it, blanks stay, and a byte
    // order mark is stripped so that the first keyword is still recognised.
    const Case cases[] = {
        {"# note\n; note\nfloat a = 1; float b = 2\n", {{3, "float a = 1 float b = 2"}}},
        // Comment marks count only as the first character of the line.
        {"\t# x\n x ;\n", {{1, "# x"}, {2, " x "}}},
        {"a\tb\r\n\r\n;;;\nc", {{1, "ab"}, {4, "c"}}},
        // "/*" opens a comment only at the start of a line, and the whole
        // line is dropped; "*/" closes it, again dropping the whole line.
        {"x /* y\n/*abc\nhidden\n */ still hidden\n*/ tail\nafter\n", {{1, "x /* y"}, {6, "after"}}},
        {"/\n/*\n", {{1, "/"}}},
        {"*/ stray close\nkept\n", {{2, "kept"}}},
        {"\xEF\xBB\xBF"
         "democonfig\n",
         {{1, "democonfig"}}},
    };
    for (const Case& c : cases) {
        ScriptLoader loader;
        loader.readText(c.text);
        std::vector<std::pair<int, std::string>> kept;
        for (const ScriptLine& line : loader.getLines()) {
            // Flattened to pairs so that one comparison covers count, order, numbers and texts,
            // and a failure prints them all.
            kept.emplace_back(line.number, line.text);
        }
        EXPECT_EQ(kept, c.kept) << c.text;
    }
}

TEST(ScriptLoader, NamespaceLines)
{
    struct Case {
        const char* line;
        Lines errors;  // all reported on line 3
        // Left as nullptr where a row stores nothing worth looking at; the loop tests for that
        // before calling.
        std::function<void(ParamNamespace&)> check;
    };
    // A number may have a tail (1.5abc reads as 1.5) and an int drops its fraction (2.7 gives 2),
    // but 99999999999 does not fit an int and is refused. A failed value stores nothing. Text
    // values are lower-cased and runs of blanks shrink to one; an empty string is accepted where
    // an empty float is not.
    const Case cases[] = {
        {"float a = 1; float b = 2",
         {},
         [](ParamNamespace& s) {
             // Comparing the whole map proves that b was not stored: without its semicolon the
             // line is a single statement, and the words after the first value are ignored without
             // an error.
             EXPECT_EQ(s.getFloats(), (std::map<std::string, float>{{"a", 1.0f}}));
         }},
        {"FLOAT Speed = 1", {}, [](ParamNamespace& s) { EXPECT_EQ(s.getFloats().at("speed"), 1.0f); }},
        {"float speed 1.0 2.0",
         {"syntax error"},
         [](ParamNamespace& s) { EXPECT_EQ(s.getFloats().at("speed"), 2.0f); }},
        {"int count = 2.7", {}, [](ParamNamespace& s) { EXPECT_EQ(s.getInts().at("count"), 2); }},
        {"float f = 1.5abc", {}, [](ParamNamespace& s) { EXPECT_EQ(s.getFloats().at("f"), 1.5f); }},
        {"float f = abc", {"cannot parse float"}, [](ParamNamespace& s) { EXPECT_TRUE(s.getFloats().empty()); }},
        {"float f =", {"cannot parse float"}, [](ParamNamespace& s) { EXPECT_TRUE(s.getFloats().empty()); }},
        {"int big = 99999999999", {"cannot parse int"}, [](ParamNamespace& s) { EXPECT_TRUE(s.getInts().empty()); }},
        {"bool on = yes", {"cannot parse bool"}, [](ParamNamespace& s) { EXPECT_TRUE(s.getBools().empty()); }},
        {"bool on = FALSE", {}, [](ParamNamespace& s) { EXPECT_FALSE(s.getBools().at("on")); }},
        {"blendmode m = GL_SRC_ALPHA", {}, [](ParamNamespace& s) { EXPECT_EQ(s.getBlendmodes().at("m"), 770u); }},
        {"blendmode m = gl_src_color",
         {"cannot parse blendmode"},
         [](ParamNamespace& s) { EXPECT_TRUE(s.getBlendmodes().empty()); }},
        {"vector3 v = 1 2 3 4", {}, [](ParamNamespace& s) { EXPECT_EQ(s.getVector3s().at("v"), Vector3(1, 2, 3)); }},
        {"vector3 v = 1 2", {"cannot parse vector3"}, [](ParamNamespace& s) { EXPECT_TRUE(s.getVector3s().empty()); }},
        {"range r = 0.5 2", {}, [](ParamNamespace& s) { EXPECT_EQ(s.getRanges().at("r").max, 2.0f); }},
        {"range r = 0.5 x", {"cannot parse range"}, [](ParamNamespace& s) { EXPECT_TRUE(s.getRanges().empty()); }},
        {"color3 c = 0.2 0.2 0.25",
         {},
         [](ParamNamespace& s) { EXPECT_EQ(s.getColor3s().at("c"), Color3(0.2f, 0.2f, 0.25f)); }},
        {"color4 c = 1 0.5 0", {"cannot parse color4"}, [](ParamNamespace& s) { EXPECT_TRUE(s.getColor4s().empty()); }},
        {"color4 c = 1 0.5 0 0.25",
         {},
         [](ParamNamespace& s) { EXPECT_EQ(s.getColor4s().at("c"), Color4(1, 0.5f, 0, 0.25f)); }},
        {"string s = Hello    World", {}, [](ParamNamespace& s) { EXPECT_EQ(s.getStrings().at("s"), "hello world"); }},
        {"string s =", {}, [](ParamNamespace& s) { EXPECT_EQ(s.getStrings().at("s"), ""); }},
        {"double d = 1", {"unknown symbol \"double\""}, nullptr},
        {"float", {"cannot parse float"}, nullptr},
    };
    for (const Case& c : cases) {
        Lines expected;
        for (const std::string& message : c.errors) {
            expected.push_back(error(3, message));
        }
        // The full list is compared, so an additional error fails the row too. Parsing also drops
        // the parameters of the previous row, which lets the checks for empty maps speak of this
        // row alone.
        EXPECT_EQ(parse(std::string("namespace Cases\n{\n") + c.line + "\n}\n"), expected) << c.line;
        if (c.check) {
            SCOPED_TRACE(c.line);
            c.check(space("cases"));
        }
    }
}

// Two blocks whose names differ only in case fill one namespace. The repeated seed keeps 3, while
// the new key speed from the second block is added.
TEST(ScriptLoader, NamespacesMergeFirstValueWinsAndReloadClearsParameters)
{
    RecordingContext context;
    // Captured here instead of through parse(), because the duplicate notice is an ordinary log
    // line and parse() returns just the parse errors.
    LogCapture log;
    ScriptLoader loader;
    loader.parseText("namespace Bauhaus\n{\nint seed = 3\n}\nnamespace bauhaus\n{\nint seed = 4\nfloat speed = 1\n}\n",
                     context);
    EXPECT_EQ(log.parseErrors(), Lines{});
    EXPECT_EQ(space("bauhaus").getInts().at("seed"), 3);
    EXPECT_EQ(space("bauhaus").getFloats().at("speed"), 1.0f);
    // A duplicate is reported but is not a parse error, hence the empty error list above.
    EXPECT_EQ(log.linesStartingWith("trying to add"),
              Lines{"trying to add int \"seed\" with value 4 into params though it already exists!"});

    // A reload drops every parameter; the namespace itself stays.
    EXPECT_EQ(parse("namespace other\n{\n}\n"), Lines{});
    EXPECT_TRUE(space("bauhaus").getInts().empty());
    // Looks at the map directly for the name, to show the emptied namespace is still registered.
    EXPECT_EQ(getParamManager().getNamespaces().count("bauhaus"), 1u);
}

TEST(ScriptLoader, DemoConfigReachesSystemAndProduction)
{
    // Needed because both scripts below touch the sound and developer mode switches of the
    // process-wide system.
    const SystemSwitchesGuard switches;
    RecordingContext context;
    // Values in this block are lower-cased before use, so FALSE is a valid bool and Tune.OGG is
    // stored as tune.ogg.
    EXPECT_EQ(parse("democonfig\n{\nsound = false\ndevelopermode = FALSE\nsong = Tune.OGG\nendtime = 240000\n"
                    "jumptime = 5000\n}\n",
                    context),
              Lines{});
    DemoSystem& system = getDemoSystem();
    EXPECT_FALSE(system.isSoundEnabled());
    EXPECT_FALSE(system.isDeveloperMode());
    EXPECT_EQ(system.getSongName(), "tune.ogg");
    EXPECT_EQ(system.getJumpTime(), 5000);
    // The end time goes to the production context rather than the system; the vector also shows it
    // was set exactly once.
    EXPECT_EQ(context.endTimes, std::vector<int>{240000});

    // A second context, so its end times hold what the broken script alone delivered.
    RecordingContext broken;
    EXPECT_EQ(
        parse("democonfig\n{\nendtime = soon\njumptime = later\nsound = maybe\ndevelopermode =\nsong =\n}\n", broken),
        (Lines{error(3, "cannot parse endtime number"), error(4, "cannot parse jumptime number"),
               error(5, "cannot parse sound"), error(6, "cannot parse developermode"), error(7, "cannot parse song")}));
    // An unreadable end time is still passed on, as 100. The jump time likewise becomes 100
    // instead of keeping the 5000 of the first script.
    EXPECT_EQ(broken.endTimes, std::vector<int>{100});
    EXPECT_EQ(system.getJumpTime(), 100);
    // Still false, as the first script left it: a bool that cannot be read does not turn the
    // switch on.
    EXPECT_FALSE(system.isDeveloperMode());
}

TEST(ScriptLoader, TimelineEntriesAreAddedEvenWhenANumberFails)
{
    // The credits line has a bad end time, which becomes 0 while its priority 2 is still read. The
    // globe line has one number too few; it is reported and yields no entry.
    RecordingContext context;
    EXPECT_EQ(
        parse("timeline\n{\nBauhaus 0 30000 1\ncredits 28000 x 2\nglobe 5 6\n}\n", context),
        (Lines{error(4, "cannot parse timeline entry end time"), error(5, "cannot parse timeline entry priority")}));
    EXPECT_EQ(context.timeline,
              (std::vector<scripttest::TimelineRecord>{{"bauhaus", 0, 30000, 1}, {"credits", 28000, 0, 2}}));
}

TEST(ScriptLoader, TextureMeshAndMaterialBlocks)
{
    // The two texture headers differ only in case and must give two separate entries, each with
    // its own keys.
    EXPECT_EQ(parse("texture tailue.png\n{\nmipmap = true\nfilter = nearest\n}\n"
                    "texture Tailue.png\n{\nwrap = clamp\nupload = false\nretain = true\n}\n"
                    "mesh kuutio\n{\nusevbo = false\ncalculatenormals = true\ntexture = Stone.JPG\n}\n"
                    "material wovenmaterial4\n{\ndiffuse = 1 0.5 0\nshininess = 20\nshininess = shiny\n}\n"),
              Lines{});
    const TextureParameters* lower = getTextureManager().getTextureParameters("tailue.png");
    ASSERT_NE(lower, nullptr);
    EXPECT_TRUE(lower->mipmap);
    EXPECT_FALSE(lower->filter);
    // Neither wrap nor upload was given for this texture, so these two are the defaults, both
    // true. The word nearest is what turned filter off.
    EXPECT_TRUE(lower->wrap);
    EXPECT_TRUE(lower->upload);
    // Header lines keep their case.
    const TextureParameters* upper = getTextureManager().getTextureParameters("Tailue.png");
    ASSERT_NE(upper, nullptr);
    // The word clamp sets wrap to false.
    EXPECT_FALSE(upper->wrap);
    EXPECT_FALSE(upper->upload);
    EXPECT_TRUE(upper->retain);

    const MeshParameters* mesh = getMeshManager().getMeshParameters("kuutio");
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(mesh->useVBO);
    EXPECT_TRUE(mesh->calculateNormals);
    EXPECT_FALSE(mesh->useFaceNormals);
    // Unlike the name in a header line, a value inside the block is lower-cased, so Stone.JPG
    // arrives as stone.jpg.
    EXPECT_EQ(mesh->texture, "stone.jpg");

    LogCapture log;
    const Material* material = getMeshManager().getMaterial("wovenmaterial4");
    ASSERT_NE(material, nullptr);
    // Three numbers are enough for a material colour; alpha is then 1.
    EXPECT_EQ(material->diffuse, Color4(1, 0.5f, 0, 1));
    // Ambient and specular were not in the block: ambient defaults to white, specular to opaque
    // black.
    EXPECT_EQ(material->ambient, Color4(1, 1, 1, 1));
    EXPECT_EQ(material->specular, Color4(0, 0, 0, 1));
    // The second shininess line holds no number. It is passed over without a parse error and the
    // 20 read before it stays.
    EXPECT_EQ(material->shininess, 20.0f);
}

TEST(ScriptLoader, KeyBlockFailureMessages)
{
    struct Case {
        const char* block;
        const char* line;
        const char* message;
    };
    // The messages are matched to the last character, including the blank that ends the mipmap
    // one, so changing a text in the loader means changing it here. Some keys share a text, for
    // example usefacenormals and calculatenormals.
    const Case cases[] = {
        {"texture t.png", "upload = yes", "cannot parse texture upload"},
        {"texture t.png", "retain = 1", "cannot parse texture retain"},
        {"texture t.png", "filter = bilinear", "cannot parse texture filter"},
        {"texture t.png", "wrap = mirror", "cannot parse texture wrap mode"},
        {"texture t.png", "mipmap = on", "cannot parse texture mipmap "},
        {"texture t.png", "anisotropy = 4", "unknown symbol \"anisotropy\""},
        {"mesh m", "usevbo = no", "cannot parse mesh vbo"},
        {"mesh m", "retain = no", "cannot parse mesh vbo"},
        {"mesh m", "usefacenormals = no", "cannot parse mesh facenormals"},
        {"mesh m", "calculatenormals = no", "cannot parse mesh facenormals"},
        {"mesh m", "autotexture = no", "cannot parse mesh autotexture"},
        {"mesh m", "texture =", "cannot parse mesh texture"},
        {"material m", "diffuse = 1 1", "cannot parse material diffuse"},
        {"material m", "specular = a b c", "cannot parse material specular"},
        {"material m", "ambient = 1 x 1", "cannot parse material ambient"},
        {"rendertarget r", "width = wide", "cannot parse rendertarget width!"},
        {"rendertarget r", "height = tall", "cannot parse rendertarget height!"},
        {"bpm b", "bpm = fast", "cannot parse BPM value!"},
        {"bpm b", "offset = late", "cannot parse BPM offset!"},
        {"event e", "time = noon", "cannot parse event time!"},
        {"event e", "length = long", "cannot parse event value!"},
        {"event e", "length", "cannot parse event value!"},
    };
    for (const Case& c : cases) {
        Lines errors = parse(std::string(c.block) + "\n{\n" + c.line + "\n}\n");
        // Has to be an ASSERT: with no errors, errors[0] below would read past the end of an empty
        // vector.
        ASSERT_FALSE(errors.empty()) << c.line;
        // Just the first error is compared, since a block may add another when it closes; a
        // rendertarget lacking a size, for instance, is reported again as incomplete.
        EXPECT_EQ(errors[0], error(3, c.message)) << c.block << " / " << c.line;
    }
}

TEST(ScriptLoader, SyntaxErrorAbandonsTheBlockButRegistersWhatWasRead)
{
    EXPECT_EQ(parse("texture abandoned.png\n{\nmipmap = true\nfilter nearest\nwrap = clamp\n}\n"),
              (Lines{error(4, "syntax error"), error(5, "unknown block = wrap"), error(6, "unknown block = }")}));
    const TextureParameters* parameters = getTextureManager().getTextureParameters("abandoned.png");
    ASSERT_NE(parameters, nullptr);
    EXPECT_TRUE(parameters->mipmap);
    EXPECT_TRUE(parameters->filter);
    EXPECT_TRUE(parameters->wrap);

    // A missing "{": the line read in its place carries the start message, the
    // body is read at top level, and a line starting a block starts that block.
    EXPECT_EQ(parse("event fade\ntime = 100\nbpm beat\n{\nbpm = 60\n}\n}\n"),
              (Lines{error(2, "Event must start with {"), error(7, "unknown block = }")}));
    EXPECT_EQ(getSyncManager().getEvents().size(), 1u);
    // The line "time = 100" was used up in place of the brace, so the event is registered with
    // time 0.
    EXPECT_EQ(getSyncManager().getEvent("fade")->getTime(), 0);
    EXPECT_EQ(getSyncManager().getBeat("beat")->getBpm(), 60.0f);
}

TEST(ScriptLoader, SyncBlocks)
{
    EXPECT_EQ(parse("bpm basicbeat0\n{\nbpm = 130\noffset = 20\n}\n"
                    "bpm basicbeat0\n{\nbpm = 65.5\n}\n"
                    "trigger woventrigger\n{\n2000 250 0.5\n1000 500\n1500 100 2 7\n3000 x\n}\n"
                    "event bauhausfadeout\n{\ntime = 60000\nlength = 2000\n}\n"
                    "bpm unfinished\n{\nbpm = 60"),
              (Lines{error(15, "cannot parse trigger length!")}));
    SyncManager& sync = getSyncManager();
    // The second block of a name replaces the first.
    EXPECT_EQ(sync.getBeat("basicbeat0")->getBpm(), 65.5f);
    // The new block gives no offset, and the 20 of the first one is not carried over.
    EXPECT_EQ(sync.getBeat("basicbeat0")->getOffset(), 0);
    // The end of the file ends the open block, which is registered.
    EXPECT_EQ(sync.getBeat("unfinished")->getBpm(), 60.0f);

    const TriggerList* list = sync.getTriggers("woventrigger");
    // The trigger with the unreadable length is reported yet still added, with length 0, which
    // makes four.
    ASSERT_EQ(list->size(), 4);
    const std::vector<Trigger>& triggers = list->getTriggers();
    // The list is sorted by time, not kept in script order: 2000, 1000, 1500, 3000 becomes 1000,
    // 1500, 2000, 3000. A trigger written without a power gets 1.
    EXPECT_EQ(triggers[0].time, 1000);
    EXPECT_EQ(triggers[0].power, 1.0f);
    EXPECT_EQ(triggers[1].time, 1500);
    EXPECT_EQ(triggers[1].power, 1.0f);  // four tokens: the power is not read
    EXPECT_EQ(triggers[2].power, 0.5f);
    EXPECT_EQ(triggers[3].time, 3000);
    EXPECT_EQ(triggers[3].length, 0);

    // The value rises over the length of the event: (61000 - 60000) / 2000 = 0.5.
    EXPECT_EQ(sync.getEvent("bauhausfadeout")->getValue(61000), 0.5f);
}

// A float tied to a track reads the track at the present demo time, with the
// script's row rate; a reload keeps the track and its keys.
TEST(ScriptLoader, TracksBlockAndTrackParameters)
{
    TrackManager& tracks = getTrackManager();
    // Tracks are not dropped by parsing, so any left from another test would spoil the count
    // below.
    tracks.clear();
    const std::string script =
        "namespace fx\n{\ntrack fade = FX:Fade\ntrack fade = fx:other\nfloat fade = 3\ntrack bare =\n}\n"
        "tracks\n{\nbpm = 150\nrowsperbeat = 4\nfiles = tracks/demo\n}\n";
    EXPECT_EQ(parse(script), (Lines{error(6, "cannot parse track")}));
    // 150 beats a minute at 4 rows a beat are 600 rows a minute, so 10 a second.
    EXPECT_EQ(tracks.getRowsPerSecond(), 10.0);
    // The path is built from the files prefix, an underscore and the lower-cased track name. The
    // colon is written as -3A, its hexadecimal character code.
    EXPECT_EQ(tracks.filePath("fx:fade"), "data/tracks/demo_fx-3Afade.track");
    ASSERT_EQ(tracks.getTracks().size(), 1u) << "the duplicate names no second track";
    EXPECT_TRUE(space("fx").getFloats().empty()) << "a float of a track's name is a duplicate";
    // The keys are set by hand after parsing, since it is the parse that creates the track.
    tracks.getTracks()[0]->setKey({0, 0.0f, KeyType::Linear});
    tracks.getTracks()[0]->setKey({10, 4.0f, KeyType::Step});
    // At 10 rows a second, 250 ms is row 2.5. A linear key rising from 0 to 4 over 10 rows gives 4
    // * 2.5 / 10 = 1. The fixed time is cleared straight after the check so that later reads do
    // not stay at 250 ms.
    setStepTime(250);
    EXPECT_FLOAT_EQ(space("fx").getFloat("fade"), 1.0f) << "row 2.5 of 10";
    clearStepTime();

    // The script still asks for 150 beats of 4 rows; the added block gives rows a second directly,
    // and that outranks the 10 computed from the beats.
    EXPECT_EQ(parse(script + "tracks\n{\nrowspersecond = 25\n}\n"), (Lines{error(6, "cannot parse track")}));
    EXPECT_EQ(tracks.getRowsPerSecond(), 25.0) << "rows a second win";
    EXPECT_EQ(tracks.getTracks()[0]->getKeys().size(), 2u) << "a reload keeps the keys";
    // Negative and non-finite rates are refused, as are paths containing "..", both in the files
    // prefix and in a track name.
    EXPECT_EQ(parse("tracks\n{\nbpm = -1\nrowspersecond = nan\nrows = 3\nfiles = ../up\n}\n"
                    "namespace fx\n{\ntrack out = a/../../b\n}\n"),
              (Lines{error(3, "cannot parse tracks bpm"), error(4, "cannot parse tracks rowspersecond"),
                     error(5, "unknown symbol \"rows\""), error(6, "cannot parse tracks files"),
                     error(10, "cannot parse track")}));
    // With both rates refused the default applies; the 25 of the previous script does not linger.
    EXPECT_EQ(tracks.getRowsPerSecond(), TrackManager::kDefaultRowsPerSecond);
    tracks.clear();
}

TEST(ScriptLoader, RenderTargetsAreCreatedOnceAndResizedOnlyWhenTheSizeChanges)
{
    TextureManager& textures = getTextureManager();
    EXPECT_EQ(parse("rendertarget halfdone\n{\nwidth = 256\n}\n"),
              Lines{error(4, "rendertarget definition incomplete!")});
    ASSERT_NE(textures.getImage("halfdone"), nullptr);
    EXPECT_EQ(textures.getImage("halfdone")->width, 0);
    EXPECT_FALSE(textures.getImage("halfdone")->hasPixels());

    // A new target is transparent black whose pixels are made on upload.
    EXPECT_EQ(parse("rendertarget target512\n{\nwidth = 512\nheight = 512\n}\n"), Lines{});
    Image* image = textures.getImage("target512");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 512);
    EXPECT_TRUE(image->blank);
    EXPECT_FALSE(image->hasPixels());
    // Cleared by hand to serve as a marker: if a later parse makes the image anew, the flag is
    // true again.
    image->blank = false;  // uploaded since

    EXPECT_EQ(parse("rendertarget target512\n{\nwidth = 512\nheight = 512\n}\n"), Lines{});
    // Same size, so the existing image was left alone and the marker is still false.
    EXPECT_FALSE(textures.getImage("target512")->blank);

    EXPECT_EQ(parse("rendertarget target512\n{\nwidth = 256\nheight = 512\n}\n"), Lines{});
    EXPECT_EQ(textures.getImage("target512")->width, 256);
    EXPECT_EQ(textures.getImage("target512")->height, 512);
    // A change of width alone is enough to start over with a blank image.
    EXPECT_TRUE(textures.getImage("target512")->blank);

    EXPECT_EQ(parse("rendertarget huge\n{\nwidth = 100000\nheight = 100000\n}\n"),
              Lines{error(5, "rendertarget definition too large!")});
    EXPECT_FALSE(textures.getImage("huge")->hasPixels());
}

TEST(ScriptLoader, RenderTargetsOfOneScriptShareAMemoryBudget)
{
    // Four targets of the largest size fill the 256 MiB budget exactly; even a
    // small fifth one is refused like an oversized one. A second run of the
    // same script starts a new budget and keeps the images it already has.
    std::string text;
    for (int k = 1; k <= 4; ++k) {
        text += "rendertarget budget" + std::to_string(k) + "\n{\nwidth = 4096\nheight = 4096\n}\n";
    }
    text += "rendertarget budgetsmall\n{\nwidth = 64\nheight = 64\n}\n";
    TextureManager& textures = getTextureManager();
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(parse(text), Lines{error(25, "rendertarget memory budget exceeded!")});
        for (int k = 1; k <= 4; ++k) {
            EXPECT_EQ(textures.getImage("budget" + std::to_string(k))->width, 4096);
        }
        EXPECT_EQ(textures.getImage("budgetsmall")->width, 0);
    }
    // Replaces the large images with empty ones, as the texture manager outlives this test.
    for (int k = 1; k <= 4; ++k) {
        textures.addImage("budget" + std::to_string(k), Image());
    }
}

TEST(ScriptLoader, BlocksRefusedForTheProductionTypeAreSkippedWhole)
{
    struct Case {
        ProductionType type;
        const char* header;
        const char* message;
    };
    // The type in a row is one that refuses the block, except in the last three, where the header
    // itself is malformed.
    const Case cases[] = {
        {kPoetryDisk, "democonfig", "demo config not supported in this prod type"},
        {kPoetryDisk, "timeline", "timeline not supported in this prod type"},
        {kPoetryDisk, "bpm b", "beat not supported in this prod type"},
        {kPoetryDisk, "trigger t", "triggers not supported in this prod type"},
        {kPoetryDisk, "event e", "events not supported in this prod type"},
        {kDemo, "poem", "poems are not supported in this prod type"},
        {kDemo, "songinfo", "poems are not supported in this prod type"},
        // Malformed headers skip the same way.
        {kDemo, "namespace a b", "namespace declaration must have exactly 2 tokens"},
        {kDemo, "namespace", "namespace declaration must have exactly 2 tokens"},
        {kDemo, "texture", "texture block must have a name"},
    };
    for (const Case& c : cases) {
        RecordingContext context(c.type);
        EXPECT_EQ(parse(std::string(c.header) + "\n{\nsound = true\nbauhaus 0 1 1\n}\nfoo\n", context),
                  (Lines{error(1, c.message), error(6, "unknown block = foo")}))
            << c.header;
        // The body contains a well-formed timeline entry, so an empty timeline proves that it was
        // not read.
        EXPECT_TRUE(context.timeline.empty());
        EXPECT_TRUE(context.poems.empty());
    }
}

TEST(ScriptLoader, KeywordsAreCaseSensitiveAndLineNumbersCountEveryLine)
{
    EXPECT_EQ(
        parse("# comment\n\n/*\nx\n*/\nNamespace x\n\t\n   \nbpm b\n{\nBPM = 60\nOffset 3\n}\n"),
        (Lines{error(6, "unknown block = Namespace"), error(12, "syntax error"), error(13, "unknown block = }")}));
    EXPECT_EQ(getSyncManager().getBeat("b")->getBpm(), 60.0f);
}

TEST(ScriptLoader, PoemAndSongBlocksKeepTheirCase)
{
    RecordingContext context(kPoetryDisk);
    LogCapture log;
    ScriptLoader loader;
    loader.parseText("poem\n{\nfilename = Poem1.txt\ntitle = The   First Poem\nword sea color 0.2 0.4 0.9\n"
                     "word Sea z 2\nword sea alpha half\nword sky color 1 x\nword sea\nrhyme = none\n}\n"
                     "songinfo\n{\nfilename = Song1.mp3\ncomposer = Someone\ntitle = A Quiet Tune\n}\n",
                     context);
    // The bare "word sea" line and the unknown key rhyme are passed over without an error.
    EXPECT_EQ(log.parseErrors(), (Lines{error(7, "cannot parse word alpha"), error(8, "cannot parse word color b")}));
    // The whole log is compared for its order: the errors come first, because a poem is summed up
    // when its block has been read. The text file cannot be opened here, and the poem is added
    // nevertheless.
    EXPECT_EQ(log.lines(), (Lines{
                               error(7, "cannot parse word alpha"),
                               error(8, "cannot parse word color b"),
                               "reading poem: ",
                               "    title = The First Poem",
                               "    filename = Poem1.txt",
                               "reading text data/poems/Poem1.txt",
                               "Could not open file data/poems/Poem1.txtfor reading",
                               "reading song info: ",
                               "    title = A Quiet Tune",
                               "    filename = Song1.mp3",
                               "    composer = Someone",
                               "Parsing done!",
                           }));
    // Checked with ASSERT because the next line takes element 0.
    ASSERT_EQ(context.poems.size(), 1u);
    const poemdisk::Poem& poem = *context.poems[0];
    EXPECT_EQ(poem.getTitle(), "The First Poem");
    EXPECT_EQ(poem.getFileName(), "Poem1.txt");
    // Properties of one word accumulate; a failed number sets 0.
    const poemdisk::WordStyle& sea = poem.getWordStyle("sea");
    EXPECT_EQ(sea.color, Color3(0.2f, 0.4f, 0.9f));
    EXPECT_EQ(sea.alpha, 0.0f);
    // The z value was given to Sea, which is a different word from sea, so it stays 0 here.
    EXPECT_EQ(sea.z, 0.0f);
    EXPECT_EQ(poem.getWordStyle("Sea").z, 2.0f);
    // A colour that fails leaves no style behind for the word, whereas the failed alpha above was
    // stored as 0.
    EXPECT_EQ(poem.getWordStyles().count("sky"), 0u);
    ASSERT_EQ(context.songs.size(), 1u);
    EXPECT_EQ(context.songs[0]->getComposer(), "Someone");
}

TEST(ScriptLoader, AScriptWithEveryDemoBlockLoadsCleanly)
{
    const SystemSwitchesGuard switches;
    const std::string path = std::string(VELLA_TEST_DATA) + "/script/every_block.txt";
    RecordingContext context;
    LogCapture log;
    // The free function reads from a file and logs "loading script" ahead of everything else,
    // unlike parseText().
    EXPECT_TRUE(parseScript(path, context));
    EXPECT_EQ(log.parseErrors(), Lines{});
    const Lines lines = log.lines();
    EXPECT_EQ(lines.front(), "loading script " + path);
    EXPECT_EQ(lines.back(), "Parsing done!");
    EXPECT_EQ(context.timeline.size(), 2u);
    EXPECT_EQ(context.endTimes, std::vector<int>{240000});
    EXPECT_EQ(getParamManager().getInt("bauhaus", "seed"), 3);
    EXPECT_EQ(getSyncManager().getTriggers("woventrigger")->size(), 2);
    EXPECT_EQ(getMeshManager().getMaterial("wovenmaterial4")->shininess, 20.0f);

    RecordingContext disk(kPoetryDisk);
    // The same capture serves both files; without clearing, the check below would also cover the
    // lines of the first.
    log.clear();
    parseScript(std::string(VELLA_TEST_DATA) + "/script/poetry_disk.txt", disk);
    EXPECT_EQ(log.parseErrors(), Lines{});
    EXPECT_EQ(disk.poems.size(), 1u);
    EXPECT_EQ(disk.songs.size(), 2u);
}

TEST(ScriptLoader, ABrokenScriptYieldsExactlyItsParseErrors)
{
    const std::string path = std::string(VELLA_TEST_DATA) + "/script/broken.txt";
    RecordingContext context;
    LogCapture log;
    parseScript(path, context);
    const Lines expected = {
        "loading script " + path,
        error(4, "unknown block = Democonfig"),
        error(5, "unknown block = {"),
        error(6, "unknown block = sound"),
        error(7, "unknown block = }"),
        error(11, "cannot parse float"),
        error(12, "syntax error"),
        error(13, "unknown symbol \"vec3\""),
        error(18, "config must start with {"),
        error(19, "unknown block = mipmap"),
        error(20, "unknown block = }"),
        error(24, "cannot parse trigger time!"),
        error(25, "cannot parse trigger power"),
        error(28, "poems are not supported in this prod type"),
        error(35, "syntax error"),
        error(36, "unknown block = length"),
        error(37, "unknown block = }"),
        "Parsing done!",
    };
    EXPECT_EQ(log.lines(), expected);
    // Values that could be read are kept in spite of the errors around them.
    EXPECT_EQ(getParamManager().getFloat("broken", "speed"), 2.0f);
    EXPECT_EQ(getSyncManager().getEvent("late")->getTime(), 500);
}

TEST(ScriptLoader, AMissingFileClearsNothing)
{
    // Puts a parameter and an event in place, so there is something that the failed load could
    // wipe.
    EXPECT_EQ(parse("namespace kept\n{\nint a = 1\n}\nevent kept\n{\ntime = 5\n}\n"), Lines{});
    RecordingContext context;
    LogCapture log;
    parseScript("no/such/script.txt", context);
    // The failure is logged twice, once by the reading step and once by its caller, and the
    // closing "Parsing done!" still appears.
    EXPECT_EQ(log.lines(), (Lines{
                               "loading script no/such/script.txt",
                               "ScriptLoader::readFile() - cannot open file no/such/script.txt for reading!",
                               "cannot open script file no/such/script.txt for reading!",
                               "Parsing done!",
                           }));
    // A load that succeeds would have dropped this parameter, so clearing must not start until the
    // file has been read.
    EXPECT_EQ(space("kept").getInts().at("a"), 1);
    EXPECT_EQ(getSyncManager().getEvents().size(), 1u);
}

// A script cut off inside a block is read as far as it goes, and the loader
// tells so; a cut between blocks or a complete script is not flagged.
TEST(ScriptLoader, TellsWhenTheLinesEndInsideABlock)
{
    const SystemSwitchesGuard switches;
    // The third case below is this text without its last brace, so that brace alone makes the
    // difference between false and true.
    const std::string complete = "namespace a\n{\nfloat x = 1\n}\ntrigger t\n{\n100 50\n}\n";
    const struct {
        std::string text;
        bool endedInside;
    } cases[] = {
        {complete, false},
        {"namespace a\n{\nfloat x = 1\n}\n", false},
        {"namespace a\n{\nfloat x = 1\n}\ntrigger t\n{\n100 50\n", true},
        {"namespace a\n{\n", true},
        {"", false},
    };
    for (const auto& c : cases) {
        RecordingContext context;
        LogCapture log;
        // The loader is made here rather than inside parse(), because it has to be asked after
        // parsing.
        ScriptLoader loader;
        loader.parseText(c.text, context);
        EXPECT_EQ(loader.endedInsideBlock(), c.endedInside) << c.text;
    }
}

TEST(ScriptLoader, TheProductionScriptHasNoParseErrors)
{
    const SystemSwitchesGuard switches;
    RecordingContext context;
    LogCapture log;
    // Removes tracks of earlier tests, so that the ones checked below come from the production
    // script.
    getTrackManager().clear();
    parseScript(std::string(VELLA_SOURCE_DIR) + "/data/script.txt", context);
    EXPECT_EQ(log.parseErrors(), Lines{});
    EXPECT_FALSE(context.timeline.empty());
    // Its track files beside it are read, every one of them good.
    EXPECT_EQ(log.linesStartingWith("track "), Lines{});
    // Without this the loop would pass on an empty list and prove nothing.
    ASSERT_FALSE(getTrackManager().getTracks().empty());
    for (const auto& track : getTrackManager().getTracks())
        EXPECT_FALSE(track->getKeys().empty()) << track->getName();
    getTrackManager().clear();
}

// Token soup built from the script's own vocabulary: whatever the order, the
// loader reports and goes on, and always finishes.
TEST(ScriptLoader, RandomScriptsNeverStopTheLoader)
{
    // The word list contains democonfig, sound, "=" and true, so a random script may well flip the
    // sound switch.
    const SystemSwitchesGuard switches;
    // Besides valid keywords there are bad numbers, an overflowing int, a float beyond range
    // (1e39) and the comment marks, which matter when they come first on a line.
    static const char* const kWords[] = {
        "namespace", "democonfig", "timeline", "texture",     "mesh",  "material",  "rendertarget", "bpm",  "trigger",
        "event",     "poem",       "songinfo", "{",           "}",     "=",         "float",        "int",  "bool",
        "string",    "color3",     "color4",   "vector3",     "range", "blendmode", "gl_one",       "word", "z",
        "alpha",     "color",      "title",    "filename",    "width", "height",    "diffuse",      "1",    "-7",
        "2.5x",      "true",       "nan",      "99999999999", "x",     "/*",        "*/",           ";",    "#",
        "\t",        "endtime",    "sound",    "song",        "time",  "length",    "composer",     "1e39"};
    // The fixed seed makes a run repeatable with the same standard library, so a failure can be
    // reproduced.
    std::mt19937 random(1234);
    // Both ends of the distribution are included, hence the - 1 to stay inside the array.
    std::uniform_int_distribution<size_t> pick(0, sizeof(kWords) / sizeof(kWords[0]) - 1);
    // Zero words are allowed, which mixes empty lines into the scripts.
    std::uniform_int_distribution<int> count(0, 7);
    for (int script = 0; script < 300; ++script) {
        std::string text;
        for (int line = 0; line < 40; ++line) {
            const int words = count(random);
            for (int w = 0; w < words; ++w) {
                text += kWords[pick(random)];
                text += ' ';
            }
            text += '\n';
        }
        // Each text runs under both types, since what one refuses and skips the other reads in
        // full. That makes 600 parses.
        for (ProductionType type : {kDemo, kPoetryDisk}) {
            RecordingContext context(type);
            LogCapture log;
            ScriptLoader loader;
            loader.parseText(text, context);
            // The closing line is the sign that the loader got to the end. The script is printed
            // on failure so that it can be turned into a case of its own.
            ASSERT_EQ(log.lines().back(), "Parsing done!") << text;
        }
    }
}
