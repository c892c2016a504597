// Pictures in memory and their decoding: PNG through libpng, JPEG through
// libjpeg-turbo, chosen by the file's signature bytes. Every picture becomes
// 8-bit RGBA, top row first.

#include "render/Image.h"

#include "base/FileUtils.h"
#include "base/Log.h"
#include "render/JpegDecoder.h"
#include "render/PngDecoder.h"

namespace democore {

namespace {

// Larger picture files are not read: the biggest picture allowed, 256 MiB of
// pixels, is far smaller as a PNG or JPEG.
constexpr size_t MaxImageFileBytes = 64 * 1024 * 1024;

// Decodes the bytes into a new image; without keepAlpha every pixel's alpha
// becomes 255. Nothing is returned when the bytes are neither a PNG nor a
// JPEG the decoders accept.
std::optional<Image> decode(const std::string& bytes, bool keepAlpha)
{
    Image image;
    const bool decoded = hasPngSignature(bytes) ? decodePng(bytes, image) : decodeJpeg(bytes, image);
    if (!decoded) {
        return std::nullopt;
    }
    if (!keepAlpha) {
        for (size_t i = 3; i < image.pixels.size(); i += 4) {
            image.pixels[i] = 255;
        }
    }
    return image;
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
    if (!readFileBytesWithin(resolvePathIgnoringCase(path), MaxImageFileBytes, bytes)) {
        logLine("loading image " + path + " failed!");
        return std::nullopt;
    }
    return decodeOrLog(bytes, path, keepAlpha);
}

}  // namespace

bool isImageSizeAllowed(uint64_t width, uint64_t height)
{
    return width > 0 && height > 0 && width <= MaxImageSide && height <= MaxImageSide &&
           width * height * 4 <= MaxImageBytes;
}

Image createImage(int width, int height)
{
    Image image;
    image.width = width > 0 ? width : 0;
    image.height = height > 0 ? height : 0;
    image.pixels.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4, 0);
    return image;
}

Image createBlankImage(int width, int height)
{
    Image image;
    image.width = width > 0 ? width : 0;
    image.height = height > 0 ? height : 0;
    image.blank = true;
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
