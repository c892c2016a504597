// The glow's picture against the reference chain, in a real window of the
// production's size (run under a display, e.g. xvfb-run). The reference is
// the glow as it was first built: the frame captured into a 2048 x 2048
// target, halved four times to 128 x 128 (the last copy through the exposure
// shader), seven horizontal and vertical blur rounds there with the first
// blur shaders, then the sharp capture and the blurred copy combined onto the
// window. For every timeline entry the production is stepped to the entry's
// busy moment and that frame is drawn once through each chain; the program
// prints the PSNR of each pair and fails when one is below the bound.
//
//   glow_picture --mode 1280x720 [--min-db 38] [--save DIR] [--scene NAME]

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ProductionStartup.h"
#include "base/Log.h"
#include "core/BackBufferSource.h"
#include "core/Demo.h"
#include "core/FrameCapture.h"
#include "platform/GLWindow.h"
#include "render/DemoSystem.h"
#include "render/DrawingHelpers.h"
#include "render/Image.h"
#include "render/PostProcessor.h"
#include "render/ShaderManager.h"
#include "render/TextureManager.h"

using namespace democore;

namespace {

struct Options {
    int width = 1280;
    int height = 720;
    double minDb = 38.0;
    double minFrameDb = 0.0;
    std::string saveDir;
    std::string scene;
};

// The reference chain's own targets and shaders, so the production's script
// and shader files may change without moving the reference.
const char* const kCapture = "glowreference_2048";
const char* const kHalves[] = {"glowreference_1024", "glowreference_512", "glowreference_256", "glowreference_128"};
const char* const kScratch = "glowreference_128_2";
const std::string kShaderDir = std::string(VELLA_SOURCE_DIR) + "/tests/data/render/glowreference/";

void addReferenceTargets()
{
    TextureManager& textures = getTextureManager();
    textures.addImage(kCapture, createImage(2048, 2048));
    int size = 1024;
    for (const char* name : kHalves) {
        textures.addImage(name, createImage(size, size));
        size /= 2;
    }
    textures.addImage(kScratch, createImage(128, 128));
    textures.uploadTextures();
    getShaderManager().loadShaders(kShaderDir);
}

void bindBlur(const char* name, float scale)
{
    Shader* shader = getShaderManager().getShader(name);
    shader->bind();
    shader->setUniform1f("blurscale", scale);
    shader->setUniform1f("bluralpha", 1.0f);
    shader->setUniform1i("tex", 0);
}

// The first glow with the production's arguments (7 rounds, scale 0.05 in
// both directions, blur alpha 1, exposure 2.2, combined), over a frame
// already drawn into kCapture.
void referenceGlow()
{
    TextureManager& textures = getTextureManager();
    ShaderManager& shaders = getShaderManager();
    DemoSystem& system = getDemoSystem();
    textures.unbindTextures();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glColor3f(1.0f, 1.0f, 1.0f);
    renderToTarget(kCapture, kHalves[0]);
    renderToTarget(kHalves[0], kHalves[1]);
    renderToTarget(kHalves[1], kHalves[2]);
    Shader* exposure = shaders.getShader("reference_exp");
    exposure->bind();
    exposure->setUniform1f("expfactor", 2.2f);
    exposure->setUniform1i("tex0", 0);
    renderToTarget(kHalves[2], kHalves[3]);
    const int rounds = 7;
    for (int i = 0; i < rounds; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rounds);
        bindBlur("reference_blurx", t * 0.05f);
        renderToTarget(kHalves[3], kScratch);
        bindBlur("reference_blury", t * 0.05f);
        renderToTarget(kScratch, kHalves[3]);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    system.setOrtho(1.0f, 1.0f);
    Shader* combine = shaders.getShader("reference_glowcombine");
    combine->bind();
    combine->setUniform1i("tex0", 0);
    combine->setUniform1i("tex1", 1);
    textures.bindTexture(kCapture, GL_TEXTURE0);
    textures.bindTexture(kHalves[3], GL_TEXTURE1);
    glBegin(GL_QUADS);
    glMultiTexCoord2fARB(GL_TEXTURE0, 0.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glMultiTexCoord2fARB(GL_TEXTURE0, 1.0f, 0.0f);
    glVertex2f(1.0f, 0.0f);
    glMultiTexCoord2fARB(GL_TEXTURE0, 1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glMultiTexCoord2fARB(GL_TEXTURE0, 0.0f, 1.0f);
    glVertex2f(0.0f, 1.0f);
    glEnd();
    system.setPerspective();
    shaders.unbindShader();
    glDepthMask(GL_TRUE);
    textures.unbindTextures();
    glDisable(GL_BLEND);
}

void clearWindow()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void drawReference(Demo& demo)
{
    clearWindow();
    getTextureManager().bindTextureFBO(kCapture);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Lines and points as the first glow drew them into its capture, whatever
    // the window's size.
    setLineAndPointFactor(1.0f);
    demo.draw();
    setLineAndPointFactor(getDemoSystem().getViewport().lineFactor());
    getTextureManager().unbindFBO();
    referenceGlow();
}

// The reference's capture as the window sees it, copied into the
// production's capture, then the production's glow: the chain alone, on the
// same picture.
void drawChainOnReferenceCapture()
{
    clearWindow();
    PostProcessor& post = getPostProcessor();
    post.beginCapture(0, true);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glColor3f(1.0f, 1.0f, 1.0f);
    drawTexturedQuad(kCapture);
    getTextureManager().unbindTextures();
    post.endCapture();
    post.glow(0, kNeonGlow);
}

std::vector<unsigned char> readWindow(BackBufferSource& source, int width, int height, int samples)
{
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    source.bindForReading(width, height, samples);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    return pixels;
}

// Peak signal-to-noise ratio of two 8-bit pictures in dB; 99 when equal.
double psnr(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
        const double d = static_cast<double>(a[i]) - static_cast<double>(b[i]);
        sum += d * d;
    }
    const double mse = sum / static_cast<double>(a.size());
    return mse <= 0.0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--mode") {
            if (std::sscanf(value.c_str(), "%dx%d", &options.width, &options.height) != 2)
                return false;
        } else if (name == "--min-db") {
            options.minDb = std::atof(value.c_str());
        } else if (name == "--min-frame-db") {
            options.minFrameDb = std::atof(value.c_str());
        } else if (name == "--save") {
            options.saveDir = value;
        } else if (name == "--scene") {
            options.scene = value;
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && options.width >= 16 && options.height >= 16;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: glow_picture --mode WxH [--min-db DB] [--save DIR] [--scene NAME]\n");
        return 2;
    }
    std::ostringstream log;
    benchsupport::StartupSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.neon = true;
    std::unique_ptr<Production> run = benchsupport::startUnattended(settings, log);
    if (!run) {
        std::fprintf(stderr, "glow_picture: no window\n%s", log.str().c_str());
        return 1;
    }
    addReferenceTargets();
    // The capture is uploaded mipmapped; the first chain leaves it sampling
    // level 0 only, as the production's frames from the second on. The
    // production's chain is started the same way.
    referenceGlow();
    getPostProcessor().beginCapture(0, true);
    getPostProcessor().endCapture();
    getPostProcessor().glow(0, kNeonGlow);
    GLWindow* window = getDemoSystem().getWindow();
    const int width = window->getWidth();
    const int height = window->getHeight();
    const int samples = window->getSamples();
    VirtualClock& clock = getDemoSystem().getVirtualClock();
    BackBufferSource source;
    FrameCapture saver(options.saveDir, {});

    int failures = 0;
    Demo& demo = *run->getDemo();
    for (TimelineEntry* entry : demo.getEntriesByStart()) {
        if (!options.scene.empty() && entry->sceneName != options.scene)
            continue;
        const int moment = benchsupport::busyMoment(*entry);
        if (static_cast<int>(clock.now()) < entry->start)
            clock.advanceTo(entry->start - 1);
        while (static_cast<int>(clock.now()) < moment)
            run->step();

        drawReference(demo);
        const std::vector<unsigned char> reference = readWindow(source, width, height, samples);
        if (!options.saveDir.empty())
            saver.writeBackBuffer(saver.framePath(moment) + ".reference.png", width, height, samples);
        drawChainOnReferenceCapture();
        const std::vector<unsigned char> chain = readWindow(source, width, height, samples);
        // The production's own frame drawing, glow included.
        Production::drawFrame(demo, 0.0f, true, false);
        const std::vector<unsigned char> production = readWindow(source, width, height, samples);
        if (!options.saveDir.empty())
            saver.writeBackBuffer(saver.framePath(moment), width, height, samples);
        getDemoSystem().swapBuffers();

        const double chainDb = psnr(reference, chain);
        const double frameDb = psnr(reference, production);
        const bool ok = chainDb >= options.minDb && frameDb >= options.minFrameDb;
        failures += ok ? 0 : 1;
        std::printf("%-14s %6d ms  %dx%d  chain PSNR %6.2f dB  whole frame %6.2f dB%s\n", entry->sceneName.c_str(),
                    moment, width, height, chainDb, frameDb, ok ? "" : "  BELOW THE BOUND");
    }
    const std::string logText = log.str();
    for (const char* complaint : {"Cannot find", "no suitable FBO", "GL_FRAMEBUFFER_", "OpenGL error"})
        if (logText.find(complaint) != std::string::npos) {
            std::fprintf(stderr, "glow_picture: the log complains:\n%s", logText.c_str());
            ++failures;
            break;
        }
    run->finish();
    run.reset();
    redirectLog(nullptr);
    return failures == 0 ? 0 : 1;
}
