// Renders in pieces: child vella processes on this machine, a plan file for
// other job runners, and the join of the pieces with the music.

#include "core/RenderFarm.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <thread>

#include "base/AppFolders.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "core/FramePacer.h"
#include "core/Production.h"
#include "platform/ChildProcess.h"
#include "platform/CpuCount.h"
#include "platform/InterruptSignal.h"
#include "script/InertContext.h"
#include "script/ScriptLoader.h"

namespace democore {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// How often the children are looked at: often enough for the progress line
// and a prompt stop, rarely enough to cost nothing beside them.
constexpr auto kPollInterval = std::chrono::milliseconds(100);

// The script's end time, read without opening a window.
class EndTimeReader : public InertContext {
public:
    void setEndTime(int ms) override { endTime = ms; }
    int endTime = 0;
};

// Cuts the six decimals to three by dropping digits, not by rounding: "12.016667" becomes
// "12.016". The fraction is padded to six digits, so there are three to drop even for zero frames.
std::string secondsText(std::int64_t frames, int fps)
{
    std::string text = framesToSecondsText(frames, fps);
    return text.substr(0, text.size() - 3);  // milliseconds are enough here
}

// "piece 3 (frames 600-899, 10.000-15.000 s)"
std::string describePiece(const RenderPiece& piece, int fps)
{
    // One past the last frame. With firstFrame 600 and frameCount 300 this is 900, so the frame
    // range prints as 600-899 while the end time is that of frame 900, where the next piece
    // begins.
    const std::int64_t last = piece.firstFrame + piece.frameCount;
    return "piece " + std::to_string(piece.index) + " (frames " + std::to_string(piece.firstFrame) + "-" +
           std::to_string(last - 1) + ", " + secondsText(piece.firstFrame, fps) + "-" + secondsText(last, fps) + " s)";
}

// "1 piece", "4 pieces"
std::string counted(int count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

void say(const std::string& message)
{
    logLine("render: " + message);
    std::cerr << "vella: " << message << "\n";
}

bool writeTextFile(const std::string& path, const std::string& text)
{
    return writeLines(path, splitLines(text));
}

// The plan of this command line's render; false with a reason.
bool buildPlan(const CommandLineOptions& options, const std::vector<std::string>& arguments, int jobs, FarmPlan& plan,
               std::string& error)
{
    // The script gives the end time and names the song.
    EndTimeReader script;
    // The script is parsed for its end time even when --to is given; only the fallback below uses
    // it.
    if (!parseScript(kDemoScriptPath, script)) {
        error = std::string("cannot read the script ") + kDemoScriptPath;
        return false;
    }
    plan.output = options.renderOutput;
    plan.quality = options.quality;
    plan.fps = options.fps;
    // A negative value counts as not given: the start falls back to 0 and the end to the script's
    // end time.
    plan.fromMs = options.fromMs >= 0 ? options.fromMs : 0;
    plan.toMs = options.toMs >= 0 ? options.toMs : script.endTime;
    plan.arguments = pieceArguments(arguments);
    for (const std::string& argument : plan.arguments)
        if (argument.find_first_of(" \t\r\n") != std::string::npos) {
            // Refused for a render on this machine too, since runFarmRender writes the plan to a
            // file in both cases.
            error = "the option '" + argument + "' holds a blank and cannot go into a plan";
            return false;
        }
    // Must come before plan.span(), because RenderPlan expects the start to lie before the end.
    if (plan.fromMs >= plan.toMs) {
        error = "--from " + std::to_string(plan.fromMs) + " is not before the end time " + std::to_string(plan.toMs) +
                " ms";
        return false;
    }
    const RenderPlan span = plan.span();
    const int count = options.pieces > 0 ? options.pieces : automaticPieceCount(span, jobs);
    plan.pieces = cutIntoPieces(span, count, groupOfPicturesFrames(plan.quality, plan.fps));
    // A span can be valid and still miss the frame grid. At 10 fps, [101, 150) ms starts at frame
    // 2 (200 ms) and also ends at frame 2, so it holds no frame and there is nothing to cut.
    if (plan.pieces.empty()) {
        error = "no frame at " + std::to_string(plan.fps) + " fps lies in [" + std::to_string(plan.fromMs) + ", " +
                std::to_string(plan.toMs) + ") ms";
        return false;
    }
    // The pieces are silent; the join adds the music.
    plan.music = renderMusicPath();
    return true;
}

std::string folderOf(const std::string& path)
{
    // A bare "plan.txt" has an empty parent path. Returning "." keeps the caller's folder + "/"
    // from turning into the file system's root.
    const std::string folder = fs::u8path(path).parent_path().u8string();
    return folder.empty() ? "." : folder;
}

}  // namespace

// A running child and the piece it renders. Slots are held by pointer, so erasing one from the
// vector moves pointers and leaves the other children's objects where they are.
struct RenderFarm::Slot {
    ChildProcess child;
    int piece = -1;
    std::string pending;  // output after the last line feed
};

RenderFarm::RenderFarm(const FarmPlan& farmPlan, const std::string& pieceFolder, const std::string& vella,
                       const std::string& root, int jobCount)
    : plan(farmPlan), folder(pieceFolder), program(vella), dataRoot(root), jobs(jobCount < 1 ? 1 : jobCount),
      runs(farmPlan.pieces.size()), meter(farmPlan.span().getFrameCount())
{}

// Defined here because destroying the vector of unique_ptr needs the complete Slot, which the
// header only declares.
RenderFarm::~RenderFarm() = default;

// Counts from the start of run(), which sets `started`; before that the value means nothing.
double RenderFarm::elapsed() const
{
    return std::chrono::duration<double>(Clock::now() - started).count();
}

std::string RenderFarm::pieceName(int index) const
{
    char name[32];
    std::snprintf(name, sizeof name, "piece_%03d", index);
    return name;
}

std::string RenderFarm::piecePath(int index) const
{
    return folder + "/" + plan.pieceFile(index);
}

// Starts a child for one piece. When it returns false, pieceFailed has already put the piece back
// to waiting or ended the render, so the caller has nothing to undo.
bool RenderFarm::launch(int index)
{
    const RenderPiece& piece = plan.pieces[static_cast<std::size_t>(index)];
    PieceRun& run = runs[static_cast<std::size_t>(index)];
    // Counted before the start is tried, so a child that cannot even be started uses up one of the
    // piece's two attempts.
    ++run.attempts;
    // A second attempt renders from the piece's first frame again, so the count reported by the
    // first must not linger in the progress line.
    run.frames = 0;
    const std::string logFolder = folder + "/" + pieceName(index);
    std::error_code ignored;
    fs::create_directories(fs::u8path(logFolder), ignored);
    std::vector<std::string> args = {program, "--data", dataRoot};
    args.insert(args.end(), plan.arguments.begin(), plan.arguments.end());
    args.insert(args.end(), {"--render", piecePath(index), "--from", std::to_string(piece.fromMs), "--to",
                             std::to_string(piece.toMs)});
    auto slot = std::make_unique<Slot>();
    slot->piece = index;
    // Each child gets its own working directory, so that children running at once do not write to
    // the same log.txt.
    slot->child.setWorkingDirectory(logFolder);
    slot->child.captureOutput();
    std::string error;
    if (!slot->child.start(args, error)) {
        pieceFailed(index, error);
        return false;
    }
    // Running is set and the slot added only after a successful start. The slot's index ties it to
    // its entry in `runs`, and run() counts slots to keep within `jobs`.
    run.state = State::running;
    slots.push_back(std::move(slot));
    return true;
}

// Takes in a child's new output and handles the complete lines. A read can end in the middle of a
// line: "frames 12" stays in `pending`, and when "0\n" follows it is read as 120 rather than 12.
void RenderFarm::readReports(Slot& slot)
{
    slot.pending += slot.child.readOutput();
    PieceRun& run = runs[static_cast<std::size_t>(slot.piece)];
    std::size_t end;
    while ((end = slot.pending.find('\n')) != std::string::npos) {
        const std::string line = slot.pending.substr(0, end);
        slot.pending.erase(0, end + 1);
        long long frames = 0;
        // A "frames N" line updates the progress. Another non-empty line is kept as the possible
        // reason of a failure, without its "vella: " prefix, since say() puts that in front again.
        if (std::sscanf(line.c_str(), "frames %lld", &frames) == 1)
            run.frames = frames;
        else if (!line.empty())
            run.lastLine = line.compare(0, 7, "vella: ") == 0 ? line.substr(7) : line;
    }
}

// Decides what became of a piece whose child has exited. run() calls it once per slot and erases
// the slot afterwards, so the slot must stay valid until this returns.
void RenderFarm::settle(Slot& slot)
{
    const int status = slot.child.wait();
    // Read again after the exit: what the child wrote since the last read, often the line that
    // tells why it failed, would otherwise be lost.
    readReports(slot);
    const RenderPiece& piece = plan.pieces[static_cast<std::size_t>(slot.piece)];
    PieceRun& run = runs[static_cast<std::size_t>(slot.piece)];
    std::error_code error;
    // Tested before `stopping`, so a piece that completes while the others are being stopped still
    // counts as done. Exit status 0 is not enough without the output file.
    if (status == 0 && fs::is_regular_file(fs::u8path(piecePath(slot.piece)), error)) {
        run.state = State::done;
        // Set to the full count, as the last report read may lag behind it.
        run.frames = piece.frameCount;
        return;
    }
    // While stopping, another exit status is no failure of the piece: it is neither retried nor
    // reported.
    if (status == 130 || stopping) {
        // Stopped: by us, or by Escape in the child's window, which stops
        // the whole render as Ctrl+C does.
        run.state = State::stopped;
        if (!stopping) {
            userStopped = true;
            stopAll();
        }
        return;
    }
    pieceFailed(slot.piece,
                "exit status " + std::to_string(status) + (run.lastLine.empty() ? "" : ": ") + run.lastLine);
}

// The first failure puts the piece back to waiting, and run() picks it up in a later round. The
// second records the message that failure() returns and stops the other children, as the video
// could not be complete without this piece.
void RenderFarm::pieceFailed(int index, const std::string& reason)
{
    const RenderPiece& piece = plan.pieces[static_cast<std::size_t>(index)];
    PieceRun& run = runs[static_cast<std::size_t>(index)];
    if (run.attempts < 2) {
        say(describePiece(piece, plan.fps) + " failed (" + reason + "); trying it once more");
        run.state = State::waiting;
        return;
    }
    run.state = State::failed;
    failed = describePiece(piece, plan.fps) + " failed twice (" + reason + "); its log is " + folder + "/" +
             pieceName(index) + "/log.txt";
    stopAll();
}

void RenderFarm::stopAll()
{
    // Set before the children are interrupted. From here on run() launches nothing, and settle()
    // takes their exits as stops.
    stopping = true;
    for (const std::unique_ptr<Slot>& slot : slots)
        slot->child.interrupt();
}

void RenderFarm::showProgress(bool force)
{
    // Frames of the pieces done and of those under way (a piece tried again
    // starts from nothing).
    std::int64_t shown = 0;
    // A piece waiting for its second attempt still holds the frames of its first, so the state
    // decides what counts, not the number alone. The sum can therefore drop after a failure.
    for (const PieceRun& run : runs)
        if (run.state == State::done || run.state == State::running)
            shown += run.frames;
    if (!meter.due(shown, elapsed()) && !force)
        return;
    std::cerr << "\r" << meter.line(shown, elapsed()) << std::flush;
    progressShown = true;
}

// One round checks for an interrupt, fills free slots, reads and settles children, redraws the
// line and then sleeps. All of it runs on this thread, so `runs` and `slots` need no lock.
int RenderFarm::run(bool progress)
{
    started = Clock::now();
    for (;;) {
        if (!stopping && interruptRequested()) {
            userStopped = true;
            stopAll();
        }
        // Goes by index, so a piece to be retried comes before later ones not yet begun. The
        // conditions are tested again at each step because launch() can add a slot or, on a second
        // failure, set `stopping`.
        for (std::size_t i = 0; !stopping && i < runs.size() && static_cast<int>(slots.size()) < jobs; ++i)
            if (runs[i].state == State::waiting)
                launch(static_cast<int>(i));
        for (std::size_t i = 0; i < slots.size();) {
            readReports(*slots[i]);
            if (slots[i]->child.exited()) {
                settle(*slots[i]);
                // The next slot moves into position i, so i advances only when nothing was erased.
                slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        if (progress)
            showProgress(false);
        // Looked at after settling, since a failed child may just have put its piece back to
        // waiting with no slot left in use.
        bool waiting = false;
        for (const PieceRun& run : runs)
            waiting = waiting || run.state == State::waiting;
        // Even when stopping, the loop goes on until the last child has exited, so that
        // finishedPieces() looks at files no child is still writing.
        if (slots.empty() && (stopping || !waiting))
            break;
        std::this_thread::sleep_for(kPollInterval);
    }
    if (progressShown) {
        // Forced, because the last change may have come too soon after the previous redraw to be
        // shown. The line feed then keeps the next message off the progress line.
        showProgress(true);
        std::cerr << "\n";
    }
    // A failure and a user's stop exclude each other: whichever comes first sets `stopping`, which
    // blocks the other.
    if (!failed.empty())
        return 1;
    return userStopped ? 130 : 0;
}

// Walks the pieces in order and ends at the first one not done. With 0 and 1 done, 2 stopped and 3
// done, it returns 0, 1 and the partial file of 2; piece 3 is left out because it would follow a
// gap.
std::vector<JoinPiece> RenderFarm::finishedPieces() const
{
    std::vector<JoinPiece> pieces;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const int index = static_cast<int>(i);
        if (runs[i].state == State::done) {
            pieces.push_back({piecePath(index), runs[i].frames});
            continue;
        }
        // A stopped child finished the file of the frames it had; the join
        // counts them.
        std::error_code error;
        const std::string partial = piecePath(index) + ".part";
        if (runs[i].state == State::stopped && fs::is_regular_file(fs::u8path(partial), error))
            pieces.push_back({partial, -1});
        break;
    }
    return pieces;
}

// Builds the plan, then either writes it out and returns or renders the pieces, joins them and
// removes their folder. Returns 2 when no plan can be made, 1 when a step fails, 130 when stopped
// and 0 otherwise.
int runFarmRender(const CommandLineOptions& options, const std::vector<std::string>& arguments,
                  const std::string& dataRoot)
{
    int jobs = options.jobs;
    if (jobs == 0) {
        const int cores = usableCores();
        jobs = automaticJobCount(cores);
        say("--jobs auto: " + counted(jobs, "process", "processes") + " for " + std::to_string(cores) +
            " cores (a render process keeps about three busy)");
    }
    FarmPlan plan;
    std::string error;
    if (!buildPlan(options, arguments, jobs, plan, error)) {
        std::cerr << "vella: " << error << "\n";
        return 2;
    }
    if (!options.renderPlan.empty()) {
        if (!writeTextFile(options.renderPlan, formatFarmPlan(plan))) {
            std::cerr << "vella: cannot write the plan " << options.renderPlan << "\n";
            return 1;
        }
        say("wrote a plan of " + std::to_string(plan.pieces.size()) + " pieces to " + options.renderPlan +
            "; render them in its folder, then vella --join " + options.renderPlan);
        return 0;
    }
    const std::string ffmpeg = ChildProcess::findOnPath("ffmpeg");
    const std::string folder = plan.output + ".pieces";
    std::error_code failed;
    // Files of an earlier run must go first: settle() and finishedPieces() judge by a file's
    // presence and could take an old piece for a new one.
    fs::remove_all(fs::u8path(folder), failed);
    fs::create_directories(fs::u8path(folder), failed);
    // With the plan beside them, pieces kept after a failure can be given to --join, which looks
    // for them in the plan's folder.
    if (failed || !writeTextFile(folder + "/plan.txt", formatFarmPlan(plan))) {
        std::cerr << "vella: cannot write the pieces' folder " << folder << "\n";
        return 1;
    }
    const std::int64_t total = plan.span().getFrameCount();
    logLine("render: " + std::to_string(total) + " frames in " +
            counted(static_cast<int>(plan.pieces.size()), "piece", "pieces") + " by at most " +
            counted(jobs, "process", "processes") + " at once");
    RenderFarm farm(plan, folder, executablePath(), dataRoot, jobs);
    // Separate from the farm's own clock, so that the time and rate reported at the end include
    // the join.
    const Clock::time_point started = Clock::now();
    const int code = farm.run(isatty(STDERR_FILENO) != 0);
    if (code == 1) {
        say(farm.failure() + "; the pieces are kept in " + folder);
        return 1;
    }
    std::vector<JoinPiece> pieces = farm.finishedPieces();
    std::int64_t frames = 0;
    bool joined = !pieces.empty() && joinPieces(plan, pieces, ffmpeg, folder, frames, error);
    // A negative count marks the partial file, which can only be the last entry. Only a stopped
    // render falls back like this; after a complete one a failed join is an error.
    if (!joined && code == 130 && !pieces.empty() && pieces.back().frames < 0) {
        // The stopped piece's file is of no use (its child was ended): the
        // whole pieces before it still are.
        logLine("render: " + error + "; joining the pieces finished before it");
        pieces.pop_back();
        joined = !pieces.empty() && joinPieces(plan, pieces, ffmpeg, folder, frames, error);
    }
    // Also reached when the partial file was the only piece and has just been dropped.
    if (code == 130 && pieces.empty()) {
        say(std::string(interruptRequested() ? "interrupted" : "stopped") +
            "; nothing written (no frame from the start was finished)");
        fs::remove_all(fs::u8path(folder), failed);
        return 130;
    }
    if (!joined) {
        say(error + "; the pieces are kept in " + folder);
        return 1;
    }
    // Removed only once the join has succeeded; until then the pieces are the only copy of the
    // rendered frames.
    fs::remove_all(fs::u8path(folder), failed);
    const std::string span = std::to_string(frames) + " of " + std::to_string(total) + " frames (" +
                             framesToSecondsText(frames, plan.fps) + " s)";
    if (code == 130) {
        // As a one-process render says it: Ctrl+C, or Escape in a window.
        say((interruptRequested() ? "interrupted; wrote " : "stopped; wrote ") + span + " to " + plan.output);
        return 130;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.1f", seconds > 0.0 ? static_cast<double>(frames) / seconds : 0.0);
    const int pieceCount = static_cast<int>(plan.pieces.size());
    // More jobs than pieces leaves some unused: 8 jobs with 3 pieces are reported as 3 processes.
    say("rendered " + span + " to " + plan.output + " in " + formatDuration(seconds) + " (" + rate +
        " frames per second) by " + counted(std::min(jobs, pieceCount), "process", "processes") + " in " +
        counted(pieceCount, "piece", "pieces"));
    return 0;
}

// Joins pieces rendered elsewhere, looking for them beside the plan file whatever the current
// directory is.
int runJoin(const std::string& planFile)
{
    std::string text, error;
    FarmPlan plan;
    if (!readFileBytes(planFile, text) || !parseFarmPlan(text, plan, error)) {
        std::cerr << "vella: " << (error.empty() ? "cannot read " + planFile : planFile + ": " + error) << "\n";
        // An empty `error` means the file could not be read (1); otherwise the parser gave its
        // reason (2).
        return error.empty() ? 1 : 2;
    }
    const std::string folder = folderOf(planFile);
    std::vector<JoinPiece> pieces;
    // Every piece is listed with its full frame count, so unlike a stopped render this has no
    // place for a partial one.
    for (const RenderPiece& piece : plan.pieces)
        pieces.push_back({folder + "/" + plan.pieceFile(piece.index), piece.frameCount});
    std::int64_t frames = 0;
    const std::string ffmpeg = ChildProcess::findOnPath("ffmpeg");
    if (ffmpeg.empty()) {
        std::cerr << "vella: ffmpeg not found on PATH; --join needs it\n";
        return 1;
    }
    if (!joinPieces(plan, pieces, ffmpeg, folder, frames, error)) {
        say(error);
        return 1;
    }
    say("joined " + std::to_string(pieces.size()) + " pieces (" + std::to_string(frames) + " frames, " +
        framesToSecondsText(frames, plan.fps) + " s) into " + plan.output);
    return 0;
}

}  // namespace democore
