// Frame read-back on a thread of its own: planes converted into a ring of
// slots by the frame loop, fenced, and read by the thread's shared context
// into the encoder's buffers in order.

#include "core/AsyncPlaneReader.h"

#include <GL/glew.h>

#include <chrono>
#include <cstring>

#include "core/EncoderFeed.h"
#include "core/PlanesFromRgba.h"
#include "render/DemoSystem.h"

namespace democore {

namespace {

// Frames in flight: one converted while the thread reads another, and one
// more so a slow read does not stop the frame loop at once.
constexpr int slotCount = 3;

// Bands of a frame converted on the processor at once: a 3840x2160 frame
// takes about 13 ms on one core, well over a frame's time at 60 fps.
constexpr int conversionThreads = 4;

// The fence waited for in steps, so a lost driver cannot hang the thread
// without a trace in a debugger; a frame's wait ends long before.
constexpr GLuint64 fenceStepNs = 1000000000;

// Drivers that rasterise on the processor, by the names they give.
bool drawsOnProcessor()
{
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer)
        return false;
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "swrast"})
        if (std::strstr(renderer, name))
            return true;
    return false;
}

}  // namespace

AsyncPlaneReader::~AsyncPlaneReader()
{
    finish();
}

bool AsyncPlaneReader::create(int width, int height, PlaneConversion conversion, std::string& error)
{
    if (!getDemoSystem().getScreenTarget().exists()) {
        error = "frames are drawn in the window, not offscreen";
        return false;
    }
    if (!GLEW_VERSION_3_2 && !GLEW_ARB_sync) {
        error = "the graphics driver has no fences (OpenGL 3.2)";
        return false;
    }
    size[0] = width;
    size[1] = height;
    padded[0] = PlanarConverter::paddedWidthFor(width);
    padded[1] = PlanarConverter::paddedHeightFor(height);
    if (!createSlots(conversion, error) || !context.create(error))
        return false;
    reader = std::thread(&AsyncPlaneReader::run, this);
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return ready || threadFailed; });
    if (!threadFailed)
        return true;
    error = threadError;
    lock.unlock();
    reader.join();
    return false;
}

bool AsyncPlaneReader::createSlots(PlaneConversion conversion, std::string& error)
{
    if (conversion == PlaneConversion::automatic)
        conversion = drawsOnProcessor() ? PlaneConversion::processor : PlaneConversion::graphicsCard;
    if (conversion == PlaneConversion::graphicsCard)
        return converter.create(size[0], size[1], slotCount, error);
    if (!getDemoSystem().getScreenTarget().setPictureCount(slotCount)) {
        error = "the graphics driver has no room for " + std::to_string(slotCount) + " pictures";
        return false;
    }
    onProcessor = true;
    picture.resize(static_cast<std::size_t>(size[0]) * static_cast<std::size_t>(size[1]) * 4);
    return true;
}

std::size_t AsyncPlaneReader::frameBytes() const
{
    return PlanarConverter::frameBytesFor(padded[0], padded[1]);
}

unsigned int AsyncPlaneReader::slotTexture(int slot) const
{
    return onProcessor ? getDemoSystem().getScreenTarget().getPictureTexture(slot) : converter.planesTexture(slot);
}

int AsyncPlaneReader::slotWidth() const
{
    return onProcessor ? size[0] : padded[0] / 4;
}

int AsyncPlaneReader::slotHeight() const
{
    return onProcessor ? size[1] : converter.rows();
}

void AsyncPlaneReader::waitForFreeSlot()
{
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return queued - done < slotCount; });
}

int AsyncPlaneReader::takeFrame(int samples)
{
    ScreenTarget& target = getDemoSystem().getScreenTarget();
    source.bindForReading(size[0], size[1], samples);
    if (onProcessor) {
        // The picture itself is the slot; the next frame is drawn into the
        // next picture once the thread is done with it.
        return target.getCurrentPicture();
    }
    waitForFreeSlot();
    const int slot = static_cast<int>(queued % slotCount);
    converter.convert(target.getTexture(), slot);
    return slot;
}

void AsyncPlaneReader::read(int samples)
{
    const int slot = takeFrame(samples);
    source.finishReading();
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // The fence only signals once the commands before it are on their way.
    glFlush();
    {
        std::lock_guard<std::mutex> lock(mutex);
        jobs.push_back({slot, fence});
        ++queued;
    }
    changed.notify_all();
    if (onProcessor) {
        waitForFreeSlot();
        getDemoSystem().getScreenTarget().nextPicture();
    }
}

void AsyncPlaneReader::finish()
{
    if (reader.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        reader.join();
    }
    // Also when the thread never started: the target keeps one picture.
    if (onProcessor) {
        getDemoSystem().getScreenTarget().setPictureCount(1);
        onProcessor = false;
    }
}

bool AsyncPlaneReader::failed() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return feedRefused;
}

double AsyncPlaneReader::threadSeconds() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return secondsInThread;
}

void AsyncPlaneReader::run()
{
    const bool prepared = prepareThread();
    {
        std::lock_guard<std::mutex> lock(mutex);
        ready = prepared;
        threadFailed = !prepared;
    }
    changed.notify_all();
    if (!prepared)
        return;
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        changed.wait(lock, [&] { return stopping || !jobs.empty(); });
        if (jobs.empty())
            break;
        const Job job = jobs.front();
        jobs.pop_front();
        lock.unlock();
        const auto start = std::chrono::steady_clock::now();
        readSlot(job);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        lock.lock();
        secondsInThread += seconds;
        ++done;
        changed.notify_all();
    }
    lock.unlock();
    releaseThread();
}

bool AsyncPlaneReader::prepareThread()
{
    std::string error;
    if (!context.bindToThisThread(error)) {
        std::lock_guard<std::mutex> lock(mutex);
        threadError = error;
        return false;
    }
    // Framebuffers are not shared between contexts: the thread has its own
    // around the shared planes.
    framebuffers.resize(slotCount);
    glGenFramebuffers(slotCount, framebuffers.data());
    bool complete = true;
    for (int slot = 0; slot < slotCount; ++slot) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers[static_cast<std::size_t>(slot)]);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, slotTexture(slot), 0);
        complete = complete && glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (complete)
        return true;
    releaseThread();
    std::lock_guard<std::mutex> lock(mutex);
    threadError = "the reading thread cannot read the planes";
    return false;
}

void AsyncPlaneReader::readSlot(const Job& job)
{
    GLsync fence = static_cast<GLsync>(job.fence);
    GLenum waited = GL_TIMEOUT_EXPIRED;
    while (waited == GL_TIMEOUT_EXPIRED)
        waited = glClientWaitSync(fence, 0, fenceStepNs);
    glDeleteSync(fence);
    unsigned char* frame = encoderFeed && !failed() ? encoderFeed->nextFree() : nullptr;
    if (!frame) {
        std::lock_guard<std::mutex> lock(mutex);
        feedRefused = true;
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers[static_cast<std::size_t>(job.slot)]);
    glReadPixels(0, 0, slotWidth(), slotHeight(), GL_RGBA, GL_UNSIGNED_BYTE, onProcessor ? picture.data() : frame);
    if (onProcessor)
        planesFromRgba(picture.data(), size[0], size[1], padded[0], padded[1], frame, conversionThreads);
    encoderFeed->queue();
}

void AsyncPlaneReader::releaseThread()
{
    if (!framebuffers.empty())
        glDeleteFramebuffers(static_cast<GLsizei>(framebuffers.size()), framebuffers.data());
    framebuffers.clear();
    context.releaseFromThisThread();
}

}  // namespace democore
