// Whole-framebuffer passes of the offline frame processing (conversion to
// planes, motion blur): the plain state and the covering quad.

#include "render/FullScreenPass.h"

#include <GL/glew.h>

namespace democore {

// Gives a shader pass its frame: begin saves and flattens the state, the quad covers the viewport,
// and end restores. Its corners are already clip coordinates, so the vertex shader passes them
// through without matrices. Begin and end must pair up, since they push and pop OpenGL's attribute
// stack.
const char* const fullScreenVertexSource = R"(#version 130
void main()
{
    gl_Position = gl_Vertex;
}
)";

bool createTextureFramebuffer(unsigned int internalFormat, int width, int height, unsigned int& texture,
                              unsigned int& framebuffer)
{
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter needs mipmaps, and only level 0 is defined here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // With null data, the format and type describe no pixels; internalFormat decides the storage.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

void beginFullScreenPass()
{
    // The bound framebuffer and shader program are not on this stack, so callers restore those
    // themselves.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_ALPHA_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void drawFullScreenQuad()
{
    glBegin(GL_QUADS);
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(1.0f, -1.0f);
    glVertex2f(1.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
}

void endFullScreenPass()
{
    glPopAttrib();
}

}  // namespace democore
