#pragma once
// PNG decoding through libpng into an RGBA image, top row first.

#include <string>

#include "render/Image.h"

namespace democore {

// The first bytes of every PNG file.
bool hasPngSignature(const std::string& bytes);

// Decodes a whole PNG file held in memory into 8-bit RGBA (palettes, grey,
// transparency keys and 16-bit samples are converted; pictures without alpha
// get 255). False, with `image` untouched, on any libpng error, a truncated
// file or a size refused by isImageSizeAllowed.
bool decodePng(const std::string& bytes, Image& image);

}  // namespace democore
