// PNG writing through libpng's simplified interface, which catches libpng's
// own errors and reports them as a result and a message.

#include "render/PngWriter.h"

#include <png.h>

#include <cstring>

namespace democore {

bool writePngRGB(const std::string& path, int width, int height, const unsigned char* pixels, std::string& error)
{
    if (width <= 0 || height <= 0 || pixels == nullptr) {
        error = "no pixels";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    const bool ok = png_image_write_to_file(&image, path.c_str(), 0, pixels, width * 3, nullptr) != 0;
    if (!ok) {
        error = image.message;
    }
    png_image_free(&image);
    return ok;
}

}  // namespace democore
