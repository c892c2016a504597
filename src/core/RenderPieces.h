#pragma once
// A render cut into pieces that separate processes (or machines) encode on
// their own and that are joined without re-encoding: each piece is a run of
// whole groups of pictures counted from the span's first frame, so the
// pieces' key frames fall where a one-process render puts them, and each is
// selected by a --from/--to pair of whole milliseconds that picks exactly
// its frames.

#include <cstdint>
#include <vector>

#include "core/RenderPlan.h"

namespace democore {

struct RenderPiece {
    int index = 0;
    // Grid index of the piece's first frame, and its number of frames.
    std::int64_t firstFrame = 0;
    std::int64_t frameCount = 0;
    // The --from and --to (ms) that select exactly these frames: the frame
    // times rounded down, which lie less than a frame before them.
    std::int64_t fromMs = 0;
    std::int64_t toMs = 0;
};

// At most `count` pieces of nearly equal length in whole groups of
// `gopFrames` frames (the last group may be short); fewer when the span
// holds fewer groups, none for an empty span.
std::vector<RenderPiece> cutIntoPieces(const RenderPlan& plan, int count, int gopFrames);

// Pieces for `jobs` processes when none are asked for: three per job, so a
// slow stretch of the production does not hold the others back, but none
// shorter than kMinimumPieceSeconds (each costs a process's start and its
// way to the piece's first frame); at least one.
constexpr int kMinimumPieceSeconds = 5;
int automaticPieceCount(const RenderPlan& plan, int jobs);

// Processes for `--jobs auto` on a machine with `cores` cores: a render
// process keeps about three cores busy (drawing, read-back and the encoder's
// threads), so more would only queue for them.
int automaticJobCount(int cores);

}  // namespace democore
