// The start-up settings window's own event and drawing loop, with the GUI
// font and the two pictures uploaded into its context.

#include <GL/glew.h>

#include "gui/ConfigRunner.h"

#include <chrono>
#include <memory>
#include <thread>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "gui/ConfigWindow.h"
#include "gui/GUIDrawing.h"
#include "gui/GUIInput.h"
#include "gui/GUIStyle.h"
#include "platform/ConfigDialog.h"
#include "platform/GLWindow.h"
#include "platform/KeyCodes.h"
#include "render/Font.h"
#include "render/Image.h"

namespace demogui {

namespace {

// Key presses of all the events handled in one frame (the window keeps
// only those of the last event).
class WindowKeys : public GUIKeySource {
public:
    explicit WindowKeys(const democore::GLWindow& source) : window(source) {}
    bool isHeld(int key) const override { return window.isKeyHeld(key); }
    // The range test comes first, so a key code below 0 or at or above Count reads as not pressed
    // and never indexes the array.
    bool wasPressed(int key) const override { return key >= 0 && key < democore::vk::Count && pressed[key]; }
    void clear()
    {
        for (bool& flag : pressed)
            flag = false;
    }
    void collect()
    {
        // Flags are only switched on here, so a press seen after one event survives the events
        // that follow it in the same frame; clear() alone resets them.
        for (int key = 0; key < democore::vk::Count; ++key) {
            if (window.wasKeyPressed(key))
                pressed[key] = true;
        }
    }

private:
    const democore::GLWindow& window;
    bool pressed[democore::vk::Count] = {};
};

// Returns a texture name, or 0 after logging when the file gives no pixels. It uploads to OpenGL,
// so a context must exist before the call.
unsigned int loadPicture(const std::string& path)
{
    const auto image = democore::loadImageRGBA(democore::resolvePathIgnoringCase(path));
    if (!image || !image->hasPixels()) {
        democore::logLine("configuration window: cannot load " + path);
        return 0;
    }
    return uploadGUITexture(image->width, image->height, image->pixels.data());
}

constexpr int kEventsPerFrame = 64;

}  // namespace

bool runConfigWindow(democore::ConfigDialog& config, bool developerMode, const std::string& title)
{
    const democore::ConfigPreset given = democore::ConfigDialog::getPreset();

    // The font is read first: the window's size is measured with it.
    democore::Font font("guifont", "testi_0.png");
    std::vector<std::string> lines;
    const bool fontRead = democore::readLines(democore::resolvePathIgnoringCase("data/fonts/testi.fnt"), lines, false);
    if (fontRead)
        font.parseDescriptor(lines);
    font.setScale(0.5f);
    // The GUI font is a shared pointer and `font` lives on this stack frame, so both ways out must
    // put the previous one back or the pointer would dangle.
    democore::Font* previousFont = getGUIFont();
    setGUIFont(fontRead ? &font : nullptr);
    // The constructor measures the labels with the font set just above, so scale and font must be
    // final before this line.
    ConfigWindow settings(config, developerMode, given);
    const int width = settings.windowWidth();
    const int height = settings.windowHeight();

    auto window = std::make_unique<democore::GLWindow>();
    if (!window->createWindow(width, height, 32, false, true, 0, 0)) {
        setGUIFont(previousFont);
        democore::logLine("configuration window could not be opened, using the preset");
        return config.run();
    }
    window->setTitle(title);
    window->centreOnDesktop();

    // Textures belong to the context that createWindow made, which is why the font page is loaded
    // only now although its descriptor was read earlier.
    const unsigned int fontPage = fontRead ? loadPicture("data/graphics/testi_0.png") : 0;
    if (!fontPage)
        setGUIFont(nullptr);
    setGUITextTexture(fontPage);

    settings.setBounds(0, 0, width, height);
    const unsigned int topPicture = loadPicture("data/graphics/dialog/config_top.png");
    const unsigned int sidePicture = loadPicture("data/graphics/dialog/config_side.png");
    settings.setPictures(topPicture, sidePicture);
    settings.init();

    // The input state is shared with the rest of the GUI: it is set aside, started blank at this
    // window's size and restored after the loop.
    GUIInput savedInput = getGUIInput();
    getGUIInput() = GUIInput{};
    getGUIInput().screenWidth = width;
    getGUIInput().screenHeight = height;
    WindowKeys keys(*window);
    setGUIKeySource(&keys);

    glViewport(0, 0, width, height);
    while (!settings.isFinished()) {
        keys.clear();
        bool quit = false;
        // A frame ends early at a button change, so that a press and its
        // release, both queued by a quick click, are seen in frames of their own.
        const bool leftBefore = window->isLeftDown();
        const bool rightBefore = window->isRightDown();
        // The cap keeps a flood of events from holding up drawing. For a queued click, one frame
        // stops at the press with leftDown true, and the next starts from that state and stops at
        // the release.
        for (int i = 0; i < kEventsPerFrame && !quit; ++i) {
            quit = window->processOneMessage();
            keys.collect();
            if (window->isLeftDown() != leftBefore || window->isRightDown() != rightBefore)
                break;
        }
        if (quit) {
            // Cancelling clears the accepted flag, so a closed window takes the cancelled path
            // below.
            settings.cancel();
            break;
        }
        GUIRawInput raw;
        raw.mouseX = window->getMouseX();
        raw.mouseY = window->getMouseY();
        raw.wheel = window->getWheel();
        raw.leftDown = window->isLeftDown();
        raw.rightDown = window->isRightDown();
        // Must run after the events are processed and before handleInput(), which reads the shared
        // state filled here.
        updateGUIInputFrom(raw);
        settings.handleInput();

        glClearColor(0.85f, 0.85f, 0.85f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        begin2D(width, height);
        settings.draw();
        // glClear leaves the depth buffer untouched while depth writes are masked, so they are
        // enabled again before the next frame clears it.
        glDepthMask(GL_TRUE);
        window->swapBuffers();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    // The source points at the local `keys`, so it is detached before that object goes away. The
    // textures are deleted while their context still exists, hence before kill().
    setGUIKeySource(nullptr);
    getGUIInput() = savedInput;
    setGUITextTexture(0);
    setGUIFont(previousFont);
    deleteGUITexture(fontPage);
    deleteGUITexture(topPicture);
    deleteGUITexture(sidePicture);
    window->kill();

    if (!settings.isAccepted()) {
        democore::logLine("configuration cancelled");
        return false;
    }
    // Works after the window is gone, because makePreset() reads only the widgets and stored
    // indices. The result is whatever runWithPreset reports.
    return config.runWithPreset(settings.makePreset());
}

}  // namespace demogui
