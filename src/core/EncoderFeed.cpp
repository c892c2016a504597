// The encoder's writing thread: queued frame buffers go to the child
// process's pipe in order while the frame loop fills the next free one.

#include "core/EncoderFeed.h"

#include <chrono>

#include "platform/ChildProcess.h"

namespace democore {

// The writer is initialised last and is also the last member declared, so the mutex, counters and
// buffers exist before the new thread enters run(). A bufferCount below 1 still gives one buffer,
// which keeps the modulo in nextFree() and run() valid.
EncoderFeed::EncoderFeed(ChildProcess& child, std::size_t frameBytes, int bufferCount)
    : encoder(child), bytes(frameBytes),
      buffers(static_cast<std::size_t>(bufferCount < 1 ? 1 : bufferCount), std::vector<unsigned char>(frameBytes)),
      writer(&EncoderFeed::run, this)
{}

EncoderFeed::~EncoderFeed()
{
    finish();
}

unsigned char* EncoderFeed::nextFree()
{
    std::unique_lock<std::mutex> lock(mutex);
    const auto count = static_cast<std::int64_t>(buffers.size());
    // queued and written only grow; their difference is the number of buffers in use. With 3
    // buffers, queued 5 and written 2, all are taken and the caller waits. Once written is 3, slot
    // 5 % 3 = 2 is handed out, the one just freed.
    changed.wait(lock, [&] { return writeFailed || queued - written < count; });
    if (writeFailed)
        return nullptr;
    return buffers[static_cast<std::size_t>(queued % count)].data();
}

void EncoderFeed::queue()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++queued;
    }
    changed.notify_all();
}

void EncoderFeed::finish()
{
    {
        // Set under the mutex, so the thread cannot miss it between testing its condition and
        // going to sleep.
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    if (writer.joinable())
        writer.join();
}

void EncoderFeed::run()
{
    using Clock = std::chrono::steady_clock;
    const auto count = static_cast<std::int64_t>(buffers.size());
    std::vector<ChildProcess::Piece> frame(1);
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        changed.wait(lock, [&] { return stopping || written < queued; });
        // Stopping alone does not end the thread: it returns here only once the queue is drained,
        // so frames queued before finish() still go out.
        if (written == queued)
            return;
        frame[0] = {buffers[static_cast<std::size_t>(written % count)].data(), bytes};
        // The write may block on the pipe, so it runs unlocked and the frame loop can go on
        // filling other buffers. This slot stays reserved meanwhile, because written has not moved
        // yet.
        lock.unlock();
        const Clock::time_point start = Clock::now();
        const bool ok = encoder.write(frame);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        lock.lock();
        secondsWriting += seconds;
        if (!ok) {
            writeFailed = true;
            error = encoder.writeError();
            // Wakes a frame loop waiting in nextFree(), which would otherwise wait for a buffer
            // that no one frees any more.
            changed.notify_all();
            return;
        }
        ++written;
        changed.notify_all();
    }
}

bool EncoderFeed::failed() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return writeFailed;
}

int EncoderFeed::writeError() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return error;
}

std::int64_t EncoderFeed::framesWritten() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return written;
}

double EncoderFeed::writeSeconds() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return secondsWriting;
}

}  // namespace democore
