// Frame rate of an empty frame and of the glow pass at 1280 x 720, in a real
// window (run under a display, e.g. xvfb-run -a -s "-screen 0 1920x1080x24").
// items_per_second is frames per second; wall-clock time, since the
// rasteriser works on threads of its own.

#include <GL/glew.h>

#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/ConfigDialog.h"
#include "platform/GLWindow.h"
#include "render/DemoSystem.h"
#include "render/PostProcessor.h"
#include "render/ShaderManager.h"
#include "render/TextureManager.h"

using namespace democore;

namespace {

bool openWindow()
{
    static int state = 0;
    if (state != 0) {
        return state > 0;
    }
    GLWindow::setErrorBoxesEnabled(false);
    DisplayMode mode;
    mode.width = 1280;
    mode.height = 720;
    mode.bitsPerPixel = 32;
    ConfigDialog dialog(1920, 1080, {mode});
    ConfigPreset preset;
    preset.noDialog = true;
    preset.fullscreen = 0;
    preset.width = 1280;
    preset.height = 720;
    preset.samples = 0;
    preset.sound = false;
    dialog.runWithPreset(preset);
    DemoSystem& system = getDemoSystem();
    system.init();
    state = system.initGraphics(dialog) ? 1 : -1;
    if (state < 0) {
        return false;
    }
    // The glow's targets as the production script declares them, and its shaders.
    TextureManager& textures = getTextureManager();
    textures.initFBOManager();
    const std::pair<const char*, int> targets[] = {
        {"postprocess_512", 512}, {"postprocess_256", 256}, {"postprocess_128", 128}, {"postprocess_128_2", 128}};
    for (const auto& [name, size] : targets) {
        textures.addImage(name, createImage(size, size));
    }
    textures.uploadTextures();
    const std::filesystem::path root = std::filesystem::path(__FILE__).parent_path().parent_path();
    getShaderManager().loadShaders((root / "data" / "shaders").string() + "/");
    return true;
}

void BM_EmptyFrame(benchmark::State& state)
{
    if (!openWindow()) {
        state.SkipWithError("no OpenGL window");
        return;
    }
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        getDemoSystem().swapBuffers();
    }
    glFinish();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmptyFrame)->UseRealTime()->MinTime(2.0);

// The frame loop's glow with nothing drawn into the capture.
void BM_GlowFrame(benchmark::State& state)
{
    if (!openWindow()) {
        state.SkipWithError("no OpenGL window");
        return;
    }
    PostProcessor& post = getPostProcessor();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        post.beginCapture(0, true);
        post.glow(0, kNeonGlow);
        getDemoSystem().swapBuffers();
    }
    glFinish();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GlowFrame)->UseRealTime()->MinTime(3.0);

}  // namespace
