#pragma once
// One poem of the poetry disk as the script declares it: title, text file
// name, the text read from data/poems/, and the reading view that holds the
// per-word styles.

#include <memory>
#include <string>
#include <vector>

#include "poemdisk/PoemView.h"
#include "poemdisk/WordStyle.h"
#include "script/PoemRecord.h"

namespace poemdisk {

class Poem {
public:
    Poem() : m_view(this) {}
    // The view points back at its poem, so a poem is not copied.
    Poem(const Poem&) = delete;
    Poem& operator=(const Poem&) = delete;

    // The poem a script block describes, its text read when the block was
    // complete.
    static std::unique_ptr<Poem> fromRecord(const PoemRecord& record);

    const std::string& getTitle() const { return m_title; }
    void setTitle(const std::string& title) { m_title = title; }
    const std::string& getFileName() const { return m_fileName; }
    void setFileName(const std::string& fileName) { m_fileName = fileName; }

    // Style properties of a word (exact, case-sensitive text). Each setter
    // changes only its own property; the others keep what earlier lines set.
    void setWordZ(const std::string& word, float z) { m_view.setWordStyle(word, WORD_Z, z); }
    void setWordAlpha(const std::string& word, float alpha) { m_view.setWordStyle(word, WORD_ALPHA, alpha); }
    void setWordColor(const std::string& word, const Color3& color) { m_view.setWordStyle(word, WORD_COLOR, color); }
    // The word's style, or the default style when the word has none.
    const WordStyle& getWordStyle(const std::string& word) const { return m_view.getWordStyle(word); }
    const std::map<std::string, WordStyle>& getWordStyles() const { return m_view.getWordStyles(); }

    // Logs "reading text <path>" and reads directory + file name, keeping case.
    // A missing file logs the reader's line and leaves the poem without text.
    void loadText(const std::string& directory = "data/poems/");
    const std::vector<std::string>& getLines() const { return m_lines; }
    void setLines(const std::vector<std::string>& lines) { m_lines = lines; }

    PoemView& getView() { return m_view; }
    const PoemView& getView() const { return m_view; }

private:
    std::string m_title;
    std::string m_fileName;
    std::vector<std::string> m_lines;
    PoemView m_view;
};

}  // namespace poemdisk
