// The render plan's text: what --render-plan writes reads back the same, and
// a plan whose pieces do not tile its span, or that misses a line, is refused
// with a reason.

#include "core/FarmPlan.h"

#include <gtest/gtest.h>

using namespace democore;

namespace {

// The span of 10 to 9990 ms at 60 frames a second takes in frames 1 to 599, which are cut into
// pieces of 150, 150, 150 and 149. Quality is not set here, yet the refusal test finds "quality
// upload" in the text, so that is the default. The space in the output path checks that the value
// is not cut at a blank.
FarmPlan samplePlan()
{
    FarmPlan plan;
    plan.output = "/videos/my demo.mp4";
    plan.music = "/data/audio/vella.ogg";
    plan.fps = 60;
    plan.fromMs = 10;
    plan.toMs = 9990;
    plan.arguments = {"--neon", "--mode", "1920x1080", "--piece"};
    plan.pieces = cutIntoPieces(plan.span(), 4, 30);
    return plan;
}

}  // namespace

TEST(FarmPlan, ReadsBackWhatItWrites)
{
    const FarmPlan plan = samplePlan();
    const std::string text = formatFarmPlan(plan);
    // Frame 1 falls at 16.67 ms and frame 151 at 2516.67 ms; the text carries both cut to whole
    // milliseconds.
    EXPECT_NE(text.find("piece 0 16 2516 piece_000.mp4\n"), std::string::npos) << text;
    FarmPlan read;
    std::string error;
    ASSERT_TRUE(parseFarmPlan(text, read, error)) << error;
    EXPECT_EQ(read.output, plan.output);
    EXPECT_EQ(read.music, plan.music);
    EXPECT_EQ(read.fps, 60);
    EXPECT_EQ(read.arguments, plan.arguments);
    ASSERT_EQ(read.pieces.size(), plan.pieces.size());
    // Compared in frames, so the 16 in the text has to come back as frame 1.
    for (std::size_t i = 0; i < plan.pieces.size(); ++i) {
        EXPECT_EQ(read.pieces[i].firstFrame, plan.pieces[i].firstFrame);
        EXPECT_EQ(read.pieces[i].frameCount, plan.pieces[i].frameCount);
    }
    // A silent render, and Windows line ends.
    FarmPlan silent = plan;
    silent.music.clear();
    std::string crlf;
    for (char c : formatFarmPlan(silent))
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // `read` still holds the first plan, so the empty music below also shows that the old path
    // does not survive.
    ASSERT_TRUE(parseFarmPlan(crlf, read, error)) << error;
    EXPECT_TRUE(read.music.empty());
    EXPECT_EQ(read.output, plan.output);
}

TEST(FarmPlan, RefusesPlansThatDoNotTileTheSpan)
{
    const std::string good = formatFarmPlan(samplePlan());
    // Edits the first match only. A missing match is reported and leaves the text whole, since
    // replace() would throw on npos.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // Each entry is the good plan with one change. Piece 0 ends at 2516, so starting piece 1 at
    // 2600 leaves 84 ms uncovered; without piece 3 the plan stops at 7516.
    const std::string cases[] = {
        replaced("output /videos/my demo.mp4\n", ""),
        replaced("fps 60\n", ""),
        replaced("span 10 9990\n", ""),
        replaced("fps 60", "fps 0"),
        replaced("span 10 9990", "span 9990 10"),
        replaced("quality upload", "quality best"),
        // A gap, a piece twice, the span's end missing, a foreign file name.
        replaced("piece 1 2516", "piece 1 2600"),
        replaced("piece 2 5016 7516 piece_002.mp4", "piece 2 2516 5016 piece_002.mp4"),
        replaced("piece 3 7516 10000 piece_003.mp4\n", ""),
        replaced("piece_001.mp4", "../elsewhere.mp4"),
        replaced("piece 0 16 2516", "piece 0 16 x"),
        good + "pieces 4\n",
    };
    for (const std::string& text : cases) {
        FarmPlan plan;
        std::string error;
        EXPECT_FALSE(parseFarmPlan(text, plan, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}
