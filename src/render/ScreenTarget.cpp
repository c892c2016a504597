// The offscreen drawing target of offline rendering: framebuffer objects of
// the requested size, multisampled or not, and the preview in the window.

#include "render/ScreenTarget.h"

#include <GL/glew.h>

#include <algorithm>
#include <string>

#include "render/ClampedTexture.h"

namespace democore {

namespace {

// Allocates storage for `samples` samples per pixel, or plain storage when `samples` is 0. The
// caller owns the returned name; the renderbuffer binding is left at 0.
GLuint newRenderbuffer(GLenum format, int samples, int width, int height)
{
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    if (samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return buffer;
}

}  // namespace

// Deletes through release(), so a target that still holds GL objects needs its context current
// when it is destroyed.
ScreenTarget::~ScreenTarget()
{
    release();
}

// Zeroing the names and emptying the list makes a second call harmless and lets create() start
// afresh; exists() is false afterwards.
void ScreenTarget::release()
{
    if (framebuffer)
        glDeleteFramebuffers(1, &framebuffer);
    if (resolveFramebuffer)
        glDeleteFramebuffers(1, &resolveFramebuffer);
    if (colour)
        glDeleteRenderbuffers(1, &colour);
    if (depthStencil)
        glDeleteRenderbuffers(1, &depthStencil);
    for (unsigned int picture : pictures)
        glDeleteTextures(1, &picture);
    framebuffer = resolveFramebuffer = colour = depthStencil = 0;
    pictures.clear();
    current = 0;
}

// A target needs renderbuffers, a texture and a viewport of its size, so the tightest limit
// decides: limits of 16384, 8192 and 32768x32768 give 8192.
int ScreenTarget::largestSide()
{
    GLint renderbuffer = 0, textureSize = 0;
    // GL_MAX_VIEWPORT_DIMS writes two values, width and height.
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    return std::min({renderbuffer, textureSize, viewport[0], viewport[1]});
}

int ScreenTarget::mostSamples()
{
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    return most;
}

// On failure `error` is set and no GL object is kept; whatever the target held before is gone in
// either case.
bool ScreenTarget::create(int w, int h, int requestedSamples, std::string& error)
{
    release();
    // GLEW leaves the pointers of functions the driver lacks null, so they are tested before the
    // first call.
    if (!glGenFramebuffers || !glBlitFramebuffer || !glRenderbufferStorageMultisample) {
        error = "the graphics driver has no framebuffer objects to draw offscreen";
        return false;
    }
    const int largest = largestSide();
    if (w < 1 || h < 1 || w > largest || h > largest) {
        error = "the graphics driver draws at most " + std::to_string(largest) + "x" + std::to_string(largest) +
                " pixels, not " + std::to_string(w) + "x" + std::to_string(h);
        return false;
    }
    width = w;
    height = h;
    // 0 selects the single-sample path. With a driver maximum of 8, a request for 16 becomes 8 and
    // -1 becomes 0.
    samples = std::clamp(requestedSamples, 0, mostSamples());

    pictures.push_back(newClampedTexture(GL_RGB8, width, height, GL_RGB, GL_UNSIGNED_BYTE));

    // Takes the same sample count as the colour buffer, since attachments with differing counts
    // make a framebuffer incomplete.
    depthStencil = newRenderbuffer(GL_DEPTH24_STENCIL8, samples, width, height);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (samples > 0) {
        colour = newRenderbuffer(GL_RGB8, samples, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    } else {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pictures[0], 0);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // A multisampled target draws into `colour`, so the texture needs a second framebuffer to
    // receive the resolved pixels.
    if (samples > 0) {
        glGenFramebuffers(1, &resolveFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pictures[0], 0);
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        release();
        error =
            "the graphics driver cannot draw a " + std::to_string(w) + "x" + std::to_string(h) + " picture offscreen";
        return false;
    }
    return true;
}

// Trims or grows the list, then attaches the current picture again, as the attached texture may
// have been deleted. The picture at index 0 is never removed, even for a count of 0.
bool ScreenTarget::setPictureCount(int count)
{
    while (pictures.size() > 1 && static_cast<int>(pictures.size()) > count) {
        glDeleteTextures(1, &pictures.back());
        pictures.pop_back();
    }
    // Errors left by earlier calls do not count against the new pictures.
    for (int stale = 0; stale < 8 && glGetError() != GL_NO_ERROR; ++stale) {
    }
    while (static_cast<int>(pictures.size()) < count) {
        const unsigned int picture = newClampedTexture(GL_RGB8, width, height, GL_RGB, GL_UNSIGNED_BYTE);
        // Running out of texture memory shows up as a GL error rather than as a zero name, so both
        // are tested.
        if (picture == 0 || glGetError() != GL_NO_ERROR) {
            glDeleteTextures(1, &picture);
            // This nested call cannot fail: it only trims to one picture and attaches that one.
            setPictureCount(1);
            return false;
        }
        pictures.push_back(picture);
    }
    // If the current picture was trimmed away, the last remaining one takes over: index 3 with two
    // pictures left becomes 1.
    current = std::min(current, pictures.size() - 1);
    attachCurrentPicture();
    return true;
}

void ScreenTarget::nextPicture()
{
    // Wraps round: three pictures are used in the order 0, 1, 2, 0.
    current = (current + 1) % pictures.size();
    attachCurrentPicture();
}

// Restores the caller's draw framebuffer, so pictures can be switched in the middle of other
// drawing.
void ScreenTarget::attachCurrentPicture()
{
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, samples > 0 ? resolveFramebuffer : framebuffer);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pictures[current], 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(bound));
}

void ScreenTarget::bindForDrawing() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
}

void ScreenTarget::bindForReading() const
{
    if (samples > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer);
        // Resolving requires source and destination rectangles of equal size, so any scaling is
        // left to showIn().
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // The read buffer is state of the bound read framebuffer, hence set after binding it.
    glReadBuffer(GL_COLOR_ATTACHMENT0);
}

void ScreenTarget::showIn(int windowWidth, int windowHeight) const
{
    // Resolves first, because a multisampled framebuffer cannot be blitted with scaling.
    bindForReading();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDrawBuffer(GL_BACK);
    glBlitFramebuffer(0, 0, width, height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    bindForDrawing();
}

}  // namespace democore
