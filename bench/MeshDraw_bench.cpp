// Frames per second of 1,000 lit cubes at 1280 x 720, drawn through static
// vertex buffers and, for comparison, in immediate mode. Needs a display:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/MeshDraw_bench
// One benchmark iteration is one presented frame; "frames/s" is the result.

#include <GL/glew.h>
#include <GL/glu.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "platform/ConfigDialog.h"
#include "platform/GLWindow.h"
#include "render/DemoSystem.h"
#include "render/Light.h"
#include "render/Material.h"
#include "render/Mesh.h"

using namespace democore;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kCubes = 1000;

bool openWindow()
{
    static int state = 0;
    if (state == 0) {
        GLWindow::setErrorBoxesEnabled(false);
        DisplayMode mode;
        mode.width = kWidth;
        mode.height = kHeight;
        mode.bitsPerPixel = 32;
        ConfigDialog dialog(1920, 1080, {mode});
        ConfigPreset preset;
        preset.noDialog = true;
        preset.fullscreen = 0;
        preset.width = kWidth;
        preset.height = kHeight;
        preset.samples = 0;
        preset.sound = false;
        dialog.runWithPreset(preset);
        DemoSystem& system = getDemoSystem();
        system.init();
        state = system.initGraphics(dialog) ? 1 : -1;
    }
    return state == 1;
}

// A 10 x 10 x 10 block of small rotated cubes in front of the camera.
void drawFrame(Mesh& cube, const Material& material, const Light& light)
{
    glViewport(0, 0, kWidth, kHeight);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DemoSystem& system = getDemoSystem();
    system.setPerspective();
    gluLookAt(0.0, 0.0, 30.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    // The buffer path leaves texturing as the caller set it (start-up enables
    // it); untextured meshes are drawn with it off, as the scenes do.
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    light.apply(GL_LIGHT0);
    for (int i = 0; i < kCubes; ++i) {
        glPushMatrix();
        glTranslatef(static_cast<float>(i % 10) * 2.0f - 9.0f, static_cast<float>((i / 10) % 10) * 2.0f - 9.0f,
                     static_cast<float>(i / 100) * -2.0f);
        glRotatef(static_cast<float>(i * 7), 0.3f, 1.0f, 0.2f);
        material.apply();
        cube.draw(0);
        glPopMatrix();
    }
    glDisable(GL_LIGHTING);
    system.swapBuffers();
    glFinish();
}

void runCubes(benchmark::State& state, bool useBuffer)
{
    if (!openWindow()) {
        state.SkipWithError("no OpenGL window (run under xvfb-run)");
        return;
    }
    std::unique_ptr<Mesh> cube = createCube(Matrix4::scale(0.5f, 0.5f, 0.5f));
    if (useBuffer) {
        cube->createVertexBuffer();
    }
    Material material;
    Light light;
    light.setPosition(Vector3(20.0f, 20.0f, 40.0f));
    // A few frames first, so the rasteriser's one-time state compilation is not timed.
    for (int frame = 0; frame < 5; ++frame) {
        drawFrame(*cube, material, light);
    }
    for (auto _ : state) {
        drawFrame(*cube, material, light);
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ThousandCubesVertexBuffer(benchmark::State& state)
{
    runCubes(state, true);
}
void BM_ThousandCubesImmediate(benchmark::State& state)
{
    runCubes(state, false);
}

}  // namespace

BENCHMARK(BM_ThousandCubesVertexBuffer)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_ThousandCubesImmediate)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
