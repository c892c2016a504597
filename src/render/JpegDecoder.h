#pragma once
// JPEG decoding through libjpeg-turbo into an RGBA image, top row first.

#include <string>

#include "render/Image.h"

namespace democore {

// The first bytes of every JPEG file (start-of-image marker).
bool hasJpegSignature(const std::string& bytes);

// Decodes a whole JPEG file held in memory into 8-bit RGBA with alpha 255
// (colour, grey and CMYK files). False, with `image` untouched, on any
// libjpeg error, on corrupt or truncated data (which libjpeg would only warn
// about) or a size refused by isImageSizeAllowed.
bool decodeJpeg(const std::string& bytes, Image& image);

}  // namespace democore
