#pragma once
// Reads frames converted to Y'CbCr 4:2:0 planes back on a thread of its own,
// through a second OpenGL context that shares the planes. The frame loop
// converts each finished frame into a free slot, sets a fence after it and
// goes on to the next frame; the thread waits for the fence, reads the slot
// straight into the encoder's next buffer and frees the slot. A driver that
// draws on the CPU finishes a frame only when it is read, so the wait for
// the drawing to end, which stopped the frame loop, now overlaps the
// drawing of the next frame. Frames reach the encoder in the order drawn.
//
// The planes are converted by the graphics card (a shader, as
// PlanarConverter draws them) or by the processor: the slots are then the
// offscreen target's own pictures, drawn into in turn, and the thread
// converts each (planesFromRgba), far cheaper when the driver itself draws
// on the processor and needs every core for it.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/BackBufferSource.h"
#include "core/EncoderCommand.h"
#include "platform/SharedGLContext.h"
#include "render/PlanarConverter.h"

namespace democore {

class EncoderFeed;

class AsyncPlaneReader {
public:
    AsyncPlaneReader() = default;
    // finish()
    ~AsyncPlaneReader();

    AsyncPlaneReader(const AsyncPlaneReader&) = delete;
    AsyncPlaneReader& operator=(const AsyncPlaneReader&) = delete;

    // The converter, the shared context and the reading thread for frames
    // of width x height drawn offscreen (the window's context current).
    // False, with a one-line reason, when the driver cannot do it.
    bool create(int width, int height, PlaneConversion conversion, std::string& error);

    // The planes' width, padded past the picture's, and a frame's bytes.
    int planeWidth() const { return padded[0]; }
    std::size_t frameBytes() const;
    bool convertsOnProcessor() const { return onProcessor; }

    // Where the frames go; set before the first read.
    void setFeed(EncoderFeed& feed) { encoderFeed = &feed; }

    // Converts the frame just drawn (resolved first when multisampled) and
    // queues its read; waits while every slot holds a frame not yet read.
    void read(int samples);

    // Waits until every queued frame is read, then ends the thread. Calling
    // it again does nothing.
    void finish();

    // The feed refused a frame (its writes failed): reads were dropped.
    bool failed() const;
    // Seconds the thread spent waiting for frames to finish and reading.
    double threadSeconds() const;

private:
    struct Job {
        int slot;
        void* fence;  // GLsync
    };

    bool createSlots(PlaneConversion conversion, std::string& error);
    // The slot's texture and its size as the thread reads it.
    unsigned int slotTexture(int slot) const;
    int slotWidth() const;
    int slotHeight() const;
    // Takes the finished frame into a free slot; returns the slot.
    int takeFrame(int samples);
    void waitForFreeSlot();

    void run();
    bool prepareThread();
    void readSlot(const Job& job);
    void releaseThread();

    int size[2] = {0, 0};
    int padded[2] = {0, 0};
    PlanarConverter converter;
    // Processor conversion: the thread's copy of a picture.
    bool onProcessor = false;
    std::vector<unsigned char> picture;
    BackBufferSource source;
    SharedGLContext context;
    EncoderFeed* encoderFeed = nullptr;
    std::vector<unsigned int> framebuffers;  // the thread's, one a slot

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> jobs;
    std::int64_t queued = 0;
    std::int64_t done = 0;
    bool stopping = false;
    bool ready = false;
    bool threadFailed = false;
    std::string threadError;
    bool feedRefused = false;
    double secondsInThread = 0.0;
    std::thread reader;
};

}  // namespace democore
