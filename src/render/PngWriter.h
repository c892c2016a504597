#pragma once
// Writing 8-bit RGB pictures as PNG files through libpng.

#include <string>

namespace democore {

// Writes width x height pixels of three bytes each, rows top first and packed
// without padding, to `path` (created or replaced). False when the file
// cannot be written; `error` then says why.
bool writePngRGB(const std::string& path, int width, int height, const unsigned char* pixels, std::string& error);

}  // namespace democore
