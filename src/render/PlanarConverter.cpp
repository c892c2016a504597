// RGB to Y'CbCr 4:2:0 planes in a fragment shader: every output byte is one
// fragment of a single-channel framebuffer, placed where yuv420p keeps it.

#include "render/PlanarConverter.h"

#include <GL/glew.h>

#include "render/ShaderManager.h"

namespace democore {

namespace {

const char* const vertexSource = R"(#version 130
void main()
{
    gl_Position = gl_Vertex;
}
)";

// The fragment at (x, y) of the output is byte y * padded.x + x of the frame.
// Y' = 16 + 219 * (0.2126 R + 0.7152 G + 0.0722 B); Cb and Cr = 128 + 224 *
// the scaled colour differences. A chroma sample sits beside the left luma
// sample of its pair, between the two rows: its value weighs the columns
// 1/4, 1/2, 1/4 and the two rows equally.
const char* const fragmentSource = R"(#version 130
uniform sampler2D picture;
uniform ivec2 size;
uniform ivec2 padded;
const vec3 luma = vec3(0.2126, 0.7152, 0.0722);

vec3 fetch(ivec2 topFirst)
{
    ivec2 p = clamp(topFirst, ivec2(0), size - 1);
    return texelFetch(picture, ivec2(p.x, size.y - 1 - p.y), 0).rgb;
}

vec3 chromaSite(ivec2 p)
{
    vec3 sum = vec3(0.0);
    for (int row = 0; row < 2; ++row) {
        ivec2 q = p + ivec2(0, row);
        sum += 0.25 * fetch(q - ivec2(1, 0)) + 0.5 * fetch(q) + 0.25 * fetch(q + ivec2(1, 0));
    }
    return 0.5 * sum;
}

void main()
{
    int index = int(gl_FragCoord.y) * padded.x + int(gl_FragCoord.x);
    int lumaBytes = padded.x * padded.y;
    int chromaWidth = padded.x / 2;
    int chromaBytes = lumaBytes / 4;
    float value = 0.0;
    if (index < lumaBytes) {
        value = 16.0 + 219.0 * dot(fetch(ivec2(index % padded.x, index / padded.x)), luma);
    } else if (index < lumaBytes + 2 * chromaBytes) {
        int c = index - lumaBytes;
        bool red = c >= chromaBytes;
        if (red)
            c -= chromaBytes;
        vec3 rgb = chromaSite(ivec2(c % chromaWidth, c / chromaWidth) * 2);
        float y = dot(rgb, luma);
        value = 128.0 + 224.0 * (red ? (rgb.r - y) / 1.5748 : (rgb.b - y) / 1.8556);
    }
    gl_FragColor = vec4(value / 255.0);
}
)";

}  // namespace

PlanarConverter::~PlanarConverter()
{
    release();
}

void PlanarConverter::release()
{
    if (framebuffer)
        glDeleteFramebuffers(1, &framebuffer);
    if (planes)
        glDeleteTextures(1, &planes);
    if (built)
        shader.release();
    framebuffer = planes = 0;
    built = false;
}

std::size_t PlanarConverter::frameBytes() const
{
    return static_cast<std::size_t>(padded[0]) * static_cast<std::size_t>(padded[1]) * 3 / 2;
}

int PlanarConverter::rows() const
{
    const std::size_t width = static_cast<std::size_t>(padded[0]);
    return static_cast<int>((frameBytes() + width - 1) / width);
}

bool PlanarConverter::create(int width, int height, std::string& error)
{
    release();
    if (!GLEW_VERSION_3_0 && !(GLEW_EXT_gpu_shader4 && GLEW_ARB_texture_rg)) {
        error = "the graphics driver has no integer shaders and one-channel framebuffers";
        return false;
    }
    size[0] = width;
    size[1] = height;
    padded[0] = width + width % 2;
    padded[1] = height + height % 2;
    if (!shader.build("planar conversion", vertexSource, fragmentSource)) {
        shader.release();
        error = "the conversion shader did not build (see log.txt)";
        return false;
    }
    built = true;
    glGenTextures(1, &planes);
    glBindTexture(GL_TEXTURE_2D, planes);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, padded[0], rows(), 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, planes, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        release();
        error = "the graphics driver cannot draw into a one-channel framebuffer";
        return false;
    }
    return true;
}

void PlanarConverter::convert(unsigned int texture)
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_ALPHA_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, padded[0], rows());
    shader.bind();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    shader.setUniform1i("picture", 0);
    shader.setUniform2i("size", size[0], size[1]);
    shader.setUniform2i("padded", padded[0], padded[1]);
    glBegin(GL_QUADS);
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(1.0f, -1.0f);
    glVertex2f(1.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    getShaderManager().unbindShader();
    glBindTexture(GL_TEXTURE_2D, 0);
    glPopAttrib();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
}

}  // namespace democore
