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
// weighs the columns 1/4, 1/2, 1/4 and the two rows equally. The four
// samples of a fragment share columns, so it fetches the nine columns'
// row pairs once, without filtering, which costs a CPU rasteriser far
// less than filtered reads.
const char* const chromaSource = R"(#version 130
uniform sampler2D picture;
uniform ivec2 size;
uniform ivec2 padded;
const vec3 weights = vec3(0.2126, 0.7152, 0.0722);

// Column x of the rows top and top + 1 (counted from the top), summed.
vec3 pair(int x, int top)
{
    int column = clamp(x, 0, size.x - 1);
    int upper = clamp(size.y - 1 - top, 0, size.y - 1);
    int lower = clamp(size.y - 2 - top, 0, size.y - 1);
    return texelFetch(picture, ivec2(column, upper), 0).rgb + texelFetch(picture, ivec2(column, lower), 0).rgb;
}

// From the weighted sum of three column pairs (weights 1, 2, 1).
float chroma(vec3 sum, float red)
{
    vec3 rgb = sum / 8.0;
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
    int top = 2 * int(row);
    int x = 2 * int(column);
    vec3 c0 = pair(x - 1, top), c1 = pair(x, top), c2 = pair(x + 1, top);
    vec3 c3 = pair(x + 2, top), c4 = pair(x + 3, top), c5 = pair(x + 4, top);
    vec3 c6 = pair(x + 5, top), c7 = pair(x + 6, top), c8 = pair(x + 7, top);
    gl_FragColor = vec4(chroma(c0 + 2.0 * c1 + c2, red), chroma(c2 + 2.0 * c3 + c4, red),
                        chroma(c4 + 2.0 * c5 + c6, red), chroma(c6 + 2.0 * c7 + c8, red));
}
)";

}  // namespace

PlanarConverter::~PlanarConverter()
{
    release();
}

void PlanarConverter::release()
{
    for (unsigned int framebuffer : framebuffers)
        glDeleteFramebuffers(1, &framebuffer);
    for (unsigned int texture : planes)
        glDeleteTextures(1, &texture);
    if (built) {
        luma.release();
        chroma.release();
    }
    framebuffers.clear();
    planes.clear();
    built = false;
}

std::size_t PlanarConverter::frameBytes() const
{
    return frameBytesFor(padded[0], padded[1]);
}

int PlanarConverter::rows() const
{
    // The Y plane's rows, then the two chroma planes, two rows in one.
    return padded[1] + padded[1] / 2;
}

bool PlanarConverter::create(int width, int height, int slots, std::string& error)
{
    release();
    if (!GLEW_VERSION_3_0) {
        error = "the graphics driver has no OpenGL 3.0 shaders";
        return false;
    }
    size[0] = width;
    size[1] = height;
    // Whole fragments of four bytes in every half-width chroma row.
    padded[0] = paddedWidthFor(width);
    padded[1] = paddedHeightFor(height);
    built = true;
    if (!luma.build("planar conversion: luma", fullScreenVertexSource, lumaSource) ||
        !chroma.build("planar conversion: chroma", fullScreenVertexSource, chromaSource)) {
        release();
        error = "the conversion shaders did not build (see log.txt)";
        return false;
    }
    for (int slot = 0; slot < slots; ++slot) {
        unsigned int texture = 0;
        unsigned int framebuffer = 0;
        const bool made = createTextureFramebuffer(GL_RGBA8, padded[0] / 4, rows(), texture, framebuffer);
        planes.push_back(texture);
        framebuffers.push_back(framebuffer);
        if (!made) {
            release();
            error = "the graphics driver cannot draw the planes into a framebuffer";
            return false;
        }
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

void PlanarConverter::convert(unsigned int texture, int slot)
{
    const unsigned int framebuffer = framebuffers[static_cast<std::size_t>(slot)];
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
