// Fuzz target: the picture decoder, from memory, as textures and font pages
// are read. Both widenings run on every input; what decodes must be a
// picture of positive size whose pixel buffer holds exactly four bytes per
// pixel, and the two widenings must agree on the size.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "render/Image.h"

namespace {

void checkDecoded(const std::optional<democore::Image>& image)
{
    if (!image) {
        return;
    }
    const bool sound = image->width > 0 && image->height > 0 &&
                       image->pixels.size() == static_cast<size_t>(image->width) * image->height * 4;
    if (!sound) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vellafuzz::resetLog();
    const std::string bytes = vellafuzz::asText(data, size);
    const std::optional<democore::Image> rgba = democore::decodeImageRGBA(bytes, "fuzz");
    checkDecoded(rgba);
    const std::optional<democore::Image> rgb = democore::decodeImageRGB(bytes, "fuzz");
    checkDecoded(rgb);
    if (rgba.has_value() != rgb.has_value() || (rgba && (rgba->width != rgb->width || rgba->height != rgb->height))) {
        std::abort();
    }
    return 0;
}
