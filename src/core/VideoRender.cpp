// Offline rendering to a video (through ffmpeg) or to PNG frames, on the
// virtual clock; progress on stderr, timing of its parts in the log.

#include "core/VideoRender.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "base/Log.h"
#include "core/AsyncPlaneReader.h"
#include "core/EncoderCommand.h"
#include "core/EncoderFeed.h"
#include "core/FrameCapture.h"
#include "core/FrameReader.h"
#include "platform/InterruptSignal.h"
#include "render/VirtualClock.h"

namespace democore {

namespace {

using Clock = std::chrono::steady_clock;

// Frames queued for the encoder's thread beyond the one being written: room
// for the encoder's pace to vary without stopping the frame loop.
constexpr int encoderBuffers = 3;

// Also used for milliseconds: finish() passes per-frame figures already scaled. 0.0123 gives
// "0.012".
std::string secondsText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// The index counts from the start of the span, not from time 0, so the first picture is always
// frame_000000.png. Folder "out" and index 7 give "out/frame_000007.png"; an empty folder name
// gives a path relative to the working directory.
std::string pngName(const std::string& directory, std::int64_t index)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(index));
    std::string path = directory;
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + name;
}

// "; the disk holding it is full" when the folder of `target` (a video file
// or the frames' folder) has less room left than one more frame would need;
// the likeliest cause of a failed write, and not always said by the writer.
std::string fullDiskNote(const std::string& target, bool isFolder)
{
    // With an error code the query does not throw; if it fails, the note is left out, and the
    // message it would be added to still gets through.
    std::error_code error;
    const std::filesystem::path path(target);
    const std::filesystem::path folder = isFolder || !path.has_parent_path() ? path : path.parent_path();
    const std::filesystem::space_info space = std::filesystem::space(folder.empty() ? "." : folder, error);
    constexpr std::uintmax_t roomForAFrame = 1024 * 1024;
    return !error && space.available < roomForAFrame ? "; the disk holding it is full" : "";
}

}  // namespace

// Members are initialised in the order the class declares them. The meter reads the plan's frame
// count, so plan has to stay declared before it.
VideoRender::VideoRender(const RenderSettings& s)
    : settings(s), plan(s.fps, s.fromMs, s.toMs), blur(s.blur, s.fps), meter(plan.getFrameCount())
{}

// Defaulted here rather than in the header, where the readers, the feed and the capture are only
// forward declared and their unique_ptrs could not destroy them.
VideoRender::~VideoRender() = default;

// Counts frames submitted, not frames written: some may still be in the ring or queued for the
// encoder when this turns true, and finish() brings them out. The feed is asked too, because its
// writing can fail between two calls of the frame loop.
bool VideoRender::done() const
{
    return failed || (feed && feed->failed()) || submitted >= plan.getFrameCount();
}

// The member `written` counts PNG files only; for a video the feed knows how many frames have gone
// out.
std::int64_t VideoRender::framesWritten() const
{
    return feed ? feed->framesWritten() : written;
}

bool VideoRender::usesPixelBuffers() const
{
    return planeReader || (reader && reader->usesPixelBuffers());
}

double VideoRender::secondsSince(Clock::time_point start) const
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Sets up one of two outputs, and later code tells them apart by whether `pictures` is set. The
// clocks start last, so the time spent starting the encoder is not charged to the first frame.
bool VideoRender::begin(int w, int h, std::string& error)
{
    if (w <= 0 || h <= 0) {
        error = "the window has no size";
        return false;
    }
    width = w;
    height = h;
    if (!settings.framesDir.empty()) {
        pictures = std::make_unique<FrameCapture>(settings.framesDir, std::vector<int>());
    } else if (!startEncoder(error)) {
        return false;
    }
    logLine("render: " + std::to_string(plan.getFrameCount()) + " frames at " + std::to_string(plan.getFps()) +
            " fps from " + std::to_string(plan.frameTimeMs(plan.getFirstFrame())) + " ms, " + std::to_string(width) +
            "x" + std::to_string(height));
    started = Clock::now();
    lastFrameEnd = started;
    return true;
}

// Leaves exactly one of planeReader and reader set; the other methods choose their path by which
// one exists.
void VideoRender::startReader()
{
    // Planes converted on the graphics card when the preset takes them: a
    // third of the bytes to read back, nothing for the encoder to convert.
    const bool planar = presetInput(settings.quality, true) == FrameFormat::yuv420p;
    if (planar && settings.pixelBuffers) {
        planeReader = std::make_unique<AsyncPlaneReader>();
        std::string reason;
        if (planeReader->create(width, height, settings.conversion, reason))
            return;
        logLine("render: frames read back on the frame loop: " + reason);
        // A reader that could not be created must not stay set, or frameDrawn() would go on using
        // it.
        planeReader.reset();
    }
    reader = std::make_unique<FrameReader>(width, height, settings.pixelBuffers,
                                           planar ? FrameReader::Pixels::planar : FrameReader::Pixels::rgba);
}

// The reader comes first because the encoder's arguments depend on the layout it delivers. The
// feed comes after the encoder it writes to, and the plane reader gets the feed last.
bool VideoRender::startEncoder(std::string& error)
{
    startReader();
    // Asks the reader actually in use, which may not deliver planes even when they were requested;
    // the input format below has to match what it really sends.
    const bool planes = planeReader || reader->usesPlanes();
    EncoderSettings encoding;
    encoding.program = settings.encoder;
    encoding.output = settings.piece ? settings.output + ".part" : settings.output;
    // Planes come padded: to even sizes for 4:2:0, and in wider rows.
    const int padding = planes ? 1 : 0;
    // A window 1279 pixels wide is announced as 1280 with planes, and stays 1279 as RGBA.
    encoding.width = width + (width % 2) * padding;
    encoding.height = height + (height % 2) * padding;
    encoding.planeWidth = planeReader ? planeReader->planeWidth() : reader->planeWidth();
    encoding.fps = plan.getFps();
    encoding.quality = settings.quality;
    encoding.input = presetInput(settings.quality, planes);
    encoding.audioPath = settings.audioPath;
    encoding.audioStart = plan.startSecondsText();
    encoding.duration = plan.durationSecondsText();
    const std::vector<std::string> args = encoderArguments(encoding);
    // Joined with spaces for the log only; the process is started from the separate arguments.
    std::string command;
    for (const std::string& arg : args)
        command += (command.empty() ? "" : " ") + arg;
    logLine("render: " + command);
    if (!encoder.start(args, error))
        return false;
    // Each buffer holds exactly one frame as the reader delivers it, which is the size
    // writeOldest() copies.
    feed = std::make_unique<EncoderFeed>(encoder, planeReader ? planeReader->frameBytes() : reader->frameBytes(),
                                         encoderBuffers);
    if (planeReader) {
        planeReader->setFeed(*feed);
        logLine(std::string("render: frames read back as Y'CbCr 4:2:0 planes by a thread of their own, converted by "
                            "the ") +
                (planeReader->convertsOnProcessor() ? "processor" : "graphics card"));
        return true;
    }
    logLine(std::string("render: frames read back ") + (planes ? "as Y'CbCr 4:2:0 planes " : "as RGBA ") +
            (reader->usesPixelBuffers() ? "through pixel buffer objects" : "with glReadPixels"));
    return true;
}

// With motion blur this runs once per moment, and the frame index moves on only at moment 0. The
// index starts at -1, so for a span starting at frame 600 it goes from -1 to 600 and then to 601.
void VideoRender::advanceClock(VirtualClock& clock)
{
    // Straight to the span's first frame: the frames before it are neither
    // drawn nor read; the demo takes their update steps on its way there.
    const std::int64_t first = plan.getFirstFrame();
    if (blur.nextMoment() == 0)
        frame = frame < first ? first : frame + 1;
    if (blur.enabled())
        clock.advanceTo(blur.momentMs(plan.frameTimeMs(frame), blur.nextMoment()));
    else
        clock.advanceToFrame(frame);
}

// Each way out sets lastFrameEnd again, so the next drawing time leaves out the reading and
// writing done here. What it does include is everything the loop does between two calls, not the
// drawing alone.
void VideoRender::frameDrawn(int samples)
{
    const Clock::time_point drawn = Clock::now();
    drawSeconds += std::chrono::duration<double>(drawn - lastFrameEnd).count();
    // A moment of a blurred frame adds to the frame; the last completes it.
    if (done() || !blur.momentDrawn()) {
        lastFrameEnd = Clock::now();
        return;
    }
    if (pictures) {
        // Named before the count goes up, so the file number is the zero-based position in the
        // span.
        const std::string path = pngName(settings.framesDir, submitted);
        ++submitted;
        if (pictures->writeBackBuffer(path, width, height, samples)) {
            ++written;
        } else {
            failed = true;
            failure = "cannot write " + path;
        }
        writeSeconds += secondsSince(drawn);
    } else if (planeReader) {
        const Clock::time_point reading = Clock::now();
        planeReader->read(samples);
        readSeconds += secondsSince(reading);
        ++submitted;
    } else {
        // Room in the ring first: the oldest frame goes out.
        if (reader->isFull() && !writeOldest()) {
            lastFrameEnd = Clock::now();
            return;
        }
        const Clock::time_point reading = Clock::now();
        reader->read(samples);
        readSeconds += secondsSince(reading);
        ++submitted;
    }
    showProgress();
    lastFrameEnd = Clock::now();
}

// Needs at least one pending frame. The copy has to be complete before releaseOldest(), as the
// pixels belong to the reader until then, and before queue(), which passes the buffer to the
// writing thread.
bool VideoRender::writeOldest()
{
    const Clock::time_point mapping = Clock::now();
    const unsigned char* pixels = reader->oldest();
    const Clock::time_point mapped = Clock::now();
    readSeconds += std::chrono::duration<double>(mapped - mapping).count();
    // A null buffer here stands for a failed feed, and null pixels for a failed read-back. Both
    // leave `frame` null, and the message below tells them apart by `pixels`.
    unsigned char* frame = pixels ? feed->nextFree() : nullptr;
    if (frame && reader->usesPlanes()) {
        // The planes are in the encoder's order already.
        std::memcpy(frame, pixels, reader->frameBytes());
    } else if (frame) {
        // OpenGL rows run bottom-up; the encoder takes the top row first.
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
        // With a height of 720, output row 0 is taken from row 719 and output row 719 from row 0.
        for (int y = 0; y < height; ++y)
            std::memcpy(frame + static_cast<std::size_t>(y) * rowBytes,
                        pixels + static_cast<std::size_t>(height - 1 - y) * rowBytes, rowBytes);
    }
    // Released on failure too, so the slot is not left in use.
    reader->releaseOldest();
    writeSeconds += secondsSince(mapped);
    if (!frame) {
        failed = true;
        failure = pixels ? encoderFailure() : "reading a frame back failed";
        return false;
    }
    feed->queue();
    return true;
}

// Needs the feed, so it is for video output only. EPIPE means the reading end of the pipe is
// closed, which gets plainer words than the system's text.
std::string VideoRender::encoderFailure() const
{
    const int error = feed->writeError();
    return error == EPIPE ? "the encoder stopped reading frames"
                          : std::string("writing to the encoder failed: ") + std::strerror(error);
}

void VideoRender::showProgress()
{
    const double elapsed = secondsSince(started);
    if (!(settings.progress || settings.piece) || !meter.due(submitted, elapsed))
        return;
    // Whoever reads these lines gets frames really written, not just submitted, and std::endl
    // flushes each line so it arrives at once even through a pipe.
    if (settings.piece) {
        std::cout << "frames " << framesWritten() << std::endl;
        return;
    }
    // The carriage return makes each line overwrite the last; progressShown tells finish() that
    // the line still has to be ended.
    std::cerr << "\r" << meter.line(submitted, elapsed) << std::flush;
    progressShown = true;
}

// The stages are drained in the direction the frames travel: the reader's ring into the feed, the
// plane reader's thread into the feed, the feed into the encoder, and only then the wait for the
// encoder to exit. Ending the feed earlier would cut off frames still on their way.
int VideoRender::finish(bool interrupted)
{
    while (reader && !failed && reader->pending() > 0)
        writeOldest();
    if (planeReader) {
        planeReader->finish();
        // The first failure is kept, since later ones tend to follow from it; the same test guards
        // the feed and the exit status below.
        if (!failed && planeReader->failed()) {
            failed = true;
            failure = encoderFailure();
        }
    }
    if (feed) {
        feed->finish();
        if (!failed && feed->failed()) {
            failed = true;
            failure = encoderFailure();
        }
    }
    // Read after the feed has finished, so the count is final.
    const std::int64_t out = framesWritten();
    int status = 0;
    if (encoder.started())
        status = encoder.wait();
    const double elapsed = secondsSince(started);
    if (progressShown) {
        // The finished line with the final figures, then a line end.
        std::cerr << "\r" << meter.line(out, elapsed) << "\n";
    }
    const std::string target = pictures ? settings.framesDir : settings.output;
    const std::string span = std::to_string(out) + " of " + std::to_string(plan.getFrameCount()) + " frames (" +
                             framesToSecondsText(out, plan.getFps()) + " s)";
    // Turns total seconds into milliseconds per frame: 3 s of drawing over 600 frames gives 5 ms.
    // With no frame out the factor is 0, which avoids a division by zero.
    const double perFrame = out > 0 ? 1000.0 / static_cast<double>(out) : 0.0;
    std::string parts = secondsText(drawSeconds * perFrame) + " ms playing and drawing, " +
                        secondsText(readSeconds * perFrame) + " ms reading back" +
                        (planeReader ? " (its thread waited and read for " +
                                           secondsText(planeReader->threadSeconds() * perFrame) + " ms)"
                                     : "") +
                        ", " + secondsText(writeSeconds * perFrame) +
                        (feed ? " ms handing over to the writing thread (which wrote for " +
                                    secondsText(feed->writeSeconds() * perFrame) + " ms)"
                              : " ms writing");
    logLine("render: per frame " + parts + "; " + secondsText(elapsed) + " s in all");

    std::string message;
    int code = 0;
    // An encoder can take every frame and still fail, for example while completing the file; then
    // the exit status is the only sign.
    if (!failed && status != 0) {
        failed = true;
        failure = "the encoder failed";
    }
    // Failure is tested before the frame count, because a failed render is usually short of frames
    // as well and would otherwise be reported as merely stopped.
    if (failed) {
        if (encoder.started())
            failure += " (ffmpeg exit status " + std::to_string(status) + ")";
        message = failure + "; wrote " + span + " to " + target + fullDiskNote(target, pictures != nullptr);
        code = 1;
    } else if (out < plan.getFrameCount()) {
        // Ctrl+C, Escape or the window closed: what was written is kept.
        message = (interrupted ? "interrupted; wrote " : "stopped; wrote ") + span + " to " + target;
        code = interrupted ? interruptExitCode() : 130;
    } else {
        char rate[32];
        std::snprintf(rate, sizeof rate, "%.1f", elapsed > 0.0 ? static_cast<double>(out) / elapsed : 0.0);
        message = "rendered " + span + " to " + target + " in " + formatDuration(elapsed) + " (" + rate +
                  " frames per second)";
    }
    // The last count is printed whether or not the meter is due, so the reader of these lines sees
    // the final number. A failed rename replaces the message and turns the exit code into 1.
    if (settings.piece && encoder.started()) {
        std::cout << "frames " << out << std::endl;
        std::string problem;
        if (!settlePiece(code, problem)) {
            message = problem;
            code = 1;
        }
    }
    logLine("render: " + message);
    std::cerr << "vella: " << message << "\n";
    return code;
}

// Code 0 renames the temporary file, 1 removes it, and any other code leaves it in place. Only a
// failed rename returns false; a failed removal is ignored, as the render has already failed. The
// local `failed` hides the member of that name, which stays untouched.
bool VideoRender::settlePiece(int code, std::string& error)
{
    namespace fs = std::filesystem;
    const fs::path partial = fs::u8path(settings.output + ".part");
    std::error_code failed;
    if (code == 1)
        fs::remove(partial, failed);
    if (code != 0)
        return true;
    fs::rename(partial, fs::u8path(settings.output), failed);
    if (failed)
        error = "cannot rename " + partial.u8string() + " to " + settings.output + ": " + failed.message();
    return !failed;
}

}  // namespace democore
