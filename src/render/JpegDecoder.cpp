// JPEG decoding with libjpeg-turbo. libjpeg reports errors through
// error_exit, which here longjmps back: each step that can fail runs in its
// own function with setjmp at its top and only plain pointers in play, and
// every C++ allocation happens between those steps. libjpeg's memory, the
// number of scans and the picture's claimed size against the file's length
// are limited before any pixel is allocated.

#include "render/JpegDecoder.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace democore {

namespace {

// Memory libjpeg may use for one picture beyond the pixels (progressive
// files keep every coefficient).
constexpr long MaxDecoderMemory = 512L * 1024 * 1024;

// A progressive file may split its data into many scans, each of which
// makes libjpeg walk every coefficient again: a few kilobytes of empty scans
// cost seconds. Real files have around ten.
constexpr int MaxScans = 100;

// Huffman coding spends at least one bit on every 8 x 8 block, so a grey
// picture widened to RGBA comes to at most 2048 bytes per byte of the file.
// A picture claiming more is refused before its pixels are allocated.
constexpr uint64_t MaxRgbaBytesPerFileByte = 2048;

struct JpegErrors {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void onError(j_common_ptr info)
{
    longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// Called by libjpeg as it reads; ends the decode once the file has had its
// share of scans.
void onProgress(j_common_ptr info)
{
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > MaxScans) {
        onError(info);
    }
}

// A warning (corrupt or missing data) fails the decode at once: a
// truncated file claiming a huge picture would otherwise be decoded to its
// end, gigabytes of work for a few bytes, only to be refused there. Other
// messages are not printed.
void onMessage(j_common_ptr info, int level)
{
    if (level < 0) {
        onError(info);
    }
}

bool create(jpeg_decompress_struct* info, JpegErrors* errors)
{
    if (setjmp(errors->jump)) {
        return false;
    }
    jpeg_create_decompress(info);
    info->mem->max_memory_to_use = MaxDecoderMemory;
    return true;
}

bool readHeader(jpeg_decompress_struct* info, JpegErrors* errors)
{
    if (setjmp(errors->jump)) {
        return false;
    }
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) {
        return false;
    }
    // CMYK cannot be converted by libjpeg; it is done by hand below.
    const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    info->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_calc_output_dimensions(info);
    return true;
}

// Adobe's CMYK JPEGs store inverted ink values: each channel times black.
void cmykToRgba(unsigned char* row, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x) {
        unsigned char* pixel = row + x * 4;
        int c = pixel[0];
        int m = pixel[1];
        int y = pixel[2];
        int k = pixel[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        pixel[0] = static_cast<unsigned char>(c * k / 255);
        pixel[1] = static_cast<unsigned char>(m * k / 255);
        pixel[2] = static_cast<unsigned char>(y * k / 255);
        pixel[3] = 255;
    }
}

// A progressive file is read whole here, before any pixel is allocated.
bool start(jpeg_decompress_struct* info, JpegErrors* errors)
{
    if (setjmp(errors->jump)) {
        return false;
    }
    jpeg_start_decompress(info);
    return info->output_components == 4;
}

bool readRows(jpeg_decompress_struct* info, JpegErrors* errors, unsigned char* pixels)
{
    if (setjmp(errors->jump)) {
        return false;
    }
    const size_t stride = static_cast<size_t>(info->output_width) * 4;
    while (info->output_scanline < info->output_height) {
        unsigned char* row = pixels + stride * info->output_scanline;
        if (jpeg_read_scanlines(info, &row, 1) != 1) {
            return false;
        }
        if (info->out_color_space == JCS_CMYK) {
            cmykToRgba(row, info->output_width, info->saw_Adobe_marker);
        }
    }
    jpeg_finish_decompress(info);
    return true;
}

// Owns libjpeg's state for one decode.
class JpegReader {
public:
    JpegReader()
    {
        info_.err = jpeg_std_error(&errors_.manager);
        errors_.manager.error_exit = onError;
        errors_.manager.emit_message = onMessage;
        progress_.progress_monitor = onProgress;
        created_ = create(&info_, &errors_);
        info_.progress = &progress_;
    }
    ~JpegReader() { jpeg_destroy_decompress(&info_); }
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    bool decode(const std::string& bytes, Image& image)
    {
        if (!created_) {
            return false;
        }
        jpeg_mem_src(&info_, reinterpret_cast<const unsigned char*>(bytes.data()),
                     static_cast<unsigned long>(bytes.size()));
        if (!readHeader(&info_, &errors_) || !isImageSizeAllowed(info_.output_width, info_.output_height) ||
            uint64_t(info_.output_width) * info_.output_height * 4 > bytes.size() * MaxRgbaBytesPerFileByte ||
            !start(&info_, &errors_)) {
            return false;
        }
        Image decoded = createImage(static_cast<int>(info_.output_width), static_cast<int>(info_.output_height));
        if (!readRows(&info_, &errors_, decoded.pixels.data())) {
            return false;
        }
        image = std::move(decoded);
        return true;
    }

private:
    jpeg_decompress_struct info_ = {};
    JpegErrors errors_ = {};
    jpeg_progress_mgr progress_ = {};
    bool created_ = false;
};

}  // namespace

bool hasJpegSignature(const std::string& bytes)
{
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

bool decodeJpeg(const std::string& bytes, Image& image)
{
    if (!hasJpegSignature(bytes)) {
        return false;
    }
    JpegReader reader;
    return reader.decode(bytes, image);
}

}  // namespace democore
