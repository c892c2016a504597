#pragma once
// A decoded picture in memory: four 8-bit channels per pixel (red, green,
// blue, alpha), rows in the order the decoder delivers them (top row first).
// The pixel buffer may be released after upload while the size stays known.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace democore {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // width * height * 4 bytes, or empty once released
    // Transparent black, its buffer made only on upload: a render target is
    // drawn into on the graphics card, so a script that declares one does not
    // allocate and clear its pixels in memory.
    bool blank = false;

    bool hasPixels() const { return !pixels.empty(); }
    void releasePixels() { std::vector<unsigned char>().swap(pixels); }
};

// A width x height image with every pixel transparent black. Negative sizes
// are treated as 0.
Image createImage(int width, int height);

// A width x height image that is transparent black without a pixel buffer yet
// (blank); the upload makes the buffer.
Image createBlankImage(int width, int height);

// Largest picture a decoder accepts: a side of 16384 pixels and 256 MiB of
// RGBA pixels. Checked before any pixel memory is allocated.
constexpr int MaxImageSide = 16384;
constexpr uint64_t MaxImageBytes = uint64_t(256) * 1024 * 1024;
bool isImageSizeAllowed(uint64_t width, uint64_t height);

// Decodes a PNG or JPEG file (told apart by their signature bytes; anything
// else is refused) and widens it to RGBA with alpha 255. The path is matched
// without regard to case. Logs "loading image <path> failed!" and returns
// nothing on failure: an unknown format, a broken or truncated file, a
// picture over the size limits.
std::optional<Image> loadImageRGB(const std::string& path);

// Decodes a picture keeping its alpha channel (RGBA). Same failure as above.
std::optional<Image> loadImageRGBA(const std::string& path);

// The same two decoders over bytes already in memory; `label` names the
// picture in the failure line.
std::optional<Image> decodeImageRGB(const std::string& bytes, const std::string& label);
std::optional<Image> decodeImageRGBA(const std::string& bytes, const std::string& label);

}  // namespace democore
