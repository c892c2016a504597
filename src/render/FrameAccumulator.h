#pragma once
// Averages several drawn pictures of the offscreen target in linear light:
// each is decoded from sRGB and added into a floating-point buffer, and the
// mean, encoded again, replaces the target's picture. Motion blur draws its
// moments through it.

#include <string>

#include "render/Shader.h"
#include "render/TextureFramebuffer.h"

namespace democore {

class ScreenTarget;

class FrameAccumulator {
public:
    FrameAccumulator() = default;
    ~FrameAccumulator();

    FrameAccumulator(const FrameAccumulator&) = delete;
    FrameAccumulator& operator=(const FrameAccumulator&) = delete;

    // For the target's size (a current GL context needed). False, with a
    // one-line reason, when the driver has no floating-point framebuffers.
    bool create(const ScreenTarget& target, std::string& error);

    // Adds the target's present picture; the first after a resolve starts
    // a new sum.
    void add(const ScreenTarget& target);
    // Draws the mean of the pictures added into the target and starts over.
    void resolve(const ScreenTarget& target);

private:
    void drawQuad(Shader& pass, unsigned int texture);
    void release();

    int width = 0;
    int height = 0;
    int added = 0;
    TextureFramebuffer sum;
    Shader adding;
    Shader averaging;
    bool built = false;
};

}  // namespace democore
