#pragma once
// The end of a render made in pieces: every piece checked (its frame count,
// codec headers equal to the first piece's, without which a stream copy
// plays garbage), the pieces' video streams joined by ffmpeg's concat
// demuxer without re-encoding, and the music cut to exactly the joined
// frames and encoded once onto the whole (AAC in each piece would add its
// priming at every join). The video is written under a temporary name and
// renamed when complete.

#include <cstdint>
#include <string>
#include <vector>

#include "core/FarmPlan.h"

namespace democore {

struct JoinPiece {
    std::string file;
    // The frames it must hold; -1 for whatever it holds (a stopped piece).
    std::int64_t frames = 0;
};

// Writes plan.output from the pieces, which hold the frames of the plan's
// span from its first frame on (all of them, or the first ones of a stopped
// render). `folder` takes the join's working files. `frames` is set to the
// frames joined. False with a one-line reason; then no output is left.
bool joinPieces(const FarmPlan& plan, const std::vector<JoinPiece>& pieces, const std::string& ffmpeg,
                const std::string& folder, std::int64_t& frames, std::string& error);

// The ffmpeg arguments of the join (argv[0] the program): the list file of
// the concat demuxer, the music cut to `frames` frames from the span's start.
std::vector<std::string> joinArguments(const FarmPlan& plan, const std::string& ffmpeg, const std::string& list,
                                       std::int64_t frames, const std::string& output);

}  // namespace democore
