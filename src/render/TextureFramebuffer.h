#pragma once
// A texture and the framebuffer that draws into it, made and deleted
// together: the target of a full-screen pass of the offline frame
// processing.

namespace democore {

class TextureFramebuffer {
public:
    TextureFramebuffer() = default;
    ~TextureFramebuffer();

    TextureFramebuffer(const TextureFramebuffer&) = delete;
    TextureFramebuffer& operator=(const TextureFramebuffer&) = delete;

    // A width x height texture of `internalFormat` (nearest filtering) and
    // its framebuffer, in place of any made before (a current GL context
    // needed). False, with nothing kept, when the framebuffer is incomplete.
    bool create(unsigned int internalFormat, int width, int height);
    void release();

    unsigned int getFramebuffer() const { return framebuffer; }
    unsigned int getTexture() const { return texture; }

private:
    unsigned int framebuffer = 0;
    unsigned int texture = 0;
};

}  // namespace democore
