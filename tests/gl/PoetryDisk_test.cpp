// The poetry disk's screens under a real context: the title, the index, a
// poem in its reading view and the credits each put light where their text
// belongs, and the poem's styled words show their colours. With
// VELLA_POETRY_FRAMES set to a directory, each screen is also written there
// as a PNG for looking at.

#include <GL/glew.h>

#include <cstdlib>
#include <set>

#include "RenderTestSupport.h"

#include "base/ClockSource.h"
#include "core/FrameCapture.h"
#include "platform/KeyCodes.h"
#include "poemdisk/KeyInput.h"
#include "poemdisk/PoetryDisk.h"
#include "render/FontManager.h"
#include "render/Image.h"

using namespace democore;
using namespace poemdisk;

namespace {

class StepClock : public ClockSource {
public:
    std::uint32_t now() override { return time; }
    std::uint32_t time = 0;
};

class PressedKey : public KeyInput {
public:
    explicit PressedKey(int key) : key_(key) {}
    bool isHeld(int) const override { return false; }
    bool wasPressed(int key) const override { return key == key_; }

private:
    int key_;
};

struct Light {
    int bright = 0;    // pixels with any channel above 128
    int coloured = 0;  // bright pixels whose blue clearly exceeds red
};

// Counts lit pixels in a rectangle given in screen pixels (origin top left).
Light measure(int left, int top, int right, int bottom)
{
    const int width = right - left;
    const int height = bottom - top;
    std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(left, rendertest::kWindowHeight - bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    Light light;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        const int r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
        if (r > 128 || g > 128 || b > 128) {
            ++light.bright;
            if (b > r + 60)
                ++light.coloured;
        }
    }
    return light;
}

class PoetryScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rendertest::ensureFramebuffers()) << "no OpenGL window could be opened";
        const std::string data = std::string(VELLA_SOURCE_DIR) + "/data/";
        TextureManager& textures = getTextureManager();
        auto page = loadImageRGBA(data + "graphics/testi_0.png");
        ASSERT_TRUE(page.has_value());
        textures.addImage("testi_0.png", *page);
        textures.uploadTextures();
        ASSERT_TRUE(getFontManager().addFont("debugfont", data + "fonts/testi.fnt", "testi_0.png"));

        disk = std::make_unique<PoetryDisk>(democore::ProductionType::PoetryDisk, data + "poetry.txt", clock);
        for (const auto& poem : disk->getPoems())
            poem->loadText(data + "poems/");
        disk->update();
    }

    void run(int ms)
    {
        for (int t = 0; t < ms; t += 10) {
            clock.time += 10;
            disk->update();
        }
    }

    void press(int key)
    {
        PressedKey keys(key);
        disk->handleKeys(keys);
    }

    void drawFrame(const std::string& name)
    {
        glViewport(0, 0, rendertest::kWindowWidth, rendertest::kWindowHeight);
        getDemoSystem().getViewport().resize(rendertest::kWindowWidth, rendertest::kWindowHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        disk->draw();
        glFinish();
        if (const char* directory = std::getenv("VELLA_POETRY_FRAMES")) {
            FrameCapture writer(directory, {});
            writer.writeBackBuffer(std::string(directory) + "/poetry_" + name + ".png", rendertest::kWindowWidth,
                                   rendertest::kWindowHeight, 0);
        }
    }

    StepClock clock;
    std::unique_ptr<PoetryDisk> disk;
};

}  // namespace

TEST_F(PoetryScreens, EachScreenDrawsItsText)
{
    ASSERT_EQ(disk->getPoems().size(), 10u);

    run(1000);
    drawFrame("title");
    EXPECT_GT(measure(150, 200, 700, 300).bright, 200);
    EXPECT_EQ(measure(0, 400, 1280, 720).bright, 0);

    run(3000);
    ASSERT_EQ(disk->getState(), STATE_INDEX);
    drawFrame("index");
    // Ten lines from y 200 down, one font height apart.
    EXPECT_GT(measure(100, 200, 500, 220).bright, 50);
    EXPECT_GT(measure(100, 400, 500, 460).bright, 50);
    EXPECT_EQ(measure(600, 0, 1280, 720).bright, 0);

    press('9');  // radio: "sea" in blue, close to the viewer
    run(2000);
    ASSERT_EQ(disk->getState(), STATE_POEM);
    drawFrame("poem");
    const Light page = measure(0, 0, 1280, 720);
    EXPECT_GT(page.bright, 1000);
    EXPECT_GT(page.coloured, 30);

    press(vk::Escape);
    run(1000);
    press('C');
    run(1000);
    ASSERT_EQ(disk->getState(), STATE_CREDITS);
    drawFrame("credits");
    EXPECT_GT(measure(150, 200, 900, 340).bright, 400);
    EXPECT_EQ(measure(0, 400, 1280, 720).bright, 0);
}
