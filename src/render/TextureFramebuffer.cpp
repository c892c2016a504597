// A texture with its framebuffer as one object, so a pass's owner neither
// deletes the two by hand nor keeps one without the other.

#include "render/TextureFramebuffer.h"

#include <GL/glew.h>

#include "render/FullScreenPass.h"

namespace democore {

TextureFramebuffer::~TextureFramebuffer()
{
    release();
}

bool TextureFramebuffer::create(unsigned int internalFormat, int width, int height)
{
    release();
    if (createTextureFramebuffer(internalFormat, width, height, texture, framebuffer))
        return true;
    release();
    return false;
}

void TextureFramebuffer::release()
{
    if (framebuffer)
        glDeleteFramebuffers(1, &framebuffer);
    if (texture)
        glDeleteTextures(1, &texture);
    framebuffer = texture = 0;
}

}  // namespace democore
