// The registered scene set, and every registered scene run for 1,000 steps
// with its namespace missing, with every parameter zero, negative and huge,
// and with the production's own script.

#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "SceneTestSupport.h"
#include "scenes/SceneRegistry.h"

using namespace democore;
using scenetest::Param;

namespace {

// The four names the palette picks look up, kept apart because several scenes share them.
std::vector<Param> colours()
{
    return {{Param::Colour, "color1"}, {Param::Colour, "color2"}, {Param::Colour, "color3"}, {Param::Colour, "color4"}};
}

std::vector<Param> lightAndFog()
{
    return {{Param::Colour, "lightambient"},  {Param::Colour, "lightdiffuse"}, {Param::Colour, "lightspecular"},
            {Param::Vector, "lightposition"}, {Param::Float, "fogstart"},      {Param::Float, "fogend"}};
}

// Takes the first list by value and appends to that copy, so calls can be nested to chain three
// lists. Duplicates are kept.
std::vector<Param> join(std::vector<Param> a, const std::vector<Param>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each scene: its namespace, every parameter it reads, and where its entry
// lies on the production's timeline (ms).
struct SceneCase {
    // Namespace the test values are stored under; the map key, by contrast, is the name the scene
    // is registered by.
    std::string space;
    std::vector<Param> params;
    // Both stay 0 in the table and are filled in by registered() from the script's timeline.
    int start = 0;  // the span of the scene's entry on the production's timeline
    int end = 0;
};

// Keyed by registered name. A parameter left out of a list is never given a test value and is only
// run as missing, so a scene that starts reading a new one needs it added here.
std::map<std::string, SceneCase> sceneCases()
{
    std::map<std::string, SceneCase> cases;
    cases["concentric"] = {"concentric", join({{Param::Int, "count"},
                                               {Param::RangeType, "radius"},
                                               {Param::RangeType, "piecewidth"},
                                               {Param::RangeType, "piecelength"},
                                               {Param::RangeType, "piecespeed"},
                                               {Param::RangeType, "depth"},
                                               {Param::RangeType, "energy"},
                                               {Param::Vector, "cameracenter"},
                                               {Param::Vector, "cameratargetcenter"},
                                               {Param::RangeType, "cameradistance"},
                                               {Param::RangeType, "cameratargetdistance"},
                                               {Param::RangeType, "cameramove"},
                                               {Param::RangeType, "cameratargetmove"},
                                               {Param::Vector, "corner1"},
                                               {Param::Vector, "corner2"},
                                               {Param::Float, "backgroundalpha"},
                                               {Param::Float, "backgroundalpha2"}},
                                              colours())};
    cases["trollheim"] = {"trollheim", join(join({{Param::Int, "seed"},
                                                  {Param::RangeType, "cubesize"},
                                                  {Param::Float, "addtime"},
                                                  {Param::RangeType, "cubesperstrip"},
                                                  {Param::Int, "mincubesbetweenbranches"},
                                                  {Param::Float, "branchprobability"},
                                                  {Param::Float, "regularbranchprobability"},
                                                  {Param::RangeType, "cubesperbranch"},
                                                  {Param::Float, "culldistance"},
                                                  {Param::Float, "cameraspeed"},
                                                  {Param::Int, "seed1"},
                                                  {Param::Int, "seed2"},
                                                  {Param::Int, "seed3"},
                                                  {Param::Int, "howmanythings"},
                                                  {Param::RangeType, "thing_alpha"},
                                                  {Param::RangeType, "thing_distance"},
                                                  {Param::RangeType, "thing_y"},
                                                  {Param::RangeType, "thing_width"},
                                                  {Param::RangeType, "thing_height"}},
                                                 colours()),
                                            lightAndFog())};
    cases["wovenmesh"] = {"wovenmesh", join(join({{Param::Int, "seed"},
                                                  {Param::Float, "cameraspeed"},
                                                  {Param::RangeType, "camerarotation"},
                                                  {Param::RangeType, "emitterenergy"},
                                                  {Param::RangeType, "emitterspeed"},
                                                  {Param::RangeType, "emitinterval"},
                                                  {Param::RangeType, "elementenergy"},
                                                  {Param::Float, "pathcubesize"}},
                                                 colours()),
                                            lightAndFog())};
    // Param keeps only a pointer to its name. The names here are string literals, which live for
    // the whole program, so the lists stay valid after this function returns.
    std::vector<Param> credits = {{Param::Float, "vellax"}, {Param::Float, "vellay"}};
    static const char* const creditNames[4][8] = {
        {"pos1", "movement1", "col1", "sizex1", "sizey1", "fadestart1", "fadeend1", "remove1"},
        {"pos2", "movement2", "col2", "sizex2", "sizey2", "fadestart2", "fadeend2", "remove2"},
        {"pos3", "movement3", "col3", "sizex3", "sizey3", "fadestart3", "fadeend3", "remove3"},
        {"pos4", "movement4", "col4", "sizex4", "sizey4", "fadestart4", "fadeend4", "remove4"},
    };
    // The column decides the type: 0 and 1 are vectors, 2 is a colour, 3 to 7 are floats. Four
    // rows of eight plus the two floats above make 34 parameters.
    for (const auto& names : creditNames) {
        credits.push_back({Param::Vector, names[0]});
        credits.push_back({Param::Vector, names[1]});
        credits.push_back({Param::Colour, names[2]});
        for (int i = 3; i < 8; ++i) {
            credits.push_back({Param::Float, names[i]});
        }
    }
    cases["credits"] = {"credits", credits};
    cases["greetings"] = {"greetings",
                          {{Param::Float, "greetstart"},
                           {Param::Float, "greetend"},
                           {Param::Float, "scale"},
                           {Param::Float, "backgroundfadeinstart"},
                           {Param::Float, "backgroundfadeinend"},
                           {Param::Float, "backgroundfadeoutstart"},
                           {Param::Float, "backgroundfadeoutend"},
                           {Param::Int, "seed"},
                           {Param::RangeType, "background_y"},
                           {Param::RangeType, "background_x"},
                           {Param::Float, "background_split"}}};
    return cases;
}

// Names that registered() looks up, in the order the scenes are run. A name without a registered
// scene is skipped, and a scene whose name is not listed is not run.
const char* const kRegistrationOrder[] = {"participation", "fivefold", "bauhaus",   "wovenmesh", "sextuplet",
                                          "concentric",    "globe",    "trollheim", "credits",   "greetings"};

// Gives each test its own Demo with the scenes registered, on top of the cleared parameters, sync
// records and meshes of the base fixture.
class RegisteredScenes : public scenetest::SceneFixture {
protected:
    void SetUp() override
    {
        // The base goes first so that registration already starts from cleared managers and has
        // its log lines captured.
        SceneFixture::SetUp();
        registerScenes(demo);
    }

    // Every scene that is registered, with its case and its span on the
    // production's timeline.
    std::vector<std::pair<Scene*, SceneCase>> registered(const std::vector<scripttest::TimelineRecord>& timeline)
    {
        std::vector<std::pair<Scene*, SceneCase>> result;
        const auto cases = sceneCases();
        for (const char* name : kRegistrationOrder) {
            Scene* scene = demo.getScene(name);
            if (!scene) {
                continue;
            }
            auto found = cases.find(name);
            // A scene without a case uses its own name as namespace and has no parameters to fill,
            // so its runs with test values amount to runs with everything missing.
            SceneCase c = found != cases.end() ? found->second : SceneCase{name, {}};
            scripttest::TimelineRecord entry;
            // An ASSERT macro cannot be used in a function that returns a value. A scene without
            // an entry therefore fails the test but still goes on with the default record.
            EXPECT_TRUE(scenetest::findEntry(timeline, name, entry));
            c.start = entry.start;
            c.end = entry.end;
            result.emplace_back(scene, c);
        }
        return result;
    }

    Demo demo{democore::ProductionType::Demo};
};

// registered() passes silently over absent scenes, so the run tests would not notice a lost
// registration. This test does.
TEST_F(RegisteredScenes, TheProductionsScenesAreRegisteredByName)
{
    for (const char* name : {"wovenmesh", "concentric", "trollheim", "credits", "greetings"}) {
        EXPECT_NE(demo.getScene(name), nullptr) << name;
    }
}

// A run through the scene's entry: init, then 1,000 steps of 10 ms with the
// production's beats, triggers and events, finishing in bounded time.
void runThrough(Scene& scene, const SceneCase& c, const std::string& label)
{
    // A steady clock, so that a change of the system time cannot distort the measured duration.
    const auto start = std::chrono::steady_clock::now();
    scene.init();
    // Covers the first 10 seconds with progress over the whole entry: in an entry of 40 s the last
    // step is at 9990 / 40000, about 0.25.
    scenetest::runSteps(scene, 1000, c.start, c.end);
    // The second run may jump to an earlier or much later time, so the scene starts afresh. This
    // also checks that init works on a scene that has already run.
    scene.init();
    // The clock covers the last 10 seconds of the entry, but progress is measured over just that
    // window. It therefore sweeps from 0 to 9990 / 10000 = 0.999, including late stages the first
    // run may not reach.
    scenetest::runSteps(scene, 1000, c.end - 10000, c.end);
    // One limit for both runs together. It matters most for the huge values, where a count becomes
    // 1000000.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60)) << label;
}

TEST_F(RegisteredScenes, RunWithMissingZeroNegativeAndHugeParameters)
{
    // Parsing comes first because it supplies the timeline and also the beats, triggers and
    // materials. Only the parameters are cleared below, so those stay in place for every run.
    const auto timeline = loadProductionScript();
    for (auto& entry : registered(timeline)) {
        Scene& scene = *entry.first;
        const SceneCase& c = entry.second;
        // Ranges receive v and v / 2, so the huge value also gives pairs whose first bound,
        // 1000000, lies above the second, 500000.
        for (float value : {0.0f, -1.0f, -1000.0f, 1e6f}) {
            // Drops the script's values and those of the previous round. Otherwise a parameter
            // missing from the list would quietly keep a sensible value.
            getParamManager().clearParameters();
            scenetest::fillNamespace(c.space, c.params, value);
            runThrough(scene, c, c.space + " with every value " + std::to_string(value));
        }
        // Nothing is filled in after this clear, so every lookup the scene makes has to cope with
        // an absent namespace.
        getParamManager().clearParameters();
        runThrough(scene, c, c.space + " without its namespace");
    }
}

TEST_F(RegisteredScenes, RunWithTheProductionScript)
{
    // Parsing also fills the parameter manager, and nothing clears it here, so init and update
    // read the production's own values. It has to happen inside the test, since SetUp empties the
    // managers.
    const auto timeline = loadProductionScript();
    for (auto& entry : registered(timeline)) {
        runThrough(*entry.first, entry.second, entry.second.space + " with the production script");
    }
}

}  // namespace
