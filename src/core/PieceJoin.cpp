// Checks and joins the pieces of a render with ffmpeg, and muxes the music
// once onto the joined video.

#include "core/PieceJoin.h"

#include <filesystem>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "platform/ChildProcess.h"

namespace democore {

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// Runs ffmpeg to its end; false with a reason when it fails.
bool runEncoder(const Args& args, const std::string& what, std::string& error)
{
    // The joined text is only for the log. ChildProcess gets the list itself, so a path with
    // spaces stays one argument even though the log shows it unquoted.
    std::string command;
    for (const std::string& arg : args)
        command += (command.empty() ? "" : " ") + arg;
    logLine("join: " + command);
    ChildProcess encoder;
    if (!encoder.start(args, error))
        return false;
    const int status = encoder.wait();
    if (status != 0) {
        error = what + " failed (ffmpeg exit status " + std::to_string(status) + ")";
        return false;
    }
    return true;
}

// What a piece's stream copy must share with the others: codec, time base,
// size, aspect and the codec headers; and its number of packets (frames).
struct StreamSummary {
    // The '#' lines of the framemd5 output that describe the stream, joined into one string so
    // that two pieces compare with a single !=.
    std::string headers;
    std::int64_t frames = 0;
};

// Has ffmpeg copy the piece's video packets into a framemd5 listing, which has one line per packet
// and '#' lines for the stream's properties. Counting the plain lines therefore counts frames
// without decoding. The -map keeps audio packets out of the count.
bool summarise(const std::string& piece, const std::string& ffmpeg, const std::string& md5File, StreamSummary& summary,
               std::string& error)
{
    const Args args = {ffmpeg, "-hide_banner", "-nostdin", "-loglevel", "error", "-y",       "-i",   piece,
                       "-map", "0:v:0",        "-c",       "copy",      "-f",    "framemd5", md5File};
    if (!runEncoder(args, "reading " + piece, error))
        return false;
    std::string text;
    if (!readFileBytes(md5File, text)) {
        error = "cannot read " + md5File;
        return false;
    }
    for (const std::string& line : splitLines(text)) {
        if (line.empty())
            continue;
        if (line[0] != '#')
            ++summary.frames;
        else if (line.rfind("#software", 0) != 0 && line.rfind("#version", 0) != 0)
            summary.headers += line + "\n";
    }
    return true;
}

// A file name as the concat demuxer reads it: in single quotes, a quote
// written as '\''.
std::string quotedForList(const std::string& path)
{
    std::string quoted = "'";
    // The quote closes the string, adds an escaped quote and opens it again: it's.mp4 becomes
    // 'it'\''s.mp4'.
    for (char c : path)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Stops at the first bad piece. Open frame counts (-1) are filled in place, and joinPieces sums
// them afterwards.
bool checkPieces(std::vector<JoinPiece>& pieces, const std::string& ffmpeg, const std::string& folder,
                 std::string& error)
{
    std::string firstHeaders;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        JoinPiece& piece = pieces[i];
        std::error_code failed;
        if (!fs::is_regular_file(fs::u8path(piece.file), failed)) {
            error = "piece " + piece.file + " is missing";
            return false;
        }
        StreamSummary summary;
        if (!summarise(piece.file, ffmpeg, folder + "/check.framemd5", summary, error))
            return false;
        // Has to precede the comparison: a stopped piece then matches its own count, and only the
        // test for zero frames can still refuse it.
        if (piece.frames < 0)
            piece.frames = summary.frames;
        if (summary.frames != piece.frames || summary.frames == 0) {
            error = "piece " + piece.file + " holds " + std::to_string(summary.frames) + " frames, expected " +
                    std::to_string(piece.frames);
            return false;
        }
        if (i == 0)
            firstHeaders = summary.headers;
        else if (summary.headers != firstHeaders) {
            error = "piece " + piece.file + " was encoded with other settings than " + pieces[0].file +
                    " (its codec headers differ)";
            return false;
        }
    }
    fs::remove(fs::u8path(folder + "/check.framemd5"));
    return true;
}

}  // namespace

// The order matters to ffmpeg, where options apply to the next file named: -ss and -t before the
// second -i cut the music, while those after both inputs shape the output. Input 0 is the list,
// input 1 the music.
Args joinArguments(const FarmPlan& plan, const std::string& ffmpeg, const std::string& list, std::int64_t frames,
                   const std::string& output)
{
    const RenderPlan span = plan.span();
    const std::string duration = framesToSecondsText(frames, plan.fps);
    // With -safe 0 the list may name absolute paths, which the demuxer otherwise refuses.
    Args args = {ffmpeg,   "-hide_banner", "-nostdin", "-loglevel",     "error", "-y", "-f",
                 "concat", "-safe",        "0",        "-auto_convert", "0",     "-i", list};
    const bool audio = !plan.music.empty();
    if (audio)
        args.insert(args.end(), {"-ss", span.startSecondsText(), "-t", duration, "-i", plan.music});
    args.insert(args.end(), {"-map", "0:v:0"});
    // The question mark makes the stream optional, so a music file without audio does not fail the
    // join.
    if (audio)
        args.insert(args.end(), {"-map", "1:a:0?"});
    args.insert(args.end(), {"-c:v", "copy"});
    if (audio) {
        const Args codec = audioCodecArguments(plan.quality);
        args.insert(args.end(), codec.begin(), codec.end());
        // As in a one-process render: silence pads music that ends early.
        args.insert(args.end(), {"-af", "apad"});
    }
    // Needed with apad, whose silence has no end of its own.
    args.insert(args.end(), {"-t", duration});
    // A name ending in .part, as joinPieces passes, tells ffmpeg no format, so the container has
    // to be named here.
    const Args container = containerArguments(plan.quality);
    args.insert(args.end(), container.begin(), container.end());
    args.push_back(output);
    return args;
}

bool joinPieces(const FarmPlan& plan, const std::vector<JoinPiece>& given, const std::string& ffmpeg,
                const std::string& folder, std::int64_t& frames, std::string& error)
{
    // A copy, because the check writes counted frames into the pieces while the caller's list is
    // const.
    std::vector<JoinPiece> pieces = given;
    if (pieces.empty()) {
        error = "no piece to join";
        return false;
    }
    if (!checkPieces(pieces, ffmpeg, folder, error))
        return false;
    std::vector<std::string> list = {"ffconcat version 1.0"};
    frames = 0;
    // The list's order is the playing order. Pieces of 300, 300 and -1 with 120 counted give 720
    // frames, which also sets the music's length.
    for (const JoinPiece& piece : pieces) {
        list.push_back("file " + quotedForList(piece.file));
        frames += piece.frames;
    }
    const std::string listFile = folder + "/join.ffconcat";
    if (!writeLines(listFile, list)) {
        error = "cannot write " + listFile;
        return false;
    }
    const std::string partial = plan.output + ".part";
    if (!runEncoder(joinArguments(plan, ffmpeg, listFile, frames, partial), "joining the pieces", error)) {
        // The error code keeps a failed removal from throwing, so ffmpeg's failure stays the one
        // reported.
        std::error_code ignored;
        fs::remove(fs::u8path(partial), ignored);
        return false;
    }
    std::error_code failed;
    // An earlier output under this name stays untouched until here, as ffmpeg writes only to the
    // .part file.
    fs::rename(fs::u8path(partial), fs::u8path(plan.output), failed);
    if (failed) {
        error = "cannot rename " + partial + " to " + plan.output + ": " + failed.message();
        return false;
    }
    return true;
}

}  // namespace democore
