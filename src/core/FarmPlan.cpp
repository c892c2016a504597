// The render plan's text form: written by --render-plan and --jobs, read by
// --join and the job runner scripts.

#include "core/FarmPlan.h"

#include <cstdio>
#include <sstream>

namespace democore {

namespace {

// The rest of the line after "key ", blanks and all (a path).
bool restOf(const std::string& line, const std::string& key, std::string& value)
{
    // The blank is part of the comparison, so "output" does not match a line "outputs x" or a bare
    // "output". On a mismatch value keeps what it held, so the caller may try several keys on one
    // line.
    if (line.compare(0, key.size() + 1, key + " ") != 0)
        return false;
    value = line.substr(key.size() + 1);
    return true;
}

// The caller has checked that the line starts with "piece ", the six characters skipped here. The
// plan's frame rate and quality must already be read: the first gives the frame numbers, the
// second the file name ending that is compared below.
bool parsePieceLine(const std::string& line, const FarmPlan& plan, RenderPiece& piece, std::string& error)
{
    std::istringstream fields(line.substr(6));
    std::string file;
    long long from = -1, to = -1;
    // The range is half open, so to must lie past from; equal times would be a piece without
    // length.
    if (!(fields >> piece.index >> from >> to >> file) || from < 0 || to <= from) {
        error = "bad line '" + line + "'";
        return false;
    }
    // The name follows from the index, so a plan cannot send the join to some other file: in an
    // mp4 plan, piece 7 must say "piece_007.mp4".
    if (file != plan.pieceFile(piece.index)) {
        error = "piece " + std::to_string(piece.index) + " is named '" + file + "', expected '" +
                plan.pieceFile(piece.index) + "'";
        return false;
    }
    // The file holds only milliseconds. Frame numbers are worked out again at the plan's rate, so
    // they cannot disagree with the times.
    const RenderPlan own(plan.fps, static_cast<int>(from), static_cast<int>(to));
    piece.fromMs = from;
    piece.toMs = to;
    piece.firstFrame = own.getFirstFrame();
    piece.frameCount = own.getFrameCount();
    return true;
}

// The pieces are 0, 1, 2, ... and follow each other without a gap from the
// span's first frame to its last.
bool piecesTileSpan(const FarmPlan& plan, std::string& error)
{
    // Tiling is checked in frames, not milliseconds, since a frame lost or doubled at a seam is
    // what would spoil the joined video. With two pieces of 100 frames from frame 0, next goes 0,
    // 100, 200, and 200 must be the span's end.
    const RenderPlan span = plan.span();
    std::int64_t next = span.getFirstFrame();
    for (std::size_t i = 0; i < plan.pieces.size(); ++i) {
        const RenderPiece& piece = plan.pieces[i];
        // A piece without frames would leave next unchanged and slip through the order check, so
        // it is refused by its count.
        if (piece.index != static_cast<int>(i) || piece.firstFrame != next || piece.frameCount <= 0) {
            error = "piece " + std::to_string(piece.index) + " does not follow the one before it";
            return false;
        }
        next += piece.frameCount;
    }
    // The loop finds gaps and overlaps between pieces; this finds a last piece that ends too early
    // or too late. The test for no pieces is separate because a span without frames would
    // otherwise pass.
    if (plan.pieces.empty() || next != span.getFirstFrame() + span.getFrameCount()) {
        error = "the pieces do not cover the span";
        return false;
    }
    return true;
}

}  // namespace

std::string FarmPlan::pieceFile(int index) const
{
    // Three digits is the least width, not a limit: 7 gives "piece_007." and 1000 gives
    // "piece_1000.". Any int fits in the 32 bytes.
    char name[32];
    std::snprintf(name, sizeof name, "piece_%03d.", index);
    return name + std::string(qualityPreset(quality).extension);
}

std::string formatFarmPlan(const FarmPlan& plan)
{
    // Each argument brings its own leading blank, so without arguments the line below is a bare
    // "arguments". The reader splits at blanks, so no argument may contain one.
    std::string command;
    for (const std::string& argument : plan.arguments)
        command += " " + argument;
    std::string text = "# vella render plan: " + std::to_string(plan.pieces.size()) + " pieces of " + plan.output +
                       "\n# Render each piece in this folder with\n#   vella" + command +
                       " --render FILE --from FROM_MS --to TO_MS\n"
                       "# (tools/render_parallel.sh and tools/render_slurm.sh do), then join them with\n"
                       "#   vella --join THIS_FILE\n";
    // The quality and fps lines have to stand before the pieces, because each piece line is
    // checked against them as it is read.
    text += "output " + plan.output + "\n";
    if (!plan.music.empty())
        text += "music " + plan.music + "\n";
    text += std::string("quality ") + qualityPreset(plan.quality).name + "\n";
    text += "fps " + std::to_string(plan.fps) + "\n";
    text += "span " + std::to_string(plan.fromMs) + " " + std::to_string(plan.toMs) + "\n";
    text += "arguments" + command + "\n";
    for (const RenderPiece& piece : plan.pieces)
        text += "piece " + std::to_string(piece.index) + " " + std::to_string(piece.fromMs) + " " +
                std::to_string(piece.toMs) + " " + plan.pieceFile(piece.index) + "\n";
    return text;
}

bool parseFarmPlan(const std::string& text, FarmPlan& plan, std::string& error)
{
    // Nothing of an earlier plan survives. After a false return the plan may be partly filled and
    // must not be used.
    plan = FarmPlan();
    std::istringstream lines(text);
    std::string line, value;
    bool fpsSeen = false, spanSeen = false;
    while (std::getline(lines, line)) {
        // A plan saved with CRLF line ends would otherwise carry the '\r' into its paths and file
        // names.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // The text goes straight into the plan's field; if the line is repeated, the last one
        // counts.
        if (restOf(line, "output", plan.output) || restOf(line, "music", plan.music))
            continue;
        if (restOf(line, "quality", value)) {
            if (!parseQuality(value, plan.quality)) {
                error = "bad quality '" + value + "'";
                return false;
            }
        } else if (restOf(line, "fps", value)) {
            std::istringstream field(value);
            if (!(field >> plan.fps) || plan.fps < 1 || plan.fps > 240) {
                error = "bad frame rate '" + value + "'";
                return false;
            }
            fpsSeen = true;
        } else if (restOf(line, "span", value)) {
            std::istringstream fields(value);
            if (!(fields >> plan.fromMs >> plan.toMs) || plan.fromMs < 0 || plan.toMs <= plan.fromMs) {
                error = "bad span '" + value + "'";
                return false;
            }
            spanSeen = true;
        } else if (line == "arguments" || restOf(line, "arguments", value)) {
            // A bare "arguments" leaves value with the text of an earlier line, so an empty string
            // is split instead.
            std::istringstream words(line == "arguments" ? std::string() : value);
            std::string word;
            while (words >> word)
                plan.arguments.push_back(word);
        } else if (line.compare(0, 6, "piece ") == 0) {
            if (!fpsSeen) {
                error = "a piece before the frame rate";
                return false;
            }
            RenderPiece piece;
            if (!parsePieceLine(line, plan, piece, error))
                return false;
            plan.pieces.push_back(piece);
        } else {
            error = "unknown line '" + line + "'";
            return false;
        }
    }
    // Rate and span have usable defaults in the struct, so flags, not values, tell whether their
    // lines were there. The span may come after the pieces, since tiling is checked only at the
    // end.
    if (plan.output.empty() || !fpsSeen || !spanSeen) {
        error = plan.output.empty() ? "no output line" : !fpsSeen ? "no fps line" : "no span line";
        return false;
    }
    return piecesTileSpan(plan, error);
}

}  // namespace democore
