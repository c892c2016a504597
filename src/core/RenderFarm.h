#pragma once
// A render spread over child vella processes on this machine (--jobs): the
// span cut into pieces, more than there are processes so that a slow stretch
// does not hold the others back, each piece rendered by a child into a file
// of its own and tried once more when it fails, then the pieces joined
// without re-encoding and the music added once. The same plan, written out
// (--render-plan), lets other job runners render the pieces; --join ends
// those renders as it ends this one.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CommandLine.h"
#include "core/FarmPlan.h"
#include "core/PieceJoin.h"
#include "core/ProgressMeter.h"

namespace democore {

class ChildProcess;

class RenderFarm {
public:
    // The pieces go to `folder`, each child starts in a folder of its own
    // there (its log.txt); `program` is vella itself.
    RenderFarm(const FarmPlan& plan, const std::string& folder, const std::string& program, const std::string& dataRoot,
               int jobs);
    ~RenderFarm();

    RenderFarm(const RenderFarm&) = delete;
    RenderFarm& operator=(const RenderFarm&) = delete;

    // Renders every piece, `jobs` at a time, with one progress line on a
    // terminal. Ctrl+C, or a child stopped by Escape in its window, stops
    // every child. 0 when all are done, 1 when a piece failed twice (the
    // reason in failure()), 130 when stopped.
    int run(bool progress);

    const std::string& failure() const { return failed; }
    // The finished frames from the span's start without a gap: the pieces
    // done and a stopped piece's file after them.
    std::vector<JoinPiece> finishedPieces() const;

private:
    enum class State { waiting, running, done, stopped, failed };
    struct PieceRun {
        State state = State::waiting;
        int attempts = 0;
        std::int64_t frames = 0;
        std::string lastLine;
    };
    struct Slot;

    bool launch(int index);
    void readReports(Slot& slot);
    void settle(Slot& slot);
    // Tried once more, or the render fails with a line naming the piece.
    void pieceFailed(int index, const std::string& reason);
    void stopAll();
    std::string pieceName(int index) const;
    std::string piecePath(int index) const;
    void showProgress(bool force);
    double elapsed() const;

    FarmPlan plan;
    std::string folder;
    std::string program;
    std::string dataRoot;
    int jobs;
    std::vector<PieceRun> runs;
    std::vector<std::unique_ptr<Slot>> slots;
    bool stopping = false;
    bool userStopped = false;
    std::string failed;
    ProgressMeter meter;
    bool progressShown = false;
    std::chrono::steady_clock::time_point started;
};

// --render with --jobs or --render-plan, once the data directory is the
// current one; `arguments` are the command line's. The exit code.
int runFarmRender(const CommandLineOptions& options, const std::vector<std::string>& arguments,
                  const std::string& dataRoot);

// --join PLAN. The exit code.
int runJoin(const std::string& planFile);

}  // namespace democore
