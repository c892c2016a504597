// Fuzz target: the bitmap font descriptor reader, fed lines the way the font
// manager reads a descriptor file (and the whole-text form as well), followed
// by the measuring that every caller of drawText does first.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "render/Font.h"

namespace {

// Every byte value, then a few two-byte UTF-8 characters, so each glyph and
// each kerning pair the descriptor defines can be reached.
std::string sampleText()
{
    std::string text;
    for (int c = 1; c < 256; ++c) {
        text += static_cast<char>(c);
    }
    text += "\xc3\xa4\xc3\xb6\xc2\xa0"
            "AV";
    return text;
}

void measure(const democore::Font& font, const std::string& text)
{
    democore::Font copy = font;
    for (float scale : {1.0f, 2.0f}) {
        copy.setScale(scale);
        copy.getTextWidth(text);
        copy.getHeight();
        float x = 300.0f;
        float y = 200.0f;
        copy.applyAlignment(x, y, text, 2 | 4 | 8 | 16 | 32 | 64);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > vellafuzz::kMaxTextInput) {
        return -1;
    }
    vellafuzz::resetLog();
    static const std::string text = sampleText();
    const std::string input = vellafuzz::asText(data, size);

    democore::Font fromLines("fuzzfont", "fuzz.png");
    fromLines.parseDescriptor(vellafuzz::splitLines(input));
    measure(fromLines, text);

    democore::Font fromText("fuzzfont", "fuzz.png");
    fromText.parseDescriptor(input);
    measure(fromText, text);
    return 0;
}
