#pragma once
// The options and keys of the program as one table. `--help` prints it for a
// terminal and the build writes it as the manual page vella.6, so the two
// never disagree.

#include <string>
#include <vector>

namespace democore {

struct HelpEntry {
    // An option's name or a key ("--mode", "F1"); an option's value, if any.
    std::string term;
    std::string argument;
    std::string text;
};

struct HelpSection {
    std::string title;
    std::vector<HelpEntry> entries;
};

// Options first, then the keys of developer mode and of the poetry disk.
const std::vector<HelpSection>& helpSections();

// The --help text: usage, the sections, word-wrapped to 79 columns.
std::string terminalHelp();

// The manual page (section 6, troff with the man macros) for the version.
std::string manualPage(const std::string& version);

}  // namespace democore
