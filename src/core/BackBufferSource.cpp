// The finished frame as a read source: the offscreen target, or the back
// buffer resolved first when multisampled.

#include "core/BackBufferSource.h"

#include <GL/glew.h>

#include "render/DemoSystem.h"

namespace democore {

// Points the next pixel read at whichever framebuffer holds the finished frame. bindForReading
// leaves that source bound, going through prepareResolveTarget only for a multisampled back
// buffer, and finishReading hands drawing back to the screen. The resolve objects live until the
// size changes or the object is destroyed, so destruction needs the GL context current.
BackBufferSource::~BackBufferSource()
{
    release();
}

void BackBufferSource::release()
{
    if (framebuffer) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &color);
    }
    framebuffer = 0;
    color = 0;
}

void BackBufferSource::prepareResolveTarget(int width, int height)
{
    if (framebuffer && targetWidth == width && targetHeight == height)
        return;
    release();
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    targetWidth = width;
    targetHeight = height;
}

void BackBufferSource::finishReading()
{
    getDemoSystem().bindScreen();
}

void BackBufferSource::bindForReading(int width, int height, int samples)
{
    const ScreenTarget& offscreen = getDemoSystem().getScreenTarget();
    if (offscreen.exists()) {
        offscreen.bindForReading();
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (samples <= 0 || !glBlitFramebuffer) {
        glReadBuffer(GL_BACK);
        return;
    }
    prepareResolveTarget(width, height);
    // prepareResolveTarget binds its framebuffer for both reading and drawing when it builds it,
    // so both bindings are set again here.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The read binding moves to the single-sample copy, so the caller's read gets resolved pixels.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
}

}  // namespace democore
