#pragma once
// Scene tests in a real window: the shared test window, opened again when it
// is gone, with the production script parsed into a demo that is never
// destroyed.

#include "RenderTestSupport.h"

#include <string>

#include "core/Demo.h"
#include "platform/ConfigDialog.h"
#include "platform/GLWindow.h"
#include "render/DemoSystem.h"
#include "render/FontManager.h"
#include "render/ShaderManager.h"
#include "render/TextureManager.h"
#include "script/ScriptLoader.h"

namespace scenetest {

// The shared test window, opened again when an earlier test closed it; the
// production script parsed into a headless demo that lives until exit.
inline bool openWindowAndScript()
{
    if (!rendertest::ensureFramebuffers()) {
        return false;
    }
    democore::DemoSystem& system = democore::getDemoSystem();
    democore::GLWindow* window = system.getWindow();
    if (!window || !window->exists()) {
        democore::DisplayMode mode;
        mode.width = rendertest::kWindowWidth;
        mode.height = rendertest::kWindowHeight;
        mode.bitsPerPixel = 32;
        democore::ConfigDialog dialog(1920, 1080, {mode});
        democore::ConfigPreset preset;
        preset.noDialog = true;
        preset.fullscreen = 0;
        preset.width = rendertest::kWindowWidth;
        preset.height = rendertest::kWindowHeight;
        preset.samples = 0;
        preset.sound = false;
        dialog.runWithPreset(preset);
        if (!system.initGraphics(dialog)) {
            return false;
        }
    }
    static democore::Demo* scriptDemo = new democore::Demo(democore::ProductionType::Demo);
    democore::ScriptLoader().parseScript(std::string(VELLA_SOURCE_DIR) + "/data/script.txt", *scriptDemo);
    return glGetString(GL_VERSION) != nullptr;
}

// The production's pictures and fonts, loaded once per process, and its
// shaders, loaded again for every test (an earlier test may have cleared them).
inline void loadProductionResources()
{
    const std::string data = std::string(VELLA_SOURCE_DIR) + "/data/";
    static bool loaded = false;
    if (!loaded) {
        democore::getTextureManager().loadImages(data + "graphics/");
        democore::getTextureManager().uploadTextures();
        democore::getFontManager().addFont("tailue", data + "fonts/tailue.fnt", "tailue.png");
        loaded = true;
    }
    democore::getShaderManager().clear();
    democore::getShaderManager().loadShaders(data + "shaders/");
}

}  // namespace scenetest
