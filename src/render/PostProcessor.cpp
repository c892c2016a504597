// PostProcessor: full-screen passes over the capture render targets. The glow
// reduces the capture by halving copies to 128 x 128, brightens it, blurs it
// there in alternating horizontal and vertical rounds and adds the result to
// the window, so the costly blur touches few pixels.

#include "render/PostProcessor.h"

#include <GL/glew.h>

#include "core/DemoSystem.h"
#include "render/DrawingHelpers.h"
#include "render/ShaderManager.h"
#include "render/TextureManager.h"

namespace democore {

namespace {

// Sets the uniforms of one blur round and copies source into target through
// the shader. A missing shader was already logged by the lookup; the copy
// then runs unfiltered.
void blurRound(Shader* shader, float scale, float blurAlpha, const std::string& source, const std::string& target)
{
    if (shader != nullptr) {
        shader->bind();
        shader->setUniform1f("blurscale", scale);
        shader->setUniform1f("bluralpha", blurAlpha);
        shader->setUniform1i("tex", 0);
    }
    renderToTarget(source, target);
}

// The unit square with unit-0 texture coordinates equal to its corners, in
// the 0..1 orthographic projection.
void drawUnitQuad()
{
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

std::string PostProcessor::captureBufferName(int n)
{
    switch (n) {
    case 0:
        return "postprocess_2048";
    case 1:
        return "postprocess_2048_2";
    case 2:
        return "postprocess_2048_3";
    case 3:
        return "postprocess_2048_4";
    default:
        return "";
    }
}

void PostProcessor::beginCapture(int n, bool clear)
{
    getTextureManager().bindTextureFBO(captureBufferName(n));
    if (clear) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

void PostProcessor::endCapture()
{
    getTextureManager().unbindFBO();
}

void PostProcessor::downsample(int n)
{
    renderToTarget(captureBufferName(n), "postprocess_1024");
    renderToTarget("postprocess_1024", "postprocess_512");
    renderToTarget("postprocess_512", "postprocess_256");
}

void PostProcessor::glow(int n, int iterations, float scaleX, float scaleY, float blurAlpha, float exposure,
                         bool combine)
{
    TextureManager& textures = getTextureManager();
    ShaderManager& shaders = getShaderManager();
    DemoSystem& system = getDemoSystem();

    textures.unbindTextures();
    beginFullScreenPass();
    downsample(n);

    if (exposure > 0.00001f) {
        Shader* exposureShader = shaders.getShader("postprocess_exp");
        if (exposureShader != nullptr) {
            exposureShader->bind();
            exposureShader->setUniform1f("expfactor", exposure);
            exposureShader->setUniform1i("tex0", 0);
        }
        renderToTarget("postprocess_256", "postprocess_128");
    } else {
        renderToTarget("postprocess_256", "postprocess_128");
    }

    Shader* blurX = shaders.getShader("postprocess_blurx");
    Shader* blurY = shaders.getShader("postprocess_blury");
    Shader* combineShader = shaders.getShader("postprocess_glowcombine");
    for (int i = 0; i < iterations; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(iterations);
        blurRound(blurX, t * scaleX, blurAlpha, "postprocess_128", "postprocess_128_2");
        blurRound(blurY, t * scaleY, blurAlpha, "postprocess_128_2", "postprocess_128");
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    system.setOrtho(1.0f, 1.0f);
    if (combine) {
        if (combineShader != nullptr) {
            combineShader->bind();
            combineShader->setUniform1i("tex0", 0);
            combineShader->setUniform1i("tex1", 1);
        }
        textures.bindTexture(captureBufferName(n), GL_TEXTURE0);
        textures.bindTexture("postprocess_128", GL_TEXTURE1);
    } else {
        textures.bindTexture("postprocess_128", GL_TEXTURE0);
    }
    drawUnitQuad();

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
    downsample(n);

    Shader* blurX = shaders.getShader("postprocess_blurx");
    Shader* blurY = shaders.getShader("postprocess_blury");
    Shader* combineShader = shaders.getShader("postprocess_blurcombine");
    for (int i = 0; i < iterations; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(iterations);
        blurRound(blurX, t * scaleX, blurAlpha, "postprocess_256", "postprocess_256_2");
        blurRound(blurY, t * scaleY, blurAlpha, "postprocess_256_2", "postprocess_256");
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor3f(1.0f, 1.0f, 1.0f);
    if (combineShader != nullptr) {
        combineShader->bind();
        combineShader->setUniform1i("tex0", 0);
        combineShader->setUniform1i("tex1", 1);
        combineShader->setUniform1f("bluralpha", combineAlpha);
    }
    textures.bindTexture(captureBufferName(n), GL_TEXTURE0);
    textures.bindTexture("postprocess_256", GL_TEXTURE1);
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
    const std::string capture = captureBufferName(n);
    renderToTarget(capture, "postprocess_512");
    renderToTarget("postprocess_512", "postprocess_256");
    renderToTarget("postprocess_256", "postprocess_128");
    renderToTarget("postprocess_128", "postprocess_64");
    drawTexturedQuad(capture);
    glBlendFunc(GL_SRC_ALPHA, destinationFactor);
    glEnable(GL_BLEND);
    glColor4fv(colour);
    drawTexturedQuad("postprocess_64");
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void PostProcessor::invert(int n, float blendFactor)
{
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    getTextureManager().unbindFBO();
    ShaderManager& shaders = getShaderManager();
    Shader* shader = shaders.getShader("postprocess_invert");
    if (shader != nullptr) {
        shader->bind();
        shader->setUniform1f("blendfactor", blendFactor);
        shader->setUniform1i("tex", 0);
    }
    glDisable(GL_BLEND);
    glColor3f(1.0f, 1.0f, 1.0f);
    drawTexturedQuad(captureBufferName(n));
    glDepthMask(GL_TRUE);
    shaders.unbindShader();
}

}  // namespace democore
