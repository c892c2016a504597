// The production's own script against its scenes: the script parses without
// an error, is a release script whose timeline gives every registered scene
// its part, and every scene, stepped through the whole production as the
// frame loop steps it and drawn (plain and inside the glow) at several
// moments of its own entry, finds every parameter, beat, trigger list, event,
// material, shader, texture, font and render target it asks for.

#include "RenderTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../SceneTestSupport.h"
#include "core/Production.h"
#include "render/FontManager.h"
#include "render/ShaderManager.h"
#include "render/TextureManager.h"
#include "scenes/SceneRegistry.h"

using namespace democore;

namespace {

const std::string kData = std::string(VELLA_SOURCE_DIR) + "/data/";

// Log texts of failed lookups and broken content. Each is a part of the line
// its store writes.
const char* const kComplaints[] = {
    "!! parse error",                         // script syntax
    "from params though it doesn't exist!",   // parameter of a namespace
    "into params though it already exists!",  // the script defines a parameter twice
    "Cannot find",                            // mesh, material, shader, font, triggers, event, uniform
    "cannot find spline",                     // spline store
    "that does not exist",                    // texture bind, scene fetch
    "can't find",                             // render target bind
    "no suitable FBO",                        // render target size
    "trying to get trigger",                  // trigger index out of range
    "no scene of that name is registered",    // timeline entry without a scene
    "not compiled",                           // shader source broken
    "OpenGL error",                           // checkGLError
};

// The names a scene source passes to getBeat("...") (beats miss silently:
// a missing beat behaves as one at 0 bpm and never ticks).
std::set<std::string> beatsAskedForByScenes()
{
    std::set<std::string> names;
    const std::regex call("getBeat\\(\"([^\"]+)\"\\)");
    for (const auto& file : std::filesystem::directory_iterator(std::string(VELLA_SOURCE_DIR) + "/src/scenes")) {
        if (file.path().extension() != ".cpp") {
            continue;
        }
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it) {
            names.insert((*it)[1].str());
        }
    }
    return names;
}

// The complaint lines of a log without their time stamps, each text once.
std::vector<std::string> complaintLines(const std::string& log)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        const std::string text = line.size() > 24 ? line.substr(24) : line;
        for (const char* complaint : kComplaints) {
            if (text.find(complaint) != std::string::npos &&
                std::find(lines.begin(), lines.end(), text) == lines.end()) {
                lines.push_back(text);
                break;
            }
        }
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

class ProductionScript : public scenetest::SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        VELLA_REQUIRE_WINDOW();
        developerBefore = getDemoSystem().isDeveloperMode();
        // The order of start-up: script, pictures and render targets, fonts,
        // shaders, scenes.
        ScriptLoader().parseScript(kData + "script.txt", demo);
        TextureManager& textures = getTextureManager();
        textures.loadImages(kData + "graphics/");
        textures.uploadTextures();
        getFontManager().addFont("tailue", kData + "fonts/tailue.fnt", "tailue.png");
        getShaderManager().clear();
        getShaderManager().loadShaders(kData + "shaders/");
        registerScenes(demo);
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override
    {
        getDemoSystem().setDeveloperMode(developerBefore);
        getDemoSystem().setGlowEnabled(false);
        SceneFixture::TearDown();
    }

    // The production's own frame drawing at the demo time set before.
    void drawFrame(bool glow)
    {
        glViewport(0, 0, rendertest::kWindowWidth, rendertest::kWindowHeight);
        getDemoSystem().setPerspective();
        getDemoSystem().setGlowEnabled(glow);
        Production::drawFrame(demo, glow ? 0.0f : 1.0f, glow, false);
        glFinish();
    }

    Demo demo{democore::ProductionType::Demo};
    bool developerBefore = true;
};

TEST_F(ProductionScript, IsAReleaseScriptWithEverySceneOnTheTimeline)
{
    EXPECT_EQ(complaintLines(log.str()), std::vector<std::string>{});
    EXPECT_FALSE(getDemoSystem().isDeveloperMode()) << "developer mode belongs to --developer";
    const std::string song = getDemoSystem().getSongName();
    EXPECT_TRUE(std::filesystem::is_regular_file(kData + "audio/" + song)) << "song '" << song << "'";

    const int endTime = demo.getEndTime();
    ASSERT_GT(endTime, 0);
    std::set<std::string> onTimeline;
    int lastEnd = 0;
    for (const TimelineEntry* entry : demo.getEntriesByStart()) {
        onTimeline.insert(entry->sceneName);
        EXPECT_LT(entry->start, entry->end) << entry->sceneName;
        EXPECT_LE(entry->end, endTime) << entry->sceneName << " runs past the end";
        // No gap: from the first frame to the last one some scene is drawn.
        EXPECT_LE(entry->start, lastEnd) << "nothing is drawn before " << entry->sceneName;
        lastEnd = std::max(lastEnd, entry->end);
    }
    EXPECT_EQ(onTimeline.size(), 10u);
    for (const std::string& name : onTimeline) {
        EXPECT_NE(demo.getScene(name), nullptr) << name;
    }

    for (const std::string& beat : beatsAskedForByScenes()) {
        EXPECT_GT(getSyncManager().getBeat(beat)->getBpm(), 0.0f) << "beat " << beat << " is not in the script";
    }
}

TEST_F(ProductionScript, EverySceneFindsWhatItAsksForThroughoutItsEntry)
{
    log.str(std::string());
    demo.initScenes();
    demo.start();

    // Frames every 50 ms (five update steps each) over the whole production,
    // plus the drawn moments: each entry's first frame, a quarter, half and
    // three quarters in, and its last 10 ms.
    const int endTime = demo.getEndTime();
    std::set<int> drawn;
    for (const TimelineEntry* entry : demo.getEntriesByStart()) {
        const int span = entry->end - entry->start;
        for (int time : {entry->start, entry->start + span / 4, entry->start + span / 2, entry->start + 3 * span / 4,
                         entry->end - 10}) {
            drawn.insert(time);
        }
    }
    std::set<int> frames(drawn);
    for (int time = 0; time < endTime; time += 50) {
        frames.insert(time);
    }

    int drawCount = 0;
    for (int time : frames) {
        scenetest::setDemoTime(time);
        demo.updateAt(time);
        if (drawn.count(time)) {
            // Alternate plain and glow so each scene meets both at its moments.
            drawFrame((drawCount++ % 2) == 1);
            const GLenum error = glGetError();
            EXPECT_EQ(error, static_cast<GLenum>(GL_NO_ERROR)) << "at " << time << " ms";
        }
    }
    EXPECT_GE(drawCount, 50);
    EXPECT_EQ(joined(complaintLines(log.str())), "");
    EXPECT_EQ(getShaderManager().getCurrentShader(), nullptr);
}

}  // namespace
