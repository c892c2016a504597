// Poem: reading the text of one poem; its styles live in its view.

#include "poemdisk/Poem.h"

#include "base/FileUtils.h"
#include "base/Log.h"

namespace poemdisk {

namespace {

// A poem's file lies in the poem folder or below it: a ".." part could reach
// any file of the system (a device that never ends, a pipe that never answers).
bool staysInFolder(const std::string& fileName)
{
    size_t start = 0;
    while (start <= fileName.size()) {
        size_t end = fileName.find_first_of("/\\", start);
        if (end == std::string::npos) {
            end = fileName.size();
        }
        if (fileName.compare(start, end - start, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

void Poem::loadText(const std::string& directory)
{
    const std::string path = directory + m_fileName;
    democore::logLine("reading text " + path);
    m_lines.clear();
    if (!staysInFolder(m_fileName)) {
        democore::logLine("poem file name " + m_fileName + " leaves the poem folder, not read");
        return;
    }
    std::vector<std::string> lines;
    if (democore::readLines(democore::resolvePathIgnoringCase(path), lines, false)) {
        m_lines.swap(lines);
    }
}

std::unique_ptr<Poem> Poem::fromRecord(const PoemRecord& record)
{
    auto poem = std::make_unique<Poem>();
    for (const WordSetting& setting : record.words) {
        if (setting.property == WordSetting::Z)
            poem->setWordZ(setting.word, setting.value);
        else if (setting.property == WordSetting::Alpha)
            poem->setWordAlpha(setting.word, setting.value);
        else
            poem->setWordColor(setting.word, setting.colour);
    }
    poem->setTitle(record.title);
    poem->setFileName(record.fileName);
    if (record.complete)
        poem->loadText();
    return poem;
}

}  // namespace poemdisk
