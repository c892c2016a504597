// Registry of bitmap fonts by name, and the token reader the descriptor
// parser uses ("x=12" -> 12).

#include "render/FontManager.h"
#include "base/ProcessWide.h"

#include <sstream>
#include <vector>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "render/Font.h"

namespace democore {

// Builds a Font from a descriptor file or from text and keeps it by name in a map that owns it,
// while lookups hand out plain pointers. Replacing a name or clearing the map destroys the font,
// so such a pointer must not be kept past either. The destructor is defined here because
// destroying the map needs the full Font type, which the header only declares.
FontManager::FontManager() = default;
FontManager::~FontManager() = default;

bool FontManager::addFont(const std::string& name, const std::string& descriptorPath, const std::string& textureName)
{
    logLine("adding font = " + name + " description file = " + descriptorPath + " texture name = " + textureName);
    std::vector<std::string> lines;
    if (!readLines(resolvePathIgnoringCase(descriptorPath), lines, true)) {
        logLine("cannot open font description " + descriptorPath);
        return false;
    }
    auto font = std::make_unique<Font>(name, textureName);
    font->parseDescriptor(lines);
    // Reached only after a successful read, so a failed load leaves an earlier font of this name
    // in place.
    m_fonts[name] = std::move(font);
    return true;
}

void FontManager::addFontFromText(const std::string& name, const std::string& descriptorText,
                                  const std::string& textureName)
{
    auto font = std::make_unique<Font>(name, textureName);
    font->parseDescriptor(descriptorText);
    m_fonts[name] = std::move(font);
}

Font* FontManager::getFont(const std::string& name)
{
    auto found = m_fonts.find(name);
    if (found == m_fonts.end()) {
        logLine("Cannot find font " + name + "!");
        return nullptr;
    }
    return found->second.get();
}

void FontManager::clear()
{
    m_fonts.clear();
}

int FontManager::parseNumberToken(const std::string& token)
{
    const size_t equals = token.find('=');
    const std::string digits = equals == std::string::npos ? token : token.substr(equals + 1);
    std::istringstream stream(digits);
    int value = 0;
    // Reading stops at the first character that cannot continue the integer, so "x=12,5" gives 12,
    // while "x=" fails.
    if (!(stream >> value)) {
        logLine("FontManager::parseNumberToken() - cannot parse token " + token);
        return -1;
    }
    return value;
}

FontManager& getFontManager()
{
    return processWide<FontManager>();
}

}  // namespace democore
