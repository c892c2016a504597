// Poem: reading the text of one poem; its styles live in its view.

#include "poemdisk/Poem.h"

#include "core/Log.h"
#include "script/FileUtils.h"

namespace poemdisk {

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
