#pragma once
// Small file helpers shared by the loaders: whole-file line reading and
// writing, word splitting, sorted directory listings and case-insensitive
// path lookup (names come lowercased from listings and scripts).

#include <cstddef>
#include <string>
#include <vector>

namespace democore {

// Every line of a text file, line ends (LF or CRLF) removed, empty lines kept;
// A-Z lowercased when asked. Logs "Could not open file <path>for reading" and
// returns false when the file cannot be opened or holds more than
// MaxTextFileBytes.
bool readLines(const std::string& path, std::vector<std::string>& lines, bool lowercase);

// The whole file as bytes; false when it cannot be opened.
bool readFileBytes(const std::string& path, std::string& bytes);

// The same for a loader's budget: false, with nothing kept, when the file
// holds more than maxBytes. Reading stops there, so a huge or endless file
// costs no more than the budget.
bool readFileBytesWithin(const std::string& path, size_t maxBytes, std::string& bytes);

// The budget of the text formats read through readLines and the script: far
// beyond any real script, font descriptor, spline or poem.
constexpr size_t MaxTextFileBytes = 16 * 1024 * 1024;

// Writes the bytes to a temporary file beside the target (the target's name
// and ".tmp"), puts them on the disk and renames the temporary over the
// target, so a full disk, a failed write or a crash at any moment leaves
// either the old file whole or the new one, never a part. False when a step
// fails, with the system's reason in `reason` when given; the temporary is
// removed then.
bool writeFileBytes(const std::string& path, const std::string& bytes, std::string* reason = nullptr);

// The same for text: each line followed by a line feed.
bool writeLines(const std::string& path, const std::vector<std::string>& lines, std::string* reason = nullptr);

// The lines of a text, split at line feeds with a carriage return before one
// removed (LF or CRLF), empty lines kept; a final line feed ends the last line
// rather than starting an empty one. A UTF-8 byte-order mark at the start is
// dropped.
std::vector<std::string> splitLines(const std::string& text);

// Appends the blank-separated words of a text (blank, tab, CR, LF, VT, FF).
void splitWords(const std::string& text, std::vector<std::string>& words);

// Empties the list, then appends the lowercased name of every entry that is
// not a directory. With appendStar the text is a directory ("data/graphics/")
// and every file matches; otherwise its last part is a pattern with * and ?
// ("data/shaders/*.vs"), matched without regard to case. Sorted by name.
void listDirectory(const std::string& directory, std::vector<std::string>& names, bool appendStar);

// Removes every occurrence of a character.
void eraseAll(std::string& text, char character);

// A-Z to a-z.
std::string toLowerAscii(std::string text);

// The path of an existing file whose name matches the given one without regard
// to case, folder by folder; the path unchanged when it exists as given or
// when nothing matches.
std::string resolvePathIgnoringCase(const std::string& path);

// vella's folder in an XDG base directory: $<variable>/vella when the
// variable holds an absolute path, else $HOME/<homeFallback>/vella
// (".local/state", ".local/share"); empty when neither is set.
std::string xdgAppDirectory(const char* variable, const char* homeFallback);

// True when the text matches a pattern of *, ? and literal characters,
// compared without regard to case.
bool matchesPattern(const std::string& text, const std::string& pattern);

}  // namespace democore
