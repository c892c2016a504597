#pragma once
// Selects the finished frame as the source of a pixel read: the offscreen
// target when frames are drawn offscreen (resolved there when multisampled),
// otherwise the window's back buffer. A multisampled back buffer cannot be
// read directly: it is first resolved into a single-sample framebuffer of the
// same size, kept for the next read.

namespace democore {

class BackBufferSource {
public:
    BackBufferSource() = default;
    ~BackBufferSource();

    BackBufferSource(const BackBufferSource&) = delete;
    BackBufferSource& operator=(const BackBufferSource&) = delete;

    // Binds the read source for a width x height frame drawn with `samples`
    // (the window's; an offscreen target knows its own).
    void bindForReading(int width, int height, int samples);
    // Drawing goes to the screen again after the read.
    void finishReading();

private:
    void prepareResolveTarget(int width, int height);
    void release();

    unsigned int framebuffer = 0;
    unsigned int color = 0;
    int targetWidth = 0;
    int targetHeight = 0;
};

}  // namespace democore
