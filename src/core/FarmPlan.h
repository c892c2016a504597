#pragma once
// A render split into pieces for several processes or machines, as a text
// file a shell script or a job runner can read: the joined video, its music,
// the span, the options every piece is rendered with, and one line per piece
// ("piece INDEX FROM_MS TO_MS FILE"). Piece files are named in the plan's
// folder, so a copy of the folder elsewhere works the same.
//
// A piece is rendered by `vella ARGUMENTS --render FILE --from FROM --to TO`
// in the plan's folder; `vella --join PLAN` joins them into the video.

#include <cstdint>
#include <string>
#include <vector>

#include "core/EncoderCommand.h"
#include "core/RenderPieces.h"

namespace democore {

struct FarmPlan {
    // The joined video, an absolute path; its music (absolute), empty for none.
    std::string output;
    std::string music;
    Quality quality = Quality::upload;
    int fps = 60;
    int fromMs = 0;
    int toMs = 0;
    // What every piece's vella is given before --render, --from and --to.
    std::vector<std::string> arguments;
    std::vector<RenderPiece> pieces;

    RenderPlan span() const { return RenderPlan(fps, fromMs, toMs); }
    // "piece_007.mp4": the name of a piece in the plan's folder, in the
    // preset's container.
    std::string pieceFile(int index) const;
};

std::string formatFarmPlan(const FarmPlan& plan);

// False with a one-line reason when the text is no plan: a missing or bad
// line, pieces that do not tile the span in order.
bool parseFarmPlan(const std::string& text, FarmPlan& plan, std::string& error);

}  // namespace democore
