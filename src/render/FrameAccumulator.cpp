// Sums of pictures in linear light in a 32-bit float framebuffer, and their
// mean drawn back into the offscreen target.

#include "render/FrameAccumulator.h"

#include <GL/glew.h>

#include "render/FullScreenPass.h"
#include "render/ScreenTarget.h"
#include "render/ShaderManager.h"

namespace democore {

namespace {

// The sRGB transfer both ways, exactly (not a power law), so that a picture
// averaged with itself comes back to the same 8-bit values.
const char* const addSource = R"(#version 130
uniform sampler2D picture;

void main()
{
    vec3 c = texelFetch(picture, ivec2(gl_FragCoord.xy), 0).rgb;
    vec3 linear = mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), c));
    gl_FragColor = vec4(linear, 1.0);
}
)";

const char* const averageSource = R"(#version 130
uniform sampler2D picture;
uniform float scale;

void main()
{
    vec3 c = texelFetch(picture, ivec2(gl_FragCoord.xy), 0).rgb * scale;
    vec3 encoded = mix(12.92 * c, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
    gl_FragColor = vec4(encoded, 1.0);
}
)";

}  // namespace

FrameAccumulator::~FrameAccumulator()
{
    release();
}

void FrameAccumulator::release()
{
    sum.release();
    if (built) {
        adding.release();
        averaging.release();
    }
    built = false;
}

bool FrameAccumulator::create(const ScreenTarget& target, std::string& error)
{
    release();
    if (!GLEW_VERSION_3_0) {
        error = "the graphics driver has no OpenGL 3.0 float framebuffers";
        return false;
    }
    width = target.getWidth();
    height = target.getHeight();
    built = true;
    if (!adding.build("motion blur: add", fullScreenVertexSource, addSource) ||
        !averaging.build("motion blur: average", fullScreenVertexSource, averageSource)) {
        release();
        error = "the motion blur shaders did not build (see log.txt)";
        return false;
    }
    if (!sum.create(GL_RGBA32F, width, height)) {
        release();
        error = "the graphics driver cannot draw into a float framebuffer";
        return false;
    }
    return true;
}

void FrameAccumulator::drawQuad(Shader& pass, unsigned int texture)
{
    glViewport(0, 0, width, height);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    pass.bind();
    pass.setUniform1i("picture", 0);
    if (&pass == &averaging)
        pass.setUniform1f("scale", 1.0f / static_cast<float>(added));
    drawFullScreenQuad();
    getShaderManager().unbindShader();
    glBindTexture(GL_TEXTURE_2D, 0);
}

void FrameAccumulator::add(const ScreenTarget& target)
{
    target.bindForReading();
    beginFullScreenPass();
    glBindFramebuffer(GL_FRAMEBUFFER, sum.getFramebuffer());
    // The first picture replaces the last sum; the others add to it.
    if (added > 0) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
    }
    drawQuad(adding, target.getTexture());
    endFullScreenPass();
    ++added;
    target.bindForDrawing();
}

void FrameAccumulator::resolve(const ScreenTarget& target)
{
    if (added == 0)
        return;
    beginFullScreenPass();
    glBindFramebuffer(GL_FRAMEBUFFER, target.getFramebuffer());
    drawQuad(averaging, sum.getTexture());
    endFullScreenPass();
    added = 0;
    target.bindForDrawing();
}

}  // namespace democore
