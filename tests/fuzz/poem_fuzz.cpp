// Fuzz target: poems as the poetry disk reads them. The text before the first
// NUL byte is a poetry-disk script read by the script loader (poem and song
// blocks, word styles); the text after it, or the same text when there is no
// NUL, becomes every poem's text, which is then laid out with the production's
// font and scrolled and zoomed the way the reading view does
// (for the first two poems; the rest would repeat the same work).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "base/FileUtils.h"
#include "poemdisk/PoemView.h"
#include "render/Font.h"
#include "script/ScriptLoader.h"

namespace {

constexpr size_t kPoemsRead = 2;

const democore::Font& productionFont()
{
    static democore::Font font = [] {
        democore::Font loaded("debugfont", "testi_0.png");
        std::vector<std::string> lines;
        democore::readLines(VELLA_SOURCE_DIR "/data/fonts/testi.fnt", lines, true);
        loaded.parseDescriptor(lines);
        return loaded;
    }();
    return font;
}

// The reading view lays its quads into one buffer that lives as long as the
// program; a fresh buffer per poem would spend the run growing it.
void readPoem(poemdisk::Poem& poem, const std::vector<std::string>& text, const democore::Font& font)
{
    static std::vector<poemdisk::GlyphQuad> quads;
    poem.setLines(text);
    poemdisk::PoemView& view = poem.getView();
    view.step(0, 1.0f);
    view.layoutText(font, quads);
    view.startZoomIn();
    const float lowest = -0.25f * static_cast<float>(text.size());
    for (float delta : {-6.0f, -0.5f, 6.0f, -1e9f, 1e9f}) {
        view.scrollBy(delta);
        if (!(view.getScrollTarget() <= 0.0f && view.getScrollTarget() >= lowest)) {
            std::abort();
        }
        for (int i = 0; i < 30; ++i) {
            view.step(i * 10, 0.5f);
        }
    }
    view.startZoomOut();
    for (int i = 0; i < 110; ++i) {
        view.step(i * 10, 1.0f);
    }
    view.layoutText(font, quads);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > vellafuzz::kMaxTextInput) {
        return -1;
    }
    vellafuzz::resetLog();
    const std::string input = vellafuzz::asText(data, size);
    const size_t nul = input.find('\0');
    const std::string script = input.substr(0, nul);
    const std::vector<std::string> text =
        vellafuzz::splitLines(nul == std::string::npos ? input : input.substr(nul + 1));

    vellafuzz::FuzzContext context(democore::ProductionType::PoetryDisk);
    democore::ScriptLoader loader;
    loader.parseText(script, context);
    // Every poem gets the same text and runs the same view code, so reading
    // them all repeats one layout per poem: the first two cover a poem
    // followed by another.
    const size_t readCount = std::min<size_t>(context.poems.size(), kPoemsRead);
    for (size_t i = 0; i < readCount; ++i) {
        readPoem(*context.poems[i], text, productionFont());
    }
    return 0;
}
