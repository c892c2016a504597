/*
 * Holds three independent strings for one song and checks none of them; a default-built object has
 * all three empty, and the getters return references into the object, which show later setter
 * calls and end with it.
 */
#pragma once
// One jukebox song as the script declares it.

#include <string>

namespace poemdisk {

class SongInfo {
public:
    SongInfo() = default;
    SongInfo(const std::string& fileName, const std::string& title, const std::string& composer);

    const std::string& getFileName() const { return m_fileName; }
    void setFileName(const std::string& fileName) { m_fileName = fileName; }
    const std::string& getTitle() const { return m_title; }
    void setTitle(const std::string& title) { m_title = title; }
    const std::string& getComposer() const { return m_composer; }
    void setComposer(const std::string& composer) { m_composer = composer; }

private:
    std::string m_fileName;
    std::string m_title;
    std::string m_composer;
};

}  // namespace poemdisk
