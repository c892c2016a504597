// The options and keys table: it matches what the parser accepts, and both
// renderings (terminal and manual page) show all of it.

#include "core/HelpText.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/CommandLine.h"

using namespace democore;

TEST(HelpText, EveryListedOptionIsOneTheParserKnows)
{
    const HelpSection& options = helpSections().front();
    ASSERT_EQ(options.title, "Options");
    for (const HelpEntry& entry : options.entries) {
        std::vector<std::string> args = {entry.term};
        if (!entry.argument.empty())
            args.push_back("1");
        const CommandLineResult r = parseCommandLine(args);
        EXPECT_EQ(r.error.find("unknown option"), std::string::npos) << entry.term;
    }
    // And the other way round, for a few the parser certainly has.
    for (const char* known : {"--version", "--poetry", "--no-pbo", "--frames"}) {
        bool listed = false;
        for (const HelpEntry& entry : options.entries)
            listed = listed || entry.term == known;
        EXPECT_TRUE(listed) << known;
    }
}

TEST(HelpText, TerminalTextFitsEightyColumnsAndHoldsEveryEntry)
{
    const std::string text = terminalHelp();
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        EXPECT_LE(line.size(), 79u) << line;
    for (const HelpSection& section : helpSections())
        for (const HelpEntry& entry : section.entries)
            EXPECT_NE(text.find(entry.term), std::string::npos) << entry.term;
    EXPECT_NE(text.find("  --mode WxH[@HZ]      display mode"), std::string::npos);
}

TEST(HelpText, ManualPageIsTroffWithEscapedOptions)
{
    const std::string page = manualPage("1.2.3");
    EXPECT_EQ(page.rfind(".TH VELLA 6 \"\" \"vella 1.2.3\" \"Games\"\n", 0), 0u);
    EXPECT_NE(page.find(".SH OPTIONS\n"), std::string::npos);
    EXPECT_NE(page.find(".SH KEYS IN DEVELOPER MODE\n"), std::string::npos);
    EXPECT_NE(page.find(".TP\n\\fB\\-\\-mode\\fR \\fIWxH[@HZ]\\fR\n"), std::string::npos);
    std::istringstream lines(page);
    std::string line;
    while (std::getline(lines, line)) {
        // A text line starting with a dot or quote would be read as a request.
        if (!line.empty() && (line[0] == '.' || line[0] == '\'')) {
            EXPECT_TRUE(line.size() > 1 && line[1] >= 'A' && line[1] <= 'Z') << line;
        }
    }
}
