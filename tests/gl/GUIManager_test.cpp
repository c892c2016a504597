// The developer GUI drawn over a frame: window fills blend over the scene,
// outlines, the time line, the mouse marker, text, the spline curve and an
// open dialog land on the expected pixels. With VELLA_GUI_SCREENSHOTS set to
// a directory, each view is also written there as a PPM picture.

#include "RenderTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <vector>

#include "gui/ConfigWindow.h"
#include "gui/GUIDialog.h"
#include "gui/GUIDrawing.h"
#include "gui/GUIInput.h"
#include "gui/GUIManager.h"
#include "gui/GUIStyle.h"
#include "gui/SplineEditorWindow.h"
#include "render/Font.h"
#include "render/FontManager.h"
#include "render/Image.h"
#include "sync/SyncManager.h"

using namespace demogui;
using rendertest::readPixel;

namespace {

constexpr int kWidth = rendertest::kWindowWidth;
constexpr int kHeight = rendertest::kWindowHeight;

// A pixel in GUI coordinates (origin top left).
std::array<int, 4> guiPixel(int x, int y)
{
    return readPixel(x, kHeight - 1 - y);
}

bool near(const std::array<int, 4>& pixel, int r, int g, int b)
{
    return std::abs(pixel[0] - r) <= 3 && std::abs(pixel[1] - g) <= 3 && std::abs(pixel[2] - b) <= 3;
}

// Pixels darker than mid-grey inside a rectangle (text and outlines).
int darkPixels(int x, int y, int width, int height)
{
    std::vector<unsigned char> rgba(static_cast<size_t>(width * height * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, kHeight - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    int count = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        if (rgba[i] < 128 && rgba[i + 1] < 128 && rgba[i + 2] < 128)
            ++count;
    }
    return count;
}

void saveScreenshot(const std::string& name)
{
    const char* directory = std::getenv("VELLA_GUI_SCREENSHOTS");
    if (!directory || !*directory)
        return;
    std::vector<unsigned char> rgb(static_cast<size_t>(kWidth * kHeight * 3));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    std::ofstream out(std::string(directory) + "/" + name + ".ppm", std::ios::binary);
    out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
    for (int row = kHeight - 1; row >= 0; --row)
        out.write(reinterpret_cast<const char*>(&rgb[static_cast<size_t>(row * kWidth * 3)]), kWidth * 3);
}

class GUIDrawingGL : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rendertest::ensureFramebuffers()) << "no OpenGL window could be opened";
        democore::TextureManager& textures = democore::getTextureManager();
        if (!textures.getTexture("testi_0.png")) {
            auto page = democore::loadImageRGBA(std::string(VELLA_SOURCE_DIR) + "/data/graphics/testi_0.png");
            ASSERT_TRUE(page.has_value());
            textures.addImage("testi_0.png", *page);
            textures.uploadTextures();
        }
        ASSERT_TRUE(democore::getFontManager().addFont(
            "guifont", std::string(VELLA_SOURCE_DIR) + "/data/fonts/testi.fnt", "testi_0.png"));
        initGUI(nullptr);
        getGUIInput().screenWidth = kWidth;
        getGUIInput().screenHeight = kHeight;
        manager = std::make_unique<GUIManager>(nullptr);
    }
    void TearDown() override { getGUIInput() = GUIInput{}; }

    // A green "scene", the GUI over it, and the frame read back.
    void drawFrame(int mouseX, int mouseY)
    {
        GUIRawInput raw;
        raw.mouseX = static_cast<float>(mouseX);
        raw.mouseY = static_cast<float>(mouseY);
        updateGUIInputFrom(raw);
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_LINE_SMOOTH);  // as a scene's translucent pass leaves it
        manager->draw();
        glFinish();
        glReadBuffer(GL_BACK);
    }

    std::unique_ptr<GUIManager> manager;
};

}  // namespace

TEST_F(GUIDrawingGL, TimelineViewDrawsPanelsOverTheScene)
{
    democore::getSyncManager().addEvent("flash", std::make_unique<democore::Event>("flash", 1000, 3000));
    democore::DemoSystem& system = democore::getDemoSystem();
    const int jumpTime = system.getJumpTime();
    system.setJumpTime(5000);  // 50 pixels right of the present time
    drawFrame(900, 150);
    system.setJumpTime(jumpTime);
    saveScreenshot("gui_timeline_view");

    EXPECT_TRUE(near(guiPixel(700, 200), 0, 255, 0));      // no window here: the scene
    EXPECT_TRUE(near(guiPixel(100, 540), 230, 255, 230));  // window white at 0.9 over green
    EXPECT_TRUE(near(guiPixel(900, 150), 255, 0, 0));      // mouse marker
    const bool outline = near(guiPixel(100, 300), 0, 0, 0) || near(guiPixel(100, 299), 0, 0, 0);
    EXPECT_TRUE(outline);
    const bool timeLine = near(guiPixel(640, 500), 255, 0, 0) || near(guiPixel(639, 500), 255, 0, 0);
    EXPECT_TRUE(timeLine);
    const int now = system.getTime();
    const int jumpX = 640 + (5000 - now) / 100;
    EXPECT_TRUE(near(guiPixel(jumpX, 500), 0, 0, 255) || near(guiPixel(jumpX - 1, 500), 0, 0, 255));
    EXPECT_GT(darkPixels(1084, 37, 100, 12), 20);  // "F1 - reload script"
    EXPECT_GT(darkPixels(24, 37, 60, 12), 10);     // "fps = ..."
    EXPECT_GT(darkPixels(660, 425, 80, 15), 10);   // "event: flash" in the event row
}

TEST_F(GUIDrawingGL, SplineEditorViewDrawsTheCurveAndAnOpenDialogOnTop)
{
    manager->setView(2);
    demomath::Spline& spline = manager->getSplineEditorWindow()->getSpline();
    spline.addPoint(3200, 0.5f);  // x 400, y 375
    spline.addPoint(6400, 0.5f);  // x 800
    drawFrame(5, 5);
    saveScreenshot("gui_spline_editor_view");
    EXPECT_TRUE(near(guiPixel(600, 375), 255, 0, 0) || near(guiPixel(600, 374), 255, 0, 0) ||
                near(guiPixel(600, 376), 255, 0, 0));
    EXPECT_TRUE(near(guiPixel(400, 375), 0, 0, 0));  // filled point marker
    EXPECT_GT(darkPixels(10, 110, 100, 60), 50);     // edit mode radio group

    manager->openDialog(manager->getSplineEditorWindow(), GUIManager::TextInput, "dialog_newsplinename");
    manager->getDialog(GUIManager::TextInput)->setText("splinename");
    drawFrame(5, 5);
    saveScreenshot("gui_text_input_dialog");
    const GUIDialog* dialog = manager->getActiveDialog();
    ASSERT_NE(dialog, nullptr);
    // Buttons are white over the dialog; the dialog itself covers the curve.
    EXPECT_TRUE(near(guiPixel(dialog->getX() + 100, dialog->getY() + 88), 255, 255, 255));
    EXPECT_GT(darkPixels(dialog->getX() + 10, dialog->getY() + 15, 100, 15), 20);
    manager->setView(1);
}

TEST_F(GUIDrawingGL, ConfigWindowShowsItsPicturesAndControls)
{
    democore::ConfigDialog config(1920, 1080, {{1280, 768, 32, 60}, {1920, 1080, 32, 60}});
    ConfigWindow settings(config, true, democore::ConfigPreset{});
    const int width = settings.windowWidth();
    const int height = settings.windowHeight();
    settings.setBounds(0, 0, width, height);
    auto top = democore::loadImageRGBA(std::string(VELLA_SOURCE_DIR) + "/data/graphics/dialog/config_top.png");
    auto side = democore::loadImageRGBA(std::string(VELLA_SOURCE_DIR) + "/data/graphics/dialog/config_side.png");
    ASSERT_TRUE(top.has_value() && side.has_value());
    EXPECT_EQ(top->width, 182);
    EXPECT_EQ(side->height, 71);
    const unsigned int topTexture = uploadGUITexture(top->width, top->height, top->pixels.data());
    const unsigned int sideTexture = uploadGUITexture(side->width, side->height, side->pixels.data());
    settings.setPictures(topTexture, sideTexture);
    settings.init();

    glClearColor(0.85f, 0.85f, 0.85f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    begin2D(kWidth, kHeight);
    settings.draw();
    end2D();
    glFinish();
    glReadBuffer(GL_BACK);
    saveScreenshot("gui_config_window");
    deleteGUITexture(topTexture);
    deleteGUITexture(sideTexture);

    // The top picture's dark rim, the "+" button face and the mode label.
    const auto corner = guiPixel(settings.pixelsX(6) + 2, settings.pixelsY(7) + 2);
    EXPECT_LT(corner[0] + corner[1] + corner[2], 3 * 128);
    EXPECT_TRUE(near(guiPixel(settings.pixelsX(6) + 5, settings.pixelsY(216) + 3), 255, 255, 255));
    EXPECT_GT(darkPixels(settings.pixelsX(13) + 20, settings.pixelsY(125) + 2, 120, 12), 20);
    EXPECT_LT(width, kWidth);
    EXPECT_LT(height, kHeight);
}

namespace {

// Polygons the GUI sends down for one drawing call, counted in feedback mode
// (a quad may come back as one polygon or split into two triangles).
float feedbackTriangles(const std::function<void()>& draw)
{
    std::vector<GLfloat> buffer(1 << 16);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);
    float triangles = 0.0f;
    for (GLint i = 0; i < used;) {
        const GLint token = static_cast<GLint>(buffer[static_cast<size_t>(i)]);
        if (token == GL_POLYGON_TOKEN) {
            const GLint corners = static_cast<GLint>(buffer[static_cast<size_t>(i + 1)]);
            triangles += static_cast<float>(corners - 2);
            i += 2 + 2 * corners;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            i += 5;
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            i += 2;
        } else {
            i += 3;  // a point, bitmap or pixel token with its position
        }
    }
    return triangles;
}

}  // namespace

// A non-ASCII label goes through the font's UTF-8 aware walk on both GUI text
// paths (the font's page, and the texture of a window with a context of its
// own): one glyph quad per character, and the GUI's measure is the sum of the
// characters' advances and kernings.
TEST_F(GUIDrawingGL, NonAsciiLabelIsOneQuadPerCharacterAndMeasuredByItsAdvances)
{
    const std::string label = "R\xc3\xa9sum\xc3\xa9";
    const democore::Font& font = *getGUIFont();
    const std::vector<int> codes = {'R', 0xe9, 's', 'u', 'm', 0xe9};
    float advances = 0.0f;
    for (size_t i = 0; i < codes.size(); ++i) {
        const democore::Glyph* glyph = font.getGlyph(codes[i]);
        ASSERT_NE(glyph, nullptr) << codes[i];
        const auto kerning = i + 1 < codes.size() ? glyph->kerning.find(codes[i + 1]) : glyph->kerning.end();
        advances += static_cast<float>(glyph->xadvance + (kerning != glyph->kerning.end() ? kerning->second : 0));
    }
    EXPECT_FLOAT_EQ(textWidth(label), advances * font.getScale());

    begin2D(kWidth, kHeight);
    EXPECT_EQ(feedbackTriangles([&] { drawText(100.0f, 100.0f, label, kTextPlain); }), 2.0f * 6.0f);
    const unsigned char white[4] = {255, 255, 255, 255};
    const unsigned int texture = uploadGUITexture(1, 1, white);
    setGUITextTexture(texture);
    EXPECT_EQ(feedbackTriangles([&] { drawText(100.0f, 100.0f, label, kTextPlain); }), 2.0f * 6.0f);
    setGUITextTexture(0);
    deleteGUITexture(texture);
    end2D();
}
