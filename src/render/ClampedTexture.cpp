// Linearly filtered, edge-clamped single-level textures: their set-up in one
// place for every target and picture that is drawn 1:1.

#include "render/ClampedTexture.h"

#include <GL/glew.h>

namespace democore {

void defineClampedTexture(unsigned int texture, int internalFormat, int width, int height, unsigned int format,
                          unsigned int type, const void* pixels)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter reads mipmaps, and a texture with only level 0 would be
    // incomplete under it, so GL_LINEAR must be set here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Calling this again for the same texture replaces the storage of level 0, so a picture can
    // change size and keep its name.
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
}

unsigned int newClampedTexture(int internalFormat, int width, int height, unsigned int format, unsigned int type,
                               const void* pixels)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // No record of the name is kept here, so deleting the texture is up to the caller.
    defineClampedTexture(texture, internalFormat, width, height, format, type, pixels);
    return texture;
}

}  // namespace democore
