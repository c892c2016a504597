// PNG decoding with libpng's reading interface. libpng reports errors by
// longjmp: each step that can fail runs in its own function with setjmp at
// its top and only plain pointers in play, and every C++ allocation happens
// between those steps, so an error unwinds nothing but libpng's own frames.
// Only the chunks that make up the picture are read; libpng's limits and a
// check of the claimed size against the file's length come before any
// allocation, so a small broken file is refused at once.

#include "render/PngDecoder.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace democore {

namespace {

// Text, colour profiles, palettes of suggestions and the like are skipped
// unread; this caps what libpng may allocate for any chunk it still reads
// (the palette and transparency chunks hold under 1 KiB) and how many it
// keeps.
constexpr png_alloc_size_t MaxChunkBytes = 64 * 1024;
constexpr png_uint_32 MaxKeptChunks = 16;

// Deflate turns one byte into at most 1032, so 8-bit grey or palette pixels
// widened to RGBA come to at most 4128 bytes per byte of the file. A picture
// claiming more than twice that is refused before its pixels are allocated:
// only a nearly blank picture of 1, 2 or 4 bits per pixel could hold it.
constexpr uint64_t MaxRgbaBytesPerFileByte = 8192;

struct PngInput {
    const unsigned char* data;
    size_t size;
    size_t offset;
};

void readFromMemory(png_structp png, png_bytep target, png_size_t count)
{
    PngInput* input = static_cast<PngInput*>(png_get_io_ptr(png));
    if (count > input->size - input->offset) {
        png_error(png, "file is truncated");
    }
    std::memcpy(target, input->data + input->offset, count);
    input->offset += count;
}

// Errors end the decode (by longjmp to the active step); warnings are dropped
// so that nothing is printed on stderr.
void onError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Reads the header and sets up the conversions to 8-bit RGBA.
bool readHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16) {
        png_set_strip_16(png);
    }
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_expand_gray_1_2_4_to_8(png);
        png_set_gray_to_rgb(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
    } else if ((colorType & PNG_COLOR_MASK_ALPHA) == 0) {
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == static_cast<png_size_t>(*width) * 4;
}

bool readRows(png_structp png, png_infop info, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

// Owns libpng's read state for one decode.
class PngReader {
public:
    PngReader()
        : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning)),
          info_(png_ != nullptr ? png_create_info_struct(png_) : nullptr)
    {}
    ~PngReader() { png_destroy_read_struct(&png_, info_ != nullptr ? &info_ : nullptr, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    bool decode(PngInput& input, Image& image)
    {
        if (png_ == nullptr || info_ == nullptr) {
            return false;
        }
        png_set_read_fn(png_, &input, readFromMemory);
        setLimits();
        png_uint_32 width = 0;
        png_uint_32 height = 0;
        if (!readHeader(png_, info_, &width, &height) || !isImageSizeAllowed(width, height) ||
            uint64_t(width) * height * 4 > input.size * MaxRgbaBytesPerFileByte) {
            return false;
        }
        Image decoded = createImage(static_cast<int>(width), static_cast<int>(height));
        std::vector<png_bytep> rows(height);
        for (png_uint_32 y = 0; y < height; ++y) {
            rows[y] = decoded.pixels.data() + static_cast<size_t>(y) * width * 4;
        }
        if (!readRows(png_, info_, rows.data())) {
            return false;
        }
        image = std::move(decoded);
        return true;
    }

private:
    void setLimits()
    {
        png_set_user_limits(png_, MaxImageSide, MaxImageSide);
        png_set_chunk_malloc_max(png_, MaxChunkBytes);
        png_set_chunk_cache_max(png_, MaxKeptChunks);
        // A negative count: every chunk but IHDR, PLTE, tRNS, IDAT and IEND.
        png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    }

    png_structp png_;
    png_infop info_;
};

}  // namespace

bool hasPngSignature(const std::string& bytes)
{
    return bytes.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0;
}

bool decodePng(const std::string& bytes, Image& image)
{
    if (!hasPngSignature(bytes)) {
        return false;
    }
    PngInput input = {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0};
    PngReader reader;
    return reader.decode(input, image);
}

}  // namespace democore
