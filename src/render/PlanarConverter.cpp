// RGB to Y'CbCr 4:2:0 planes in fragment shaders: every fragment of an RGBA
// framebuffer is four bytes of the frame, placed where yuv420p keeps them.

#include "render/PlanarConverter.h"

#include <GL/glew.h>

#include "render/FullScreenPass.h"
#include "render/ShaderManager.h"

namespace democore {

namespace {

// Output rows 0 to padded.y - 1 are the Y plane, top row first, drawn by
// one pass; every row after holds two half-width chroma rows, first the Cb
// plane's, then the Cr plane's, drawn by a second pass. A fragment's red,
// green, blue and alpha are four neighbouring bytes of a row. Neither pass
// divides integers or branches per pixel: drivers that run shaders on the CPU
// do neither well in vector registers.
// Y' = 16 + 219 * (0.2126 R + 0.7152 G + 0.0722 B).
const char* const lumaSource = R"(#version 130
uniform sampler2D picture;
uniform ivec2 size;
const vec3 weights = vec3(0.2126, 0.7152, 0.0722);

float luma(ivec2 p)
{
    ivec2 q = clamp(ivec2(p.x, size.y - 1 - p.y), ivec2(0), size - 1);
    return (16.0 + 219.0 * dot(texelFetch(picture, q, 0).rgb, weights)) / 255.0;
}

void main()
{
    ivec2 p = ivec2(gl_FragCoord.xy) * ivec2(4, 1);
    gl_FragColor = vec4(luma(p), luma(p + ivec2(1, 0)), luma(p + ivec2(2, 0)), luma(p + ivec2(3, 0)));
}
)";

// Cb and Cr = 128 + 224 * the scaled colour differences. A chroma sample
// sits beside the left luma sample of its pair, between the two rows: it
// weighs the columns 1/4, 1/2, 1/4 and the two rows equally, which two
// filtered reads at texel corners give (each averages four texels).
const char* const chromaSource = R"(#version 130
uniform sampler2D picture;
uniform ivec2 size;
uniform ivec2 padded;
const vec3 weights = vec3(0.2126, 0.7152, 0.0722);

float chroma(vec2 corner, float red)
{
    vec2 texel = vec2(1.0 / float(size.x), 0.0);
    vec3 rgb = 0.5 * (texture(picture, corner).rgb + texture(picture, corner + texel).rgb);
    float y = dot(rgb, weights);
    float difference = mix((rgb.b - y) / 1.8556, (rgb.r - y) / 1.5748, red);
    return (128.0 + 224.0 * difference) / 255.0;
}

void main()
{
    vec2 p = floor(gl_FragCoord.xy);
    float quarterRow = float(padded.x / 8);
    float second = step(quarterRow, p.x);
    float row = 2.0 * (p.y - float(padded.y)) + second;
    float column = 4.0 * (p.x - second * quarterRow);
    float red = step(float(padded.y / 2), row);
    row -= red * float(padded.y / 2);
    vec2 corner = vec2(2.0 * column, float(size.y) - 1.0 - 2.0 * row) / vec2(size);
    vec2 step = vec2(2.0 / float(size.x), 0.0);
    gl_FragColor = vec4(chroma(corner, red), chroma(corner + step, red), chroma(corner + 2.0 * step, red),
                        chroma(corner + 3.0 * step, red));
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
    if (built) {
        luma.release();
        chroma.release();
    }
    framebuffer = planes = 0;
    built = false;
}

std::size_t PlanarConverter::frameBytes() const
{
    return static_cast<std::size_t>(padded[0]) * static_cast<std::size_t>(padded[1]) * 3 / 2;
}

int PlanarConverter::rows() const
{
    // The Y plane's rows, then the two chroma planes, two rows in one.
    return padded[1] + padded[1] / 2;
}

bool PlanarConverter::create(int width, int height, std::string& error)
{
    release();
    if (!GLEW_VERSION_3_0) {
        error = "the graphics driver has no OpenGL 3.0 shaders";
        return false;
    }
    size[0] = width;
    size[1] = height;
    // Whole fragments of four bytes in every half-width chroma row.
    padded[0] = (width + 7) / 8 * 8;
    padded[1] = height + height % 2;
    built = true;
    if (!luma.build("planar conversion: luma", fullScreenVertexSource, lumaSource) ||
        !chroma.build("planar conversion: chroma", fullScreenVertexSource, chromaSource)) {
        release();
        error = "the conversion shaders did not build (see log.txt)";
        return false;
    }
    if (!createTextureFramebuffer(GL_RGBA8, padded[0] / 4, rows(), planes, framebuffer)) {
        release();
        error = "the graphics driver cannot draw the planes into a framebuffer";
        return false;
    }
    return true;
}

void PlanarConverter::drawPass(Shader& pass, int firstRow, int rowCount)
{
    glViewport(0, firstRow, padded[0] / 4, rowCount);
    pass.bind();
    pass.setUniform1i("picture", 0);
    pass.setUniform2i("size", size[0], size[1]);
    if (&pass == &chroma)
        pass.setUniform2i("padded", padded[0], padded[1]);
    drawFullScreenQuad();
}

void PlanarConverter::convert(unsigned int texture)
{
    beginFullScreenPass();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The luma rows, then the chroma rows: one viewport each.
    drawPass(luma, 0, padded[1]);
    drawPass(chroma, padded[1], padded[1] / 2);
    getShaderManager().unbindShader();
    glBindTexture(GL_TEXTURE_2D, 0);
    endFullScreenPass();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
}

}  // namespace democore
