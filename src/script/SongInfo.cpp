// SongInfo: file name, title and composer of a jukebox song.

#include "script/SongInfo.h"

namespace poemdisk {

SongInfo::SongInfo(const std::string& fileName, const std::string& title, const std::string& composer)
    : m_fileName(fileName), m_title(title), m_composer(composer)
{}

}  // namespace poemdisk
