// FBOManager: the pool of framebuffer objects (EXT_framebuffer_object through
// GLEW) that render targets are drawn into, one per square power-of-two size,
// and the depth-texture framebuffer. Incomplete framebuffers are logged and
// rendering goes on; only a driver without framebuffer objects ends the
// program.

#include "render/FBOManager.h"

#include <GL/glew.h>

#include <cstdlib>
#include <cstring>

#include "base/Log.h"
#include "render/ClampedTexture.h"
#include "render/DemoSystem.h"

namespace democore {

namespace {

// Builds framebuffers once and hands them out by side length, with one table of sides giving the
// index that the framebuffer and depth renderbuffer arrays share. The constructor makes the
// objects, picks a depth texture format by trying each on the depth framebuffer, and gives every
// renderbuffer its storage. Later binds attach the caller's texture to the framebuffer of that
// index, check it and set the viewport. Captures stay outside the table and get their objects on
// first bind. A bind stays in effect until another one or unbindFBO, so drawing in between lands
// in that target.
constexpr int kSizes[FBOManager::kSizeCount] = {2048, 1024, 512, 256, 128, 64, 32};
constexpr int kDepthSide = 1024;

// Exact match only: 512 gives 2, while 300 gives -1. The result indexes kSizes, framebuffers_ and
// depthRenderbuffers_ alike, so a change in the order of kSizes also changes what the fixed
// indices in the bindTextureFBO methods mean.
int sizeIndex(int size)
{
    for (int i = 0; i < FBOManager::kSizeCount; ++i) {
        if (kSizes[i] == size) {
            return i;
        }
    }
    return -1;
}

// glGetString through a bounded copy; "" when the string is missing.
std::string glString(GLenum name)
{
    char buffer[512] = {};
    const GLubyte* text = glGetString(name);
    if (text != nullptr) {
        // At most 511 bytes are copied into the zero-filled buffer, so the last byte stays 0 and
        // ends the string even when a longer one is cut.
        std::strncpy(buffer, reinterpret_cast<const char*>(text), sizeof(buffer) - 1);
    }
    return buffer;
}

// GLEW keeps extension functions as pointers that glewInit fills in, and one the driver lacks
// stays null. GLEW must therefore be initialised before an FBOManager is built.
bool framebufferEntryPointsLoaded()
{
    return glGenFramebuffersEXT != nullptr && glBindFramebufferEXT != nullptr && glFramebufferTexture2DEXT != nullptr &&
           glFramebufferRenderbufferEXT != nullptr && glCheckFramebufferStatusEXT != nullptr &&
           glGenRenderbuffersEXT != nullptr && glBindRenderbufferEXT != nullptr && glRenderbufferStorageEXT != nullptr;
}

// The window is closed by hand first: the display mode it may have changed
// is given back only then.
[[noreturn]] void exitWithoutWindow()
{
    getDemoSystem().killWindow();
    std::exit(0);
}

[[noreturn]] void exitUnsupported()
{
    logLine("GL_FRAMEBUFFER_UNSUPPORTED_EXT!\nYour graphics card does not support framebuffer objects.\n"
            "You either need to upgrade drivers or buy a better one\n");
    exitWithoutWindow();
}

}  // namespace

FBOManager::FBOManager()
{
    logLine("Your graphics card vendor is: " + glString(GL_VENDOR));
    logLine("                    renderer: " + glString(GL_RENDERER));
    logLine("                     version: " + glString(GL_VERSION));

    // Without the entry points every call below would jump through a null
    // pointer: treat it as the unsupported driver it is.
    if (!framebufferEntryPointsLoaded()) {
        exitUnsupported();
    }

    glGenFramebuffersEXT(kSizeCount, framebuffers_);
    glGenRenderbuffersEXT(kSizeCount, depthRenderbuffers_);
    glGenFramebuffersEXT(1, &depthFramebuffer_);

    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    depthColorTexture_ = newClampedTexture(GL_RGBA, kDepthSide, kDepthSide, GL_RGB, GL_UNSIGNED_BYTE);
    checkFramebufferStatus("init depth color buffer");

    // The depth framebuffer stays bound from here through the format trials, because the callback
    // below attaches to whichever framebuffer is bound.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, depthFramebuffer_);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, depthColorTexture_, 0);
    checkFramebufferStatus("init depth FBO - attach color");

    // The first depth format the driver accepts as a complete attachment wins.
    pickDepthFormat([this](unsigned int format) {
        // Each trial makes a real texture of the format and lets the driver judge it together with
        // the colour texture already attached. If 24 bits is refused and 32 accepted, the first
        // texture is deleted and the second stays attached as depthTexture_. If all are refused,
        // depthTexture_ keeps its 0.
        GLuint texture =
            newClampedTexture(static_cast<GLint>(format), kDepthSide, kDepthSide, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D, texture, 0);
        if (glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT) {
            depthTexture_ = texture;
            return true;
        }
        // A refused texture is detached and deleted, so a failed trial leaves nothing behind for
        // the next format.
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D, 0, 0);
        glDeleteTextures(1, &texture);
        return false;
    });
    checkFramebufferStatus("init depth FBO - attach depth");
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);

    for (int i = 0; i < kSizeCount; ++i) {
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depthRenderbuffers_[i]);
        // Storage is allocated once, at the full side of each size, and reused by every target of
        // that size. EXT_framebuffer_object wants all attachments to have equal dimensions, hence
        // one depth buffer per side.
        glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, kSizes[i], kSizes[i]);
    }
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);

    const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    if (status != GL_FRAMEBUFFER_COMPLETE_EXT) {
        if (status == GL_FRAMEBUFFER_UNSUPPORTED_EXT) {
            exitUnsupported();
        }
        logLine("something strange happened\n");
        exitWithoutWindow();
    }
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

// The objects live as long as the process and its context; the driver frees
// them with the context.
FBOManager::~FBOManager() = default;

// Makes no OpenGL calls itself: the callback does the trial and must clean up after a format it
// refuses. The loop stops at the first acceptance, so later formats are never tried.
unsigned int FBOManager::pickDepthFormat(const std::function<bool(unsigned int format)>& attach)
{
    for (unsigned int format : {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT16}) {
        if (attach(format)) {
            return format;
        }
    }
    logLine("Cannot find suitable depth texture format! Shit will probably now hit the fan...");
    return 0;
}

bool FBOManager::isFramebufferSize(int size)
{
    return sizeIndex(size) >= 0;
}

// The 0 for an unknown size is also OpenGL's name for the window's framebuffer, so check the size
// before binding the result.
unsigned int FBOManager::getFramebuffer(int size) const
{
    const int index = sizeIndex(size);
    return index < 0 ? 0 : framebuffers_[index];
}

// The index is not checked here: callers pass a constant from 0 to 6 or one that sizeIndex found.
// The texture replaces the one attached by the previous bind of this size, and its side must equal
// kSizes[index] to match the depth renderbuffer.
void FBOManager::bindSized(int index, unsigned int texture)
{
    const int size = kSizes[index];
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffers_[index]);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                 depthRenderbuffers_[index]);
    // Built on the first call only, so binds in a frame do not construct strings. The order must
    // follow kSizes.
    static const std::string places[kSizeCount] = {"bindTextureFBO2048", "bindTextureFBO1024", "bindTextureFBO512",
                                                   "bindTextureFBO256",  "bindTextureFBO128",  "bindTextureFBO64",
                                                   "bindTextureFBO32"};
    // The result is ignored: an incomplete framebuffer is logged, then the viewport is set as
    // usual.
    checkFramebufferStatus(places[index]);
    glViewport(0, 0, size, size);
}

void FBOManager::bindTextureFBO2048(unsigned int texture)
{
    bindSized(0, texture);
}
void FBOManager::bindTextureFBO1024(unsigned int texture)
{
    bindSized(1, texture);
}
void FBOManager::bindTextureFBO512(unsigned int texture)
{
    bindSized(2, texture);
}
void FBOManager::bindTextureFBO256(unsigned int texture)
{
    bindSized(3, texture);
}
void FBOManager::bindTextureFBO128(unsigned int texture)
{
    bindSized(4, texture);
}
void FBOManager::bindTextureFBO64(unsigned int texture)
{
    bindSized(5, texture);
}
void FBOManager::bindTextureFBO32(unsigned int texture)
{
    bindSized(6, texture);
}

bool FBOManager::bindTextureFBOOfSize(int size, unsigned int texture)
{
    const int index = sizeIndex(size);
    if (index < 0) {
        return false;
    }
    bindSized(index, texture);
    return true;
}

bool FBOManager::bindCapture(int n, int width, int height)
{
    if (n < 0 || n >= kCaptureCount || width < 1 || height < 1) {
        return false;
    }
    Capture& capture = captures_[n];
    // An unused capture has size 0 x 0, which no accepted request equals, so the first bind always
    // goes through resizeCapture. Later binds of the same size skip it.
    if (capture.width != width || capture.height != height) {
        resizeCapture(capture, width, height);
    }
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, capture.framebuffer);
    glViewport(0, 0, width, height);
    return true;
}

unsigned int FBOManager::getCaptureTexture(int n) const
{
    return n >= 0 && n < kCaptureCount ? captures_[n].color : 0;
}

// A single-level, linearly filtered colour texture clamped at its edges, so
// sampling it 1:1 onto the window gives back its pixels.
void FBOManager::resizeCapture(Capture& capture, int width, int height)
{
    // The three names are made once and kept. A resize only redefines their storage, so the name
    // from getCaptureTexture stays the same across sizes.
    if (capture.framebuffer == 0) {
        glGenFramebuffersEXT(1, &capture.framebuffer);
        glGenRenderbuffersEXT(1, &capture.depth);
        glGenTextures(1, &capture.color);
    }
    defineClampedTexture(capture.color, GL_RGBA8, width, height, GL_RGBA, GL_UNSIGNED_BYTE);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, capture.depth);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, capture.framebuffer);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, capture.color, 0);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, capture.depth);
    checkFramebufferStatus("bindCapture");
    // Recorded whatever the check above found, so an incomplete capture is logged once per size
    // change and not at every bind.
    capture.width = width;
    capture.height = height;
}

// Attaches both textures again on every bind, so the pair is restored whatever was attached to
// this framebuffer before.
void FBOManager::bindDepthTextureFBO1024()
{
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, depthFramebuffer_);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D, depthTexture_, 0);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, depthColorTexture_, 0);
    checkFramebufferStatus("bindDepthTextureFBO1024");
    glViewport(0, 0, kDepthSide, kDepthSide);
}

void FBOManager::unbindFBO()
{
    getDemoSystem().bindScreen();
}

std::string FBOManager::statusMessage(unsigned int status)
{
    switch (status) {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT:
        return "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT - ";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT:
        return "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT - ";
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT:
        return "GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT - ";
    case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT:
        return "GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT - ";
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT:
        return "GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT - ";
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT:
        return "GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT - ";
    case GL_FRAMEBUFFER_UNSUPPORTED_EXT:
        return "GL_FRAMEBUFFER_UNSUPPORTED_EXT - ";
    default:
        // Also covers 0, which OpenGL returns when the status query itself fails.
        return "Something really fucked in FBO initialization - ";
    }
}

bool FBOManager::checkFramebufferStatus(const std::string& place)
{
    const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    if (status == GL_FRAMEBUFFER_COMPLETE_EXT) {
        return true;
    }
    // The message ends in a dash, so the log reads like "GL_FRAMEBUFFER_UNSUPPORTED_EXT -
    // bindCapture".
    logLine(statusMessage(status) + place);
    return false;
}

}  // namespace democore
