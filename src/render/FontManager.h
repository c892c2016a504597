#pragma once
// Process-wide registry of bitmap fonts by name ("debugfont", "guifont",
// "tailue", ...). A failed lookup logs one line and gives null.

#include <map>
#include <memory>
#include <string>

namespace democore {

class Font;

class FontManager {
public:
    FontManager();
    ~FontManager();

    // Loads the descriptor file and stores the font under the name (replacing
    // an entry of that name). An unreadable file logs a line, stores nothing
    // and returns false.
    bool addFont(const std::string& name, const std::string& descriptorPath, const std::string& textureName);
    // The same from descriptor text already in memory.
    void addFontFromText(const std::string& name, const std::string& descriptorText, const std::string& textureName);

    // The font, or null with "Cannot find font <name>!" in the log.
    Font* getFont(const std::string& name);
    void clear();

    // The integer after the first '=' of a token such as "x=12" (the whole
    // token when it has no '='); -1 with a log line when it does not parse.
    static int parseNumberToken(const std::string& token);

private:
    std::map<std::string, std::unique_ptr<Font>> m_fonts;
};

FontManager& getFontManager();

}  // namespace democore
