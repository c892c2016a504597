#pragma once
// Offline rendering: the production played on the virtual clock at a fixed
// frame rate, every frame of a span read back and streamed to ffmpeg (H.264
// with the music cut to the same span) by a thread of its own while the next
// frames are drawn, or written as a PNG sequence.
//
// The frame loop calls advanceClock() first in every frame and frameDrawn()
// after drawing. The first frame is the span's first: the demo simulates its
// way there in update steps without drawing, and shows at every time what
// playback shows.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "core/EncoderCommand.h"
#include "core/MotionBlur.h"
#include "core/ProgressMeter.h"
#include "core/RenderPlan.h"
#include "platform/ChildProcess.h"

namespace democore {

class AsyncPlaneReader;
class EncoderFeed;
class FrameCapture;
class FrameReader;
class VirtualClock;

struct RenderSettings {
    // Exactly one of the two: a video file, or a directory for PNG frames.
    std::string output;
    std::string framesDir;
    // The encoder program (a full path, or a name looked up on PATH).
    std::string encoder = "ffmpeg";
    // The music; empty gives a video without sound.
    std::string audioPath;
    int fps = 60;
    int fromMs = 0;
    int toMs = 0;
    Quality quality = Quality::upload;
    PlaneConversion conversion = PlaneConversion::automatic;
    // Asynchronous read-back when the driver offers it.
    bool pixelBuffers = true;
    // Draw the progress line (a terminal); otherwise only the summary.
    bool progress = false;
    // One piece of a render in pieces: the video is written to output +
    // ".part" and renamed when every frame is in (a stopped piece keeps the
    // temporary name, a failed one leaves nothing); "frames N" lines on
    // standard output tell the frames done.
    bool piece = false;
    // Moments of motion blur a frame (1: none).
    int blur = 1;
};

class VideoRender {
public:
    explicit VideoRender(const RenderSettings& settings);
    ~VideoRender();

    VideoRender(const VideoRender&) = delete;
    VideoRender& operator=(const VideoRender&) = delete;

    const RenderPlan& getPlan() const { return plan; }

    // Starts the output for frames of the window's size (the encoder for a
    // video). False with a one-line reason.
    bool begin(int width, int height, std::string& error);

    // Start of every frame: the first frame is the span's first, each later
    // one a grid step further; with motion blur each of a frame's moments
    // is drawn in turn.
    void advanceClock(VirtualClock& clock);

    // After drawing, before the buffer swap: reads the frame back when it is
    // in the span. `samples` > 0 resolves a multisampled back buffer.
    void frameDrawn(int samples);

    // Whether the present frame goes to the window: every 15th finished
    // frame, as a preview.
    bool presentsFrame() const { return frame % 15 == 0 && blur.nextMoment() == 0; }

    // Every frame of the span is out, or the output failed.
    bool done() const;

    // Writes what is still in flight, ends the output and waits for the
    // encoder to finish the file; prints the closing line on stderr. The exit
    // code: 0, 1 when the output failed, 130 when stopped before the last
    // frame (`interrupted`: by Ctrl+C; otherwise Escape or the window closed).
    int finish(bool interrupted);

    std::int64_t framesWritten() const;
    bool usesPixelBuffers() const;

private:
    // The frame reader: planes read by a thread of their own when the
    // preset takes planes and the driver allows it, else the frame loop's.
    void startReader();
    // The reader, the encoder and its feed; false with a reason.
    bool startEncoder(std::string& error);
    // Hands the oldest frame read back to the encoder's thread.
    bool writeOldest();
    std::string encoderFailure() const;
    void showProgress();
    // A piece's file once it ended: renamed when complete, removed when
    // the render failed. False with a reason when the rename fails.
    bool settlePiece(int code, std::string& error);
    double secondsSince(std::chrono::steady_clock::time_point start) const;

    RenderSettings settings;
    RenderPlan plan;
    MotionBlur blur;
    std::int64_t frame = -1;     // grid index of the present frame
    std::int64_t submitted = 0;  // span frames read (or saved)
    std::int64_t written = 0;    // span frames written as PNGs
    bool failed = false;
    std::string failure;
    int width = 0;
    int height = 0;
    std::unique_ptr<FrameReader> reader;
    std::unique_ptr<FrameCapture> pictures;
    ChildProcess encoder;
    // Declared after the encoder: its thread ends before the encoder does.
    std::unique_ptr<EncoderFeed> feed;
    // Declared after the feed: its thread, which fills the feed, ends first.
    std::unique_ptr<AsyncPlaneReader> planeReader;
    ProgressMeter meter;
    bool progressShown = false;
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point lastFrameEnd;
    // Seconds the frame loop spent per part, for the log's closing timing
    // line: writing PNGs, or waiting for a free buffer of the encoder's
    // thread and copying a frame into it.
    double drawSeconds = 0.0;
    double readSeconds = 0.0;
    double writeSeconds = 0.0;
};

}  // namespace democore
