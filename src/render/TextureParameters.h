#pragma once
// Per-name upload options of a texture, set by the script's texture blocks.

namespace democore {

struct TextureParameters {
    bool upload = true;   // create an OpenGL texture for the image
    bool retain = false;  // keep the pixel buffer after upload
    bool filter = true;   // true: linear, false: nearest (single-level upload path)
    bool wrap = true;     // true: repeat, false: clamp (stored and compared when binding)
    bool mipmap = false;  // force the mipmapped upload path

    bool operator==(const TextureParameters& other) const
    {
        return upload == other.upload && retain == other.retain && filter == other.filter && wrap == other.wrap &&
               mipmap == other.mipmap;
    }
    bool operator!=(const TextureParameters& other) const { return !(*this == other); }
};

}  // namespace democore
