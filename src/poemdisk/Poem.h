#pragma once
// One poem of the poetry disk as the script declares it: title, text file
// name, per-word styles, and the text read from data/poems/.

#include <map>
#include <string>
#include <vector>

#include "poemdisk/WordStyle.h"

namespace poemdisk {

class Poem {
public:
    const std::string& getTitle() const { return m_title; }
    void setTitle(const std::string& title) { m_title = title; }
    const std::string& getFileName() const { return m_fileName; }
    void setFileName(const std::string& fileName) { m_fileName = fileName; }

    // Style properties of a word (exact, case-sensitive text). Each setter
    // changes only its own property; the others keep what earlier lines set.
    void setWordZ(const std::string& word, float z);
    void setWordAlpha(const std::string& word, float alpha);
    void setWordColor(const std::string& word, const Color3& color);
    // The word's style, or the default style when the word has none.
    const WordStyle& getWordStyle(const std::string& word) const;
    const std::map<std::string, WordStyle>& getWordStyles() const { return m_styles; }

    // Logs "reading text <path>" and reads directory + file name, keeping case.
    // A missing file logs the reader's line and leaves the poem without text.
    void loadText(const std::string& directory = "data/poems/");
    const std::vector<std::string>& getLines() const { return m_lines; }
    void setLines(const std::vector<std::string>& lines) { m_lines = lines; }

private:
    std::string m_title;
    std::string m_fileName;
    std::map<std::string, WordStyle> m_styles;
    std::vector<std::string> m_lines;
};

}  // namespace poemdisk
