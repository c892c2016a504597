// Poem: the data of one poem (title, file, word styles, text lines).

#include "poemdisk/Poem.h"

#include "core/Log.h"
#include "script/FileUtils.h"

namespace poemdisk {

void Poem::setWordZ(const std::string& word, float z) { m_styles[word].z = z; }

void Poem::setWordAlpha(const std::string& word, float alpha) { m_styles[word].alpha = alpha; }

void Poem::setWordColor(const std::string& word, const Color3& color) { m_styles[word].color = color; }

const WordStyle& Poem::getWordStyle(const std::string& word) const {
    static const WordStyle kDefault;
    auto found = m_styles.find(word);
    return found == m_styles.end() ? kDefault : found->second;
}

void Poem::loadText(const std::string& directory) {
    const std::string path = directory + m_fileName;
    democore::logLine("reading text " + path);
    m_lines.clear();
    std::vector<std::string> lines;
    if (democore::readLines(democore::resolvePathIgnoringCase(path), lines, false)) {
        m_lines.swap(lines);
    }
}

}  // namespace poemdisk
