// Frame read-back for offline rendering: a ring of pixel buffer objects
// (asynchronous) or glReadPixels into memory (synchronous), of RGBA or of
// planes converted on the graphics card.

#include "core/FrameReader.h"

#include <GL/glew.h>

#include "base/Log.h"
#include "render/DemoSystem.h"
#include "render/PlanarConverter.h"

namespace democore {

namespace {
// Three frames in flight: the one being drawn, one being copied, one mapped.
constexpr int ringSize = 3;
}  // namespace

FrameReader::FrameReader(int w, int h, bool usePixelBuffers, Pixels pixels) : width(w), height(h)
{
    // The converter is settled before any storage is made, because readBytes() depends on it. It
    // needs the offscreen target, whose texture it converts; without one, or when it cannot be
    // created, frames stay RGBA, and frameBytes() and planeWidth() answer accordingly.
    const ScreenTarget& target = getDemoSystem().getScreenTarget();
    if (pixels == Pixels::planar && target.exists()) {
        converter = std::make_unique<PlanarConverter>();
        std::string error;
        if (!converter->create(width, height, 1, error)) {
            logLine("render: frames read back as RGBA, converted by the encoder: " + error);
            converter.reset();
        }
    }
    if (usePixelBuffers && GLEW_ARB_pixel_buffer_object) {
        buffers.resize(ringSize);
        glGenBuffersARB(ringSize, buffers.data());
        for (unsigned int buffer : buffers) {
            glBindBufferARB(GL_PIXEL_PACK_BUFFER_ARB, buffer);
            // A null pointer reserves the storage without filling it.
            glBufferDataARB(GL_PIXEL_PACK_BUFFER_ARB, static_cast<GLsizeiptrARB>(readBytes()), nullptr,
                            GL_STREAM_READ_ARB);
        }
        // While a pack buffer stays bound, glReadPixels takes its pointer as an offset into that
        // buffer, so other reads would go astray.
        glBindBufferARB(GL_PIXEL_PACK_BUFFER_ARB, 0);
    } else {
        memory.resize(readBytes());
    }
}

FrameReader::~FrameReader()
{
    if (!buffers.empty()) {
        // A frame may still be mapped if the reader goes away between oldest() and
        // releaseOldest(). The OpenGL context must still be current here.
        if (mapped) {
            glBindBufferARB(GL_PIXEL_PACK_BUFFER_ARB, buffers[takes % ringSize]);
            glUnmapBufferARB(GL_PIXEL_PACK_BUFFER_ARB);
        }
        glBindBufferARB(GL_PIXEL_PACK_BUFFER_ARB, 0);
        glDeleteBuffersARB(static_cast<GLsizei>(buffers.size()), buffers.data());
    }
}

std::size_t FrameReader::frameBytes() const
{
    if (converter)
        return converter->frameBytes();
    // Widened before multiplying, so a large picture does not overflow int; 1920 by 1080 gives
    // 8,294,400 bytes.
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

int FrameReader::planeWidth() const
{
    return converter ? converter->paddedWidth() : width;
}

std::size_t FrameReader::readBytes() const
{
    // The whole padded area is read, one byte for each padded column and row, so storage is sized
    // by this and not by frameBytes().
    if (converter)
        return static_cast<std::size_t>(converter->paddedWidth()) * static_cast<std::size_t>(converter->rows());
    return frameBytes();
}

bool FrameReader::isFull() const
{
    // Without pixel buffers there is one block of memory, so a frame must be released before the
    // next is read.
    return pending() >= (buffers.empty() ? 1 : ringSize);
}

void FrameReader::read(int samples)
{
    // A read into a full ring is dropped without a word; the caller has to release the oldest
    // frame first.
    if (isFull())
        return;
    source.bindForReading(width, height, samples);
    int readWidth = width;
    int readHeight = height;
    if (converter) {
        converter->convert(getDemoSystem().getScreenTarget().getTexture());
        // Each RGBA pixel carries four plane bytes: a padded width of 1920 is read as 480 pixels,
        // again 1920 bytes a row.
        readWidth = converter->paddedWidth() / 4;
        readHeight = converter->rows();
    }
    // Rows follow each other without gaps, as the storage sizes assume.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!buffers.empty()) {
        glBindBufferARB(GL_PIXEL_PACK_BUFFER_ARB, buffers[reads % ringSize]);
        // With a buffer bound, null means offset 0 in it. The call need not wait for the copy; any
        // waiting moves to the mapping in oldest().
        glReadPixels(0, 0, readWidth, readHeight, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindBufferARB(GL_PIXEL_PACK_BUFFER_ARB, 0);
    } else {
        glReadPixels(0, 0, readWidth, readHeight, GL_RGBA, GL_UNSIGNED_BYTE, memory.data());
    }
    source.finishReading();
    // The counter is not wrapped, only its remainder picks the buffer: the fourth read goes to
    // buffer 0 again, which isFull() ensures has been released.
    ++reads;
}

// Null means no frame is pending or the mapping failed. Call it once before each releaseOldest(),
// since mapping a mapped buffer is an OpenGL error; the pointer holds until that release.
const unsigned char* FrameReader::oldest()
{
    if (pending() == 0)
        return nullptr;
    if (buffers.empty())
        return memory.data();
    glBindBufferARB(GL_PIXEL_PACK_BUFFER_ARB, buffers[takes % ringSize]);
    const void* data = glMapBufferARB(GL_PIXEL_PACK_BUFFER_ARB, GL_READ_ONLY_ARB);
    glBindBufferARB(GL_PIXEL_PACK_BUFFER_ARB, 0);
    mapped = data != nullptr;
    return static_cast<const unsigned char*>(data);
}

void FrameReader::releaseOldest()
{
    if (pending() == 0)
        return;
    if (mapped) {
        glBindBufferARB(GL_PIXEL_PACK_BUFFER_ARB, buffers[takes % ringSize]);
        glUnmapBufferARB(GL_PIXEL_PACK_BUFFER_ARB);
        glBindBufferARB(GL_PIXEL_PACK_BUFFER_ARB, 0);
        mapped = false;
    }
    // Counted even when the mapping failed, so a frame that could not be read gives up its place
    // and the ring moves on.
    ++takes;
}

}  // namespace democore
