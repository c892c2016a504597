// Frame capture to PNG: back buffer read back (through a single-sample
// framebuffer when multisampled), rows flipped to top-first, saved as PNG.

#include "core/FrameCapture.h"
#include "render/VirtualClock.h"

#include <GL/glew.h>

#include <cstring>

#include "base/Log.h"
#include "render/PngWriter.h"

namespace democore {

FrameCapture::FrameCapture(const std::string& dir, const std::vector<int>& requested, bool everyFrame, int blurMoments,
                           int fps)
    : directory(dir), times(requested), playThrough(everyFrame), blur(everyFrame ? 1 : blurMoments, fps)
{}

FrameCapture::~FrameCapture() = default;

bool FrameCapture::advanceClock(VirtualClock& clock) const
{
    int target = nextTime();
    // With motion blur the clock goes to each moment of the frame in turn.
    if (blur.enabled() && target >= 0)
        target = blur.momentMs(target, blur.nextMoment());
    const int now = static_cast<int>(clock.now());
    if (target >= 0 && now == target)
        return false;
    if (target >= 0 && target < now) {
        clock.moveBackTo(target);
        return true;
    }
    if (blur.enabled() && target >= 0) {
        clock.advanceTo(target);
        return false;
    }
    if (playThrough || target < 0)
        clock.advanceFrame(target);
    else
        clock.advanceTo(target);
    return false;
}

int FrameCapture::nextTime() const
{
    return done() ? -1 : times[next];
}

std::string FrameCapture::framePath(int time) const
{
    std::string path = directory;
    // The slash is added only to a non-empty directory: "shots" gives "shots/frame_1500.png",
    // while an empty one gives a path relative to the working directory instead of one at the
    // root.
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + "frame_" + std::to_string(time) + ".png";
}

void FrameCapture::captureDue(int time, int width, int height, int samples)
{
    if (!blur.momentDrawn())
        return;
    // A blurred frame's moments pass its time: the frame is the one asked for.
    const int due = blur.enabled() && !done() ? times[next] : time;
    // A time before the one just written is a seek back for the next frame.
    const std::size_t first = next;
    while (!done() && times[next] <= due && (next == first || times[next] >= times[next - 1])) {
        const std::string path = framePath(times[next]);
        if (writeBackBuffer(path, width, height, samples)) {
            ++written;
            logLine("captured frame " + path + " at " + std::to_string(time) + " ms");
        } else {
            ++failed;
        }
        ++next;
    }
}

bool FrameCapture::writeBackBuffer(const std::string& path, int width, int height, int samples)
{
    if (width <= 0 || height <= 0) {
        logLine("cannot capture " + path + ": the window has no size");
        return false;
    }
    const std::size_t pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    pixels.resize(pixelCount * 4);
    flipped.resize(pixelCount * 3);

    // Only the read's own errors count: the drawing's were the drawing's.
    while (glGetError() != GL_NO_ERROR) {
    }
    // RGBA: the one format every OpenGL, OpenGL ES and WebGL reads back.
    source.bindForReading(width, height, samples);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    source.finishReading();
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        logLine("cannot capture " + path + ": reading the frame failed (OpenGL error " + std::to_string(error) + ")");
        return false;
    }

    // OpenGL rows run bottom-up; the file is written top row first, without
    // the alpha channel.
    unsigned char* out = flipped.data();
    for (int y = height - 1; y >= 0; --y) {
        const unsigned char* in = &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4];
        for (int x = 0; x < width; ++x, in += 4, out += 3)
            std::memcpy(out, in, 3);
    }

    std::string reason;
    const bool ok = writePngRGB(path, width, height, flipped.data(), reason);
    if (!ok)
        logLine("cannot capture " + path + ": writing the picture failed (" + reason + ")");
    return ok;
}

}  // namespace democore
