// Pictures in memory and their decoding through DevIL (IL only): every format
// is converted to 8-bit RGBA, rows in the order the decoder delivers them
// (top row first for JPEG and PNG; no origin conversion is requested).

#include "render/Image.h"

#include <IL/il.h>

#include <cstring>

#include "base/Log.h"
#include "base/FileUtils.h"

namespace democore {

namespace {

void initDevIL()
{
    static bool initialized = false;
    if (!initialized) {
        ilInit();
        initialized = true;
    }
}

// Decodes the bytes into a new image; three channels are widened to four with
// alpha 255. Nothing is returned when DevIL cannot decode the bytes.
std::optional<Image> decode(const std::string& bytes, bool keepAlpha)
{
    // DevIL takes the lump size as a 32-bit count.
    if (bytes.empty() || bytes.size() > 0x7FFFFFFFu) {
        return std::nullopt;
    }
    initDevIL();
    ILuint handle = 0;
    ilGenImages(1, &handle);
    ilBindImage(handle);
    std::optional<Image> result;
    if (ilLoadL(IL_TYPE_UNKNOWN, bytes.data(), static_cast<ILuint>(bytes.size())) == IL_TRUE) {
        const int width = ilGetInteger(IL_IMAGE_WIDTH);
        const int height = ilGetInteger(IL_IMAGE_HEIGHT);
        const ILenum format = keepAlpha ? IL_RGBA : IL_RGB;
        if (width > 0 && height > 0 && ilConvertImage(format, IL_UNSIGNED_BYTE) == IL_TRUE) {
            const unsigned char* data = ilGetData();
            if (data != nullptr) {
                Image image = createImage(width, height);
                const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
                if (keepAlpha) {
                    std::memcpy(image.pixels.data(), data, pixelCount * 4);
                } else {
                    for (size_t i = 0; i < pixelCount; ++i) {
                        image.pixels[i * 4 + 0] = data[i * 3 + 0];
                        image.pixels[i * 4 + 1] = data[i * 3 + 1];
                        image.pixels[i * 4 + 2] = data[i * 3 + 2];
                        image.pixels[i * 4 + 3] = 255;
                    }
                }
                result = std::move(image);
            }
        }
    }
    ilDeleteImages(1, &handle);
    // Drop any error DevIL queued so it cannot be blamed on the next picture.
    while (ilGetError() != IL_NO_ERROR) {
    }
    return result;
}

std::optional<Image> decodeOrLog(const std::string& bytes, const std::string& label, bool keepAlpha)
{
    std::optional<Image> image = decode(bytes, keepAlpha);
    if (!image) {
        logLine("loading image " + label + " failed!");
    }
    return image;
}

std::optional<Image> loadFile(const std::string& path, bool keepAlpha)
{
    std::string bytes;
    if (!readFileBytes(resolvePathIgnoringCase(path), bytes)) {
        logLine("loading image " + path + " failed!");
        return std::nullopt;
    }
    return decodeOrLog(bytes, path, keepAlpha);
}

}  // namespace

Image createImage(int width, int height)
{
    Image image;
    image.width = width > 0 ? width : 0;
    image.height = height > 0 ? height : 0;
    image.pixels.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4, 0);
    return image;
}

std::optional<Image> loadImageRGB(const std::string& path)
{
    return loadFile(path, false);
}

std::optional<Image> loadImageRGBA(const std::string& path)
{
    return loadFile(path, true);
}

std::optional<Image> decodeImageRGB(const std::string& bytes, const std::string& label)
{
    return decodeOrLog(bytes, label, false);
}

std::optional<Image> decodeImageRGBA(const std::string& bytes, const std::string& label)
{
    return decodeOrLog(bytes, label, true);
}

}  // namespace democore
