#pragma once
// Reads finished frames back: RGBA from the finished picture, bottom row
// first, or the planes of Y'CbCr 4:2:0 converted on the graphics card, in
// the order an encoder takes them. With pixel buffer objects the read of one
// frame overlaps the drawing of the next ones: a frame is handed out only
// once a ring of buffers is full, so mapping it rarely waits. Without them
// every read is a plain glReadPixels into memory.

#include <memory>
#include <vector>

#include "core/BackBufferSource.h"

namespace democore {

class PlanarConverter;

class FrameReader {
public:
    enum class Pixels { rgba, planar };

    // `usePixelBuffers` asks for the ring; it is used only when the driver
    // offers GL_ARB_pixel_buffer_object. `planar` converts when the driver
    // can (see usesPlanes()). Needs the window's GL context.
    FrameReader(int width, int height, bool usePixelBuffers, Pixels pixels);
    ~FrameReader();

    FrameReader(const FrameReader&) = delete;
    FrameReader& operator=(const FrameReader&) = delete;

    bool usesPixelBuffers() const { return !buffers.empty(); }
    // Planar 4:2:0 was asked for and the driver converts.
    bool usesPlanes() const { return converter != nullptr; }
    // The planes' width, padded past the picture's (see PlanarConverter).
    int planeWidth() const;
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    // The bytes of one frame as the encoder takes it.
    std::size_t frameBytes() const;

    // Starts reading the frame just drawn (a multisampled back buffer is
    // resolved first). Only when there is room: see isFull().
    void read(int samples);

    // Every slot holds a frame not yet taken: take the oldest before reading.
    bool isFull() const;
    int pending() const { return static_cast<int>(reads - takes); }

    // The oldest frame read and not yet released (null when none, or when
    // mapping failed). Valid until releaseOldest().
    const unsigned char* oldest();
    void releaseOldest();

private:
    // The bytes one read moves (planar: whole rows, a little past the frame).
    std::size_t readBytes() const;

    int width;
    int height;
    std::unique_ptr<PlanarConverter> converter;
    std::vector<unsigned int> buffers;  // pixel buffer objects (the ring)
    std::vector<unsigned char> memory;  // plain read-back
    bool mapped = false;
    unsigned long long reads = 0;
    unsigned long long takes = 0;
    BackBufferSource source;
};

}  // namespace democore
