#pragma once
// A fixed pool of framebuffer objects, one per square power-of-two size from
// 32 to 2048, each with its own 24-bit depth renderbuffer, plus a 1024 x 1024
// framebuffer with a depth texture. A render target is bound by attaching its
// texture to the framebuffer of its size, so one framebuffer serves every
// target of that size in turn. Beside the pool, up to four capture
// framebuffers of any size (the window's), each with its own colour texture
// and depth renderbuffer, made on first use.

#include <functional>
#include <string>

namespace democore {

class FBOManager {
public:
    static constexpr int kSizeCount = 7;  // 2048, 1024, 512, 256, 128, 64, 32

    // Builds everything at once (needs a current OpenGL context) and logs the
    // graphics card strings. Exits the process when framebuffer objects are
    // unsupported.
    FBOManager();
    ~FBOManager();

    FBOManager(const FBOManager&) = delete;
    FBOManager& operator=(const FBOManager&) = delete;

    // Binds the framebuffer of one size with the texture as colour buffer and
    // the size's depth renderbuffer; viewport (0, 0, size, size).
    void bindTextureFBO2048(unsigned int texture);
    void bindTextureFBO1024(unsigned int texture);
    void bindTextureFBO512(unsigned int texture);
    void bindTextureFBO256(unsigned int texture);
    void bindTextureFBO128(unsigned int texture);
    void bindTextureFBO64(unsigned int texture);
    void bindTextureFBO32(unsigned int texture);
    // The same by side length; false (nothing bound) for any other size.
    bool bindTextureFBOOfSize(int size, unsigned int texture);

    // The 1024 x 1024 framebuffer with the depth texture attached.
    void bindDepthTextureFBO1024();

    // Capture framebuffer n (0..3) with its colour texture and depth buffer
    // of width x height, made or resized here; viewport (0, 0, width, height).
    // False (nothing bound) for another n or a size below 1.
    bool bindCapture(int n, int width, int height);
    // The colour texture of capture n, 0 before its first bind.
    unsigned int getCaptureTexture(int n) const;
    static constexpr int kCaptureCount = 4;

    // The screen again (the window's framebuffer 0, or the offscreen target
    // of a render) and its viewport.
    void unbindFBO();

    // True when the bound framebuffer is complete; otherwise logs the status
    // message followed by the place text and returns false.
    bool checkFramebufferStatus(const std::string& place);

    // Offers the depth texture formats 24, 32 and 16 bits (OpenGL internal
    // format enumerants), in this order, until `attach` accepts one; that one
    // is returned. When none is accepted the warning is logged and 0 returned.
    static unsigned int pickDepthFormat(const std::function<bool(unsigned int format)>& attach);

    // True for the sides that have a framebuffer: 32, 64, ..., 2048.
    static bool isFramebufferSize(int size);

    // The log text of an incomplete status (the place follows it).
    static std::string statusMessage(unsigned int status);

    unsigned int getFramebuffer(int size) const;  // 0 for an unknown size
    unsigned int getDepthTexture() const { return depthTexture_; }
    unsigned int getDepthColorTexture() const { return depthColorTexture_; }

private:
    void bindSized(int index, unsigned int texture);

    struct Capture {
        unsigned int framebuffer = 0;
        unsigned int color = 0;
        unsigned int depth = 0;
        int width = 0;
        int height = 0;
    };
    void resizeCapture(Capture& capture, int width, int height);

    Capture captures_[kCaptureCount];
    unsigned int framebuffers_[kSizeCount] = {};
    unsigned int depthRenderbuffers_[kSizeCount] = {};
    unsigned int depthFramebuffer_ = 0;
    unsigned int depthColorTexture_ = 0;
    unsigned int depthTexture_ = 0;
};

}  // namespace democore
