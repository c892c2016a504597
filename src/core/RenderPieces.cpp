// Cutting a render's span into pieces of whole groups of pictures, and how
// many pieces and processes a render uses when not told.

#include "core/RenderPieces.h"

#include <algorithm>

namespace democore {

std::vector<RenderPiece> cutIntoPieces(const RenderPlan& plan, int count, int gopFrames)
{
    const std::int64_t frames = plan.getFrameCount();
    const std::int64_t gop = std::max(1, gopFrames);
    const std::int64_t groups = (frames + gop - 1) / gop;
    // No more pieces than groups, so none comes out empty; an empty span has no groups and gives
    // no pieces.
    const std::int64_t pieces = std::min<std::int64_t>(std::max(1, count), groups);
    std::vector<RenderPiece> result;
    for (std::int64_t i = 0; i < pieces; ++i) {
        // Multiplying before dividing spreads the remainder, and each end equals the next begin.
        // 1000 frames in groups of 120 make 9 groups; 4 pieces begin at 0, 240, 480 and 720, and
        // the last end, 1080, is cut to 1000.
        const std::int64_t begin = std::min(frames, groups * i / pieces * gop);
        const std::int64_t end = std::min(frames, groups * (i + 1) / pieces * gop);
        RenderPiece piece;
        piece.index = static_cast<int>(i);
        piece.firstFrame = plan.getFirstFrame() + begin;
        piece.frameCount = end - begin;
        piece.fromMs = plan.frameTimeMs(piece.firstFrame);
        piece.toMs = plan.frameTimeMs(piece.firstFrame + piece.frameCount);
        result.push_back(piece);
    }
    return result;
}

int automaticPieceCount(const RenderPlan& plan, int jobs)
{
    // 3600 frames at 60 fps allow 12 pieces, so 8 jobs get 12 rather than 24. Under five seconds
    // this is 0, raised to 1 below.
    const std::int64_t longest =
        plan.getFrameCount() / (static_cast<std::int64_t>(kMinimumPieceSeconds) * plan.getFps());
    return static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(3LL * std::max(1, jobs), longest)));
}

int automaticJobCount(int cores)
{
    return std::max(1, cores / 3);
}

}  // namespace democore
