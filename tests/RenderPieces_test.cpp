// Pieces of a render: together exactly the span's frames, in order, each a
// run of whole groups of pictures from the span's start, each selected
// exactly by its own --from/--to; how many pieces and jobs are chosen.

#include "core/RenderPieces.h"

#include <gtest/gtest.h>

using namespace democore;

TEST(RenderPieces, PiecesTileTheSpanInWholeGroups)
{
    struct Case {
        int fps, from, to, count, gop;
        std::size_t pieces;
    };
    const Case cases[] = {
        {60, 0, 212000, 39, 30, 39},
        {60, 0, 4000, 4, 30, 4},
        // Off-grid ends: frames 1 (16.7 ms) to 599; groups counted from frame 1.
        {60, 10, 9990, 4, 30, 4},
        {30, 1000, 2000, 3, 15, 2},
        {24, 0, 3000, 5, 12, 5},
        {25, 333, 7777, 7, 13, 7},
        {240, 0, 1000, 16, 120, 2},
        // One short group, more pieces asked than there are groups.
        {60, 0, 100, 8, 30, 1},
        {60, 0, 2000, 1, 30, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fps) + " fps [" + std::to_string(c.from) + ", " + std::to_string(c.to) + ") in " +
                     std::to_string(c.count));
        const RenderPlan plan(c.fps, c.from, c.to);
        const std::vector<RenderPiece> pieces = cutIntoPieces(plan, c.count, c.gop);
        ASSERT_EQ(pieces.size(), c.pieces);
        std::int64_t next = plan.getFirstFrame();
        for (const RenderPiece& piece : pieces) {
            EXPECT_EQ(piece.index, &piece - pieces.data());
            EXPECT_EQ(piece.firstFrame, next);
            EXPECT_GT(piece.frameCount, 0);
            if (&piece != &pieces.back()) {
                EXPECT_EQ(piece.frameCount % c.gop, 0);
            }
            // The piece's own render selects exactly its frames.
            const RenderPlan own(c.fps, static_cast<int>(piece.fromMs), static_cast<int>(piece.toMs));
            EXPECT_EQ(own.getFirstFrame(), piece.firstFrame);
            EXPECT_EQ(own.getFrameCount(), piece.frameCount);
            next += piece.frameCount;
        }
        EXPECT_EQ(next, plan.getFirstFrame() + plan.getFrameCount());
        // Nearly equal: no piece more than a group longer than another.
        std::int64_t shortest = pieces.front().frameCount, longest = shortest;
        for (const RenderPiece& piece : pieces) {
            shortest = std::min(shortest, piece.frameCount);
            longest = std::max(longest, piece.frameCount);
        }
        EXPECT_LE(longest - shortest, 2 * c.gop);
    }
}

TEST(RenderPieces, EmptySpanHasNoPieces)
{
    EXPECT_TRUE(cutIntoPieces(RenderPlan(1, 1, 2), 4, 30).empty());
}

TEST(RenderPieces, AutomaticCounts)
{
    // The whole production at 60 fps: three pieces a job, up to one per 5 s.
    EXPECT_EQ(automaticPieceCount(RenderPlan(60, 0, 212000), 4), 12);
    EXPECT_EQ(automaticPieceCount(RenderPlan(60, 0, 212000), 20), 42);
    EXPECT_EQ(automaticPieceCount(RenderPlan(60, 0, 12000), 4), 2);
    EXPECT_EQ(automaticPieceCount(RenderPlan(60, 0, 1000), 4), 1);
    EXPECT_EQ(automaticJobCount(1), 1);
    EXPECT_EQ(automaticJobCount(2), 1);
    EXPECT_EQ(automaticJobCount(15), 5);
}
