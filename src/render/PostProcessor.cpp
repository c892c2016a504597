// PostProcessor: full-screen passes over the capture targets. The frame is
// captured at the window's size. The glow reduces it in one pass to 128
// pixels square (the mean of the texels it used to be halved through, with
// the exposure curve), runs its blur rounds there folded into one horizontal
// and one vertical pass, and writes the capture plus the blurred copy to the
// window in a single full-window pass. On a software rasteriser the
// full-window passes are the cost, so the glow has just that one and reads
// the capture with nearest filtering (the same pixels one texel per pixel).
// The copies of one chain run back to back from target to target: the
// projection is set once and the window is bound again only after the last
// copy.

#include "render/PostProcessor.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "render/BlurKernel.h"
#include "render/DemoSystem.h"
#include "render/DrawingHelpers.h"
#include "render/FBOManager.h"
#include "render/Image.h"
#include "render/ShaderManager.h"
#include "render/TextureManager.h"
#include "render/Viewport.h"

namespace democore {

namespace {

// Target and shader names, built once: the passes run every frame.
// The side of the square capture the scenes' line widths and point sizes
// were tuned on with the glow.
constexpr float kTunedCaptureSide = 2048.0f;

const std::string kTarget512 = "postprocess_512";
const std::string kTarget256 = "postprocess_256";
const std::string kTarget256b = "postprocess_256_2";
const std::string kTarget128 = "postprocess_128";
const std::string kTarget128b = "postprocess_128_2";
const std::string kTarget64 = "postprocess_64";
const std::string kGlowReduceShader = "postprocess_glowreduce";
const std::string kGlowBlurShader = "postprocess_glowblur";
const std::string kBlurXShader = "postprocess_blurx";
const std::string kBlurYShader = "postprocess_blury";
const std::string kGlowCombineShader = "postprocess_glowcombine";
const std::string kBlurCombineShader = "postprocess_blurcombine";
const std::string kInvertShader = "postprocess_invert";

// True when the name is a render target that binds to a framebuffer: a
// texture whose picture is a square the framebuffer pool has a size for.
bool isRenderTarget(const std::string& name)
{
    TextureManager& textures = getTextureManager();
    const Image* image = textures.getImage(name);
    return image != nullptr && textures.getTexture(name) != nullptr && image->width == image->height &&
           FBOManager::isFramebufferSize(image->width);
}

// Binds capture n's framebuffer at the window's size; false (with a log
// line) when there is no framebuffer manager or no capture n.
bool bindCaptureFramebuffer(int n)
{
    FBOManager* framebuffers = getTextureManager().getFBOManager();
    const Viewport& viewport = getDemoSystem().getViewport();
    if (framebuffers == nullptr || !framebuffers->bindCapture(n, viewport.getWidth(), viewport.getHeight())) {
        logLine("PostProcessor - cannot bind capture buffer " + std::to_string(n));
        return false;
    }
    return true;
}

// Binds capture n's picture to a texture unit (GL_TEXTURE0 + i) with 2D
// texturing on; nothing is bound before the capture's first use.
void bindCaptureTexture(int n, unsigned int unit)
{
    FBOManager* framebuffers = getTextureManager().getFBOManager();
    const unsigned int texture = framebuffers != nullptr ? framebuffers->getCaptureTexture(n) : 0;
    glActiveTexture(unit);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glActiveTexture(GL_TEXTURE0);
}

// A run of render-target copies, each the same as renderToTarget (the source
// over the whole target, blending off, white, any bound shader in effect)
// but without returning to the window and to the perspective projection
// between copies. A target that cannot be bound logs its line and the copy
// draws into the window, as renderToTarget's does.
class TargetChain {
public:
    TargetChain()
    {
        getDemoSystem().setOrtho(1.0f, 1.0f);
        glDisable(GL_BLEND);
        glColor3f(1.0f, 1.0f, 1.0f);
    }
    ~TargetChain()
    {
        getDemoSystem().setPerspective();
        getTextureManager().unbindFBO();
    }
    TargetChain(const TargetChain&) = delete;
    TargetChain& operator=(const TargetChain&) = delete;

    void copy(const std::string& source, const std::string& target)
    {
        TextureManager& textures = getTextureManager();
        if (!isRenderTarget(target)) {
            textures.unbindFBO();
        }
        textures.bindTextureFBO(target);
        textures.bindTexture(source, GL_TEXTURE0);
        drawUnitQuad();
    }

    // Capture n -> 512 -> 256.
    void downsample(int n)
    {
        TextureManager& textures = getTextureManager();
        if (!isRenderTarget(kTarget512)) {
            textures.unbindFBO();
        }
        textures.bindTextureFBO(kTarget512);
        bindCaptureTexture(n, GL_TEXTURE0);
        drawUnitQuad();
        copy(kTarget512, kTarget256);
    }

    // The blur of a pass: `iterations` horizontal and vertical rounds with a
    // growing scale, ping-ponging between the target and its scratch copy. A
    // missing shader was already logged by the lookup; its copy then runs
    // unfiltered.
    void blurRounds(int iterations, float scaleX, float scaleY, float blurAlpha, const std::string& target,
                    const std::string& scratch)
    {
        ShaderManager& shaders = getShaderManager();
        Shader* blurX = shaders.getShader(kBlurXShader);
        Shader* blurY = shaders.getShader(kBlurYShader);
        for (int i = 0; i < iterations; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(iterations);
            blurRound(blurX, t * scaleX, blurAlpha, target, scratch);
            blurRound(blurY, t * scaleY, blurAlpha, scratch, target);
        }
    }

    // Capture n straight to the 128 target: the mean of the 4 x 4 texels of
    // the 512 grid the capture used to be halved through, brightened by the
    // exposure curve when exposure is above 0.
    void reduceTo128(int n, float exposure)
    {
        Shader* reduce = getShaderManager().getShader(kGlowReduceShader);
        if (reduce != nullptr) {
            reduce->bind();
            reduce->setUniform1i("tex0", 0);
            reduce->setUniform1f("tapstep", 1.0f / 512.0f);
            reduce->setUniform1f("expfactor", exposure > 0.00001f ? exposure : 0.0f);
        }
        TextureManager& textures = getTextureManager();
        if (!isRenderTarget(kTarget128)) {
            textures.unbindFBO();
        }
        textures.bindTextureFBO(kTarget128);
        bindCaptureTexture(n, GL_TEXTURE0);
        drawUnitQuad();
    }

    // The same blur as blurRounds, folded into one horizontal and one
    // vertical pass; false (nothing drawn) when the shader is missing or the
    // folded kernel needs more taps than it takes.
    bool foldedBlur(int iterations, float scaleX, float scaleY, float blurAlpha, const std::string& target,
                    const std::string& scratch, int size)
    {
        Shader* blur = getShaderManager().getShader(kGlowBlurShader);
        const LinearTaps tapsX = foldedTaps(iterations, scaleX, blurAlpha, size);
        const LinearTaps tapsY = foldedTaps(iterations, scaleY, blurAlpha, size);
        if (blur == nullptr || tapsX.offsets.size() > kMaxFoldedTaps || tapsY.offsets.size() > kMaxFoldedTaps) {
            return false;
        }
        const float texel = 1.0f / static_cast<float>(size);
        blurPass(*blur, tapsX, texel, 0.0f, target, scratch);
        blurPass(*blur, tapsY, 0.0f, texel, scratch, target);
        return true;
    }

private:
    static constexpr size_t kMaxFoldedTaps = 16;  // the glow blur shader's tap count

    // The folded kernel without the outer texels that together change no
    // 8-bit result by more than half a step.
    static LinearTaps foldedTaps(int iterations, float scale, float blurAlpha, int size)
    {
        constexpr float kTail = 0.5f / 255.0f / 2.0f;
        return pairIntoLinearTaps(trimTails(foldBlurRounds(iterations, scale, blurAlpha, size), kTail));
    }

    void blurPass(Shader& shader, const LinearTaps& taps, float directionX, float directionY, const std::string& source,
                  const std::string& target)
    {
        shader.bind();
        shader.setUniform1i("tex", 0);
        shader.setUniform2f("direction", directionX, directionY);
        float offsets[kMaxFoldedTaps] = {};
        float weights[kMaxFoldedTaps] = {};
        std::copy(taps.offsets.begin(), taps.offsets.end(), offsets);
        std::copy(taps.weights.begin(), taps.weights.end(), weights);
        shader.setUniform1fv("offsets", static_cast<int>(kMaxFoldedTaps), offsets);
        shader.setUniform1fv("weights", static_cast<int>(kMaxFoldedTaps), weights);
        copy(source, target);
    }

    void blurRound(Shader* shader, float scale, float blurAlpha, const std::string& source, const std::string& target)
    {
        if (shader != nullptr) {
            shader->bind();
            shader->setUniform1f("blurscale", scale);
            shader->setUniform1f("bluralpha", blurAlpha);
            shader->setUniform1i("tex", 0);
        }
        copy(source, target);
    }
};

// A sampler that reads the nearest texel: drawn one texel per pixel, the
// capture gives the same picture as with its own linear filter, with less
// work for a software rasteriser. 0 when the driver has no sampler objects.
unsigned int nearestSampler()
{
    static unsigned int sampler = 0;
    if (sampler == 0 && glGenSamplers != nullptr) {
        glGenSamplers(1, &sampler);
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return sampler;
}

// Capture n over the whole window, as drawTexturedQuad draws a named texture.
void drawCapture(int n)
{
    bindCaptureTexture(n, GL_TEXTURE0);
    getDemoSystem().setOrtho(1.0f, 1.0f);
    drawUnitQuad();
    getDemoSystem().setPerspective();
}

void beginFullScreenPass()
{
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glColor3f(1.0f, 1.0f, 1.0f);
}

}  // namespace

PostProcessor& getPostProcessor()
{
    static PostProcessor processor;
    return processor;
}

void PostProcessor::beginCapture(int n, bool clear)
{
    const Viewport& viewport = getDemoSystem().getViewport();
    setLineAndPointFactor(
        std::sqrt(static_cast<float>(viewport.getWidth()) * static_cast<float>(viewport.getHeight())) /
        kTunedCaptureSide);
    if (bindCaptureFramebuffer(n) && clear) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

void PostProcessor::endCapture()
{
    setLineAndPointFactor(getDemoSystem().getViewport().lineFactor());
    getTextureManager().unbindFBO();
}

void PostProcessor::downsample(int n)
{
    TargetChain chain;
    chain.downsample(n);
}

bool PostProcessor::canReplaceWindow(int n) const
{
    FBOManager* framebuffers = getTextureManager().getFBOManager();
    if (framebuffers == nullptr || n < 0 || n >= FBOManager::kCaptureCount) {
        return false;
    }
    for (const std::string* name : {&kTarget128, &kTarget128b}) {
        if (!isRenderTarget(*name)) {
            return false;
        }
    }
    return true;
}

void PostProcessor::glow(int n, int iterations, float scaleX, float scaleY, float blurAlpha, float exposure,
                         bool combine, bool replaceWindow)
{
    TextureManager& textures = getTextureManager();
    ShaderManager& shaders = getShaderManager();
    DemoSystem& system = getDemoSystem();

    setLineAndPointFactor(getDemoSystem().getViewport().lineFactor());
    // The composite leaves the capture on unit 0 and target 128 on unit 1, so
    // the unit reset here sets their sampling in every glow but the first.
    // Bound first, they are sampled the same way in the first glow too: a
    // frame must not depend on whether one was drawn before it.
    textures.bindTexture(kTarget128, GL_TEXTURE1);
    bindCaptureTexture(n, GL_TEXTURE0);
    textures.unbindTextures();
    beginFullScreenPass();
    {
        TargetChain chain;
        chain.reduceTo128(n, exposure);
        if (!chain.foldedBlur(iterations, scaleX, scaleY, blurAlpha, kTarget128, kTarget128b, 128)) {
            chain.blurRounds(iterations, scaleX, scaleY, blurAlpha, kTarget128, kTarget128b);
        }
    }
    Shader* combineShader = shaders.getShader(kGlowCombineShader);

    // Added to a black window the composite comes out unchanged, so with
    // replaceWindow it is written without blending and the window's colour
    // need not have been cleared.
    if (replaceWindow && combine) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
    }
    glBlendFunc(GL_ONE, GL_ONE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    system.setOrtho(1.0f, 1.0f);
    if (combine) {
        if (combineShader != nullptr) {
            combineShader->bind();
            combineShader->setUniform1i("tex0", 0);
            combineShader->setUniform1i("tex1", 1);
        }
        bindCaptureTexture(n, GL_TEXTURE0);
        textures.bindTexture(kTarget128, GL_TEXTURE1);
    } else {
        textures.bindTexture(kTarget128, GL_TEXTURE0);
    }
    const unsigned int sampler = combine ? nearestSampler() : 0;
    if (sampler != 0) {
        glBindSampler(0, sampler);
    }
    drawUnitQuad();
    if (sampler != 0) {
        glBindSampler(0, 0);
    }

    system.setPerspective();
    shaders.unbindShader();
    glDepthMask(GL_TRUE);
    textures.unbindTextures();
    glDisable(GL_BLEND);
}

void PostProcessor::blur(int n, int iterations, float scaleX, float scaleY, float blurAlpha, float combineAlpha)
{
    TextureManager& textures = getTextureManager();
    ShaderManager& shaders = getShaderManager();
    DemoSystem& system = getDemoSystem();

    beginFullScreenPass();
    {
        TargetChain chain;
        chain.downsample(n);
        chain.blurRounds(iterations, scaleX, scaleY, blurAlpha, kTarget256, kTarget256b);
    }
    Shader* combineShader = shaders.getShader(kBlurCombineShader);

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor3f(1.0f, 1.0f, 1.0f);
    if (combineShader != nullptr) {
        combineShader->bind();
        combineShader->setUniform1i("tex0", 0);
        combineShader->setUniform1i("tex1", 1);
        combineShader->setUniform1f("bluralpha", combineAlpha);
    }
    bindCaptureTexture(n, GL_TEXTURE0);
    textures.bindTexture(kTarget256, GL_TEXTURE1);
    system.setOrtho(1.0f, 1.0f);
    drawUnitQuad();

    system.setPerspective();
    shaders.unbindShader();
    glDepthMask(GL_TRUE);
    textures.unbindTextures();
    glDisable(GL_BLEND);
}

void PostProcessor::layeredOverlay(int n, const float colour[4], unsigned int destinationFactor)
{
    beginFullScreenPass();
    {
        TargetChain chain;
        chain.downsample(n);
        chain.copy(kTarget256, kTarget128);
        chain.copy(kTarget128, kTarget64);
    }
    drawCapture(n);
    glBlendFunc(GL_SRC_ALPHA, destinationFactor);
    glEnable(GL_BLEND);
    glColor4fv(colour);
    drawTexturedQuad(kTarget64);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void PostProcessor::invert(int n, float blendFactor)
{
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    getTextureManager().unbindFBO();
    ShaderManager& shaders = getShaderManager();
    Shader* shader = shaders.getShader(kInvertShader);
    if (shader != nullptr) {
        shader->bind();
        shader->setUniform1f("blendfactor", blendFactor);
        shader->setUniform1i("tex", 0);
    }
    glDisable(GL_BLEND);
    glColor3f(1.0f, 1.0f, 1.0f);
    drawCapture(n);
    glDepthMask(GL_TRUE);
    shaders.unbindShader();
}

}  // namespace democore
