#pragma once
// Finished frames handed to the encoder by a thread of its own, so that the
// frame loop draws the next frame while this one goes down the pipe. A few
// frame buffers circulate: the frame loop fills a free one and queues it,
// the thread writes the queued ones in order and frees them again. When
// every buffer is queued the frame loop waits: the encoder sets the pace.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace democore {

class ChildProcess;

class EncoderFeed {
public:
    // `encoder` is started and outlives the feed; from here until finish()
    // only the feed's thread writes to it.
    EncoderFeed(ChildProcess& encoder, std::size_t frameBytes, int bufferCount);
    // finish()
    ~EncoderFeed();

    EncoderFeed(const EncoderFeed&) = delete;
    EncoderFeed& operator=(const EncoderFeed&) = delete;

    std::size_t frameBytes() const { return bytes; }

    // The buffer to fill with the next frame, once one is free; null when a
    // write has failed (nothing more goes out).
    unsigned char* nextFree();
    // Queues the buffer nextFree() gave for writing.
    void queue();

    // Writes what is queued (unless a write failed) and ends the thread.
    // The encoder is the caller's again afterwards. Calling it again does
    // nothing.
    void finish();

    bool failed() const;
    // errno of the failed write (EPIPE: the encoder stopped reading).
    int writeError() const;
    std::int64_t framesWritten() const;
    // Time the thread spent in writes, in seconds.
    double writeSeconds() const;

private:
    void run();

    ChildProcess& encoder;
    std::size_t bytes;
    std::vector<std::vector<unsigned char>> buffers;
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::int64_t queued = 0;
    std::int64_t written = 0;
    bool stopping = false;
    bool writeFailed = false;
    int error = 0;
    double secondsWriting = 0.0;
    std::thread writer;
};

}  // namespace democore
