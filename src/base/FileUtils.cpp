// File helpers: reading and writing text files, listing directories.

#include "base/FileUtils.h"

#include "base/Log.h"
#include "base/OutputFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace democore {

// Works on bytes with no locale: bytes above 0x7F pass unchanged, so UTF-8 text stays intact, and
// names that differ in the case of a non-ASCII letter still count as different.
std::string toLowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Appends to the list without clearing it, so several files can be gathered in one list; on
// failure the list is untouched.
bool readLines(const std::string& path, std::vector<std::string>& lines, bool lowercase)
{
    std::string bytes;
    if (!readFileBytesWithin(path, MaxTextFileBytes, bytes)) {
        logLine("Could not open file " + path + "for reading");
        return false;
    }
    for (std::string& line : splitLines(bytes)) {
        lines.push_back(lowercase ? toLowerAscii(std::move(line)) : std::move(line));
    }
    return true;
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    // A byte-order mark that Windows editors put before UTF-8 text would
    // otherwise glue itself to the first word.
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // Each turn takes one line and moves start past its line feed. "a\r\n\nb" gives "a", "" and
    // "b". For a last line without a feed, end becomes text.size(), so start lands beyond it and
    // the loop stops.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        // The end > start test keeps an empty line from looking at the byte before its own start.
        const size_t length = end > start && text[end - 1] == '\r' ? end - start - 1 : end - start;
        lines.push_back(text.substr(start, length));
        start = end + 1;
    }
    return lines;
}

bool readFileBytes(const std::string& path, std::string& bytes)
{
    std::ifstream file(resolvePathIgnoringCase(path), std::ios::binary);
    if (!file)
        return false;
    std::ostringstream content;
    // An empty file sets the failure bit of content here, not of file; it goes unchecked, so the
    // result is an empty string and true.
    content << file.rdbuf();
    bytes = content.str();
    return true;
}

bool readFileBytesWithin(const std::string& path, size_t maxBytes, std::string& bytes)
{
    std::ifstream file(resolvePathIgnoringCase(path), std::ios::binary);
    if (!file)
        return false;
    std::string content;
    char block[64 * 1024];
    // The last, shorter block makes read() fail although bytes arrived; gcount() lets it through,
    // and the next turn, with nothing read, ends the loop.
    while (file.read(block, sizeof block) || file.gcount() > 0) {
        const size_t got = static_cast<size_t>(file.gcount());
        // content never exceeds maxBytes, so the subtraction cannot wrap, as comparing a sum might
        // for a huge budget. With maxBytes 10 and 8 bytes held, 2 more pass and 3 are refused.
        if (got > maxBytes - content.size())
            return false;
        content.append(block, got);
    }
    // The caller's string changes only here, after the whole file has fitted.
    bytes = std::move(content);
    return true;
}

bool writeFileBytes(const std::string& path, const std::string& bytes, std::string* reason)
{
    const std::string temporary = path + ".tmp";
    OutputFile file;
    // The flush must come before the rename: otherwise the new name could reach the disk ahead of
    // the contents, and a power loss would leave a damaged target.
    bool written = file.create(temporary) && file.write(bytes.data(), bytes.size()) && file.flush();
    std::string failure = file.failure();
    file.close();
    if (written) {
        // std::filesystem replaces an existing target on Windows too, where
        // the C library's rename refuses to.
        std::error_code error;
        fs::rename(temporary, path, error);
        written = !error;
        failure = error.message();
    }
    if (!written) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        if (reason != nullptr)
            *reason = failure;
    }
    return written;
}

bool writeLines(const std::string& path, const std::vector<std::string>& lines, std::string* reason)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return writeFileBytes(path, text, reason);
}

void splitWords(const std::string& text, std::vector<std::string>& words)
{
    // Runs of blanks count as one separator, and text that is empty or all blanks adds nothing.
    // Words go behind those already in the list.
    static const char* const blanks = " \t\r\n\v\f";
    std::string::size_type start = text.find_first_not_of(blanks);
    while (start != std::string::npos) {
        std::string::size_type end = text.find_first_of(blanks, start);
        words.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? end : text.find_first_not_of(blanks, end);
    }
}

bool matchesPattern(const std::string& text, const std::string& pattern)
{
    // Iterative wildcard match with one backtrack point for the latest '*'.
    const std::string name = toLowerAscii(text);
    const std::string wanted = toLowerAscii(pattern);
    std::size_t n = 0, p = 0, starAt = std::string::npos, resumeAt = 0;
    while (n < name.size()) {
        if (p < wanted.size() && (wanted[p] == '?' || wanted[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < wanted.size() && wanted[p] == '*') {
            // A star first stands for nothing. On a later mismatch the branch below lets it
            // swallow one more character and retries from there. For "aab" against "*ab", the
            // first 'a' matches, the second fails against 'b', so n restarts at 1 and "ab" fits.
            // Earlier stars need no retry, since the latest can absorb whatever they could.
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::string::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    // Stars left over when the text ends match nothing; any other leftover character means no
    // match.
    while (p < wanted.size() && wanted[p] == '*')
        ++p;
    return p == wanted.size();
}

void listDirectory(const std::string& directory, std::vector<std::string>& names, bool appendStar)
{
    names.clear();
    std::string folder = directory;
    std::string pattern = "*";
    if (!appendStar) {
        const std::string::size_type slash = directory.find_last_of('/');
        folder = slash == std::string::npos ? "." : directory.substr(0, slash + 1);
        pattern = slash == std::string::npos ? directory : directory.substr(slash + 1);
    }
    std::error_code error;
    fs::directory_iterator entries(resolvePathIgnoringCase(folder.empty() ? "." : folder), error);
    // A folder that cannot be opened gives an empty list, the same as one without matches.
    if (error)
        return;
    for (const fs::directory_entry& entry : entries) {
        if (entry.is_directory(error))
            continue;
        const std::string name = entry.path().filename().string();
        if (matchesPattern(name, pattern))
            names.push_back(toLowerAscii(name));
    }
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
}

void eraseAll(std::string& text, char character)
{
    text.erase(std::remove(text.begin(), text.end(), character), text.end());
}

std::string resolvePathIgnoringCase(const std::string& path)
{
    std::error_code error;
    // An exact match wins at once, so folders are searched only when the spelling differs.
    if (path.empty() || fs::exists(path, error))
        return path;

    fs::path resolved = path[0] == '/' ? fs::path("/") : fs::path();
    for (const fs::path& part : fs::path(path).relative_path()) {
        const std::string wanted = part.string();
        // These parts have no entry to look up. An empty one comes from a trailing slash, which
        // appending it preserves.
        if (wanted.empty() || wanted == "." || wanted == "..") {
            resolved /= part;
            continue;
        }
        fs::path candidate = resolved / part;
        if (!fs::exists(candidate, error)) {
            fs::directory_iterator entries(resolved.empty() ? fs::path(".") : resolved, error);
            if (error)
                return path;
            bool found = false;
            for (const fs::directory_entry& entry : entries) {
                // When several entries differ only in case, the first one the system lists is
                // taken.
                if (toLowerAscii(entry.path().filename().string()) == toLowerAscii(wanted)) {
                    candidate = resolved / entry.path().filename();
                    found = true;
                    break;
                }
            }
            if (!found)
                return path;
        }
        // The next part is looked up in the folder as really spelled: "data/a.txt" can become
        // "Data/a.txt" and then "Data/A.TXT".
        resolved = candidate;
    }
    return resolved.string();
}

std::string xdgAppDirectory(const char* variable, const char* homeFallback)
{
    const char* base = std::getenv(variable);
    // A relative value counts as unset, so the result never depends on the current directory.
    if (base != nullptr && base[0] == '/')
        return std::string(base) + "/vella";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/')
        return "";
    return std::string(home) + "/" + homeFallback + "/vella";
}

}  // namespace democore
