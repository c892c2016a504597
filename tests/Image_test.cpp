// Picture decoding: channel order, row order, alpha handling, failures.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

#include "ScopedGlobals.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "render/Image.h"

using namespace democore;

namespace {

const std::string kDir = std::string(VELLA_TEST_DATA) + "/render/";

std::array<int, 4> pixelAt(const Image& image, int x, int y)
{
    const size_t at = (static_cast<size_t>(y) * image.width + x) * 4;
    return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
}

}  // namespace

TEST(Image, CreateImageIsTransparentBlackAndRejectsNegativeSizes)
{
    const Image image = createImage(3, 2);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    ASSERT_EQ(image.pixels.size(), 24u);
    for (unsigned char byte : image.pixels) {
        EXPECT_EQ(byte, 0);
    }
    const Image broken = createImage(-5, 4);
    EXPECT_EQ(broken.width, 0);
    EXPECT_TRUE(broken.pixels.empty());
}

// The fixture is 2 x 2: top row red (opaque) and green (alpha 128), bottom
// row blue (opaque) and white (alpha 0). Rows must come top row first.
TEST(Image, RgbaKeepsAlphaAndTopRowFirst)
{
    std::optional<Image> image = loadImageRGBA(kDir + "alpha.png");
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 2);
    ASSERT_EQ(image->height, 2);
    EXPECT_EQ(pixelAt(*image, 0, 0), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(*image, 1, 0), (std::array<int, 4>{0, 255, 0, 128}));
    EXPECT_EQ(pixelAt(*image, 0, 1), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(*image, 1, 1), (std::array<int, 4>{255, 255, 255, 0}));
}

TEST(Image, RgbWidensToOpaqueAlpha)
{
    std::optional<Image> png = loadImageRGB(kDir + "alpha.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(pixelAt(*png, 1, 1), (std::array<int, 4>{255, 255, 255, 255}));

    // A file named in capitals is still found through its lowercased name.
    std::optional<Image> jpeg = loadImageRGB(kDir + "PHOTO.JPG");
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width, 8);
    const std::array<int, 4> red = pixelAt(*jpeg, 4, 4);
    EXPECT_GT(red[0], 240);
    EXPECT_LT(red[1], 16);
    EXPECT_EQ(red[3], 255);
}

TEST(Image, UndecodableOrMissingFilesLogAndGiveNothing)
{
    std::ostringstream log;
    const testsupport::ScopedLog redirected(log);
    EXPECT_FALSE(decodeImageRGBA("this is not a picture", "notes.png"));
    EXPECT_FALSE(decodeImageRGB("", "empty.jpg"));
    EXPECT_FALSE(loadImageRGBA(kDir + "missing.png"));
    const std::string text = log.str();
    EXPECT_NE(text.find("     loading image notes.png failed!\n"), std::string::npos);
    EXPECT_NE(text.find("loading image empty.jpg failed!"), std::string::npos);
    EXPECT_NE(text.find("loading image " + kDir + "missing.png failed!"), std::string::npos);

    // The decoder recovers: a good picture after the failures decodes.
    std::string bytes;
    ASSERT_TRUE(readFileBytes(kDir + "alpha.png", bytes));
    EXPECT_TRUE(decodeImageRGBA(bytes, "alpha.png"));
}

namespace {

// FNV-1a over the size (little-endian) and the pixels.
uint64_t pixelDigest(const Image& image)
{
    uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    for (int shift = 0; shift < 32; shift += 8)
        mix(static_cast<unsigned char>(image.width >> shift));
    for (int shift = 0; shift < 32; shift += 8)
        mix(static_cast<unsigned char>(image.height >> shift));
    for (unsigned char byte : image.pixels)
        mix(byte);
    return hash;
}

}  // namespace

// Every shipped picture, and one of each PNG and JPEG kind, decodes to the
// pixels the previous image library gave (digests taken with it); JPEGs as
// the texture manager loads them (RGB), PNGs with alpha. The one exception is
// CMYK, whose black channel that library dropped: its digest is of the
// colours ImageMagick also gives (the orange-to-teal gradient it was made of).
TEST(Image, DecodesToTheSamePixelsAsBefore)
{
    struct Case {
        const char* path;
        int width;
        int height;
        uint64_t digest;
    };
    const std::string source = std::string(VELLA_SOURCE_DIR) + "/";
    const std::string formats = kDir + "formats/";
    const Case cases[] = {
        {"data/graphics/tailue.png", 2048, 512, 0xd48ff203255b9f76ull},
        {"data/graphics/testi_0.png", 512, 256, 0xd7bba21c4d4b9ee1ull},
        {"data/graphics/dialog/config_side.png", 70, 71, 0x66f4887e4087c0d6ull},
        {"data/graphics/dialog/config_top.png", 182, 175, 0xb3eeda66722eab97ull},
        {"tests/data/render/alpha.png", 2, 2, 0x2ea86b0f4ae37fa7ull},
        {"tests/data/render/photo.jpg", 8, 8, 0x760a4664e97315e3ull},
        {"tests/data/render/formats/palette.png", 6, 5, 0xec8077ca03d05b8cull},
        {"tests/data/render/formats/gray.png", 6, 5, 0x56fc98a32f2e9280ull},
        {"tests/data/render/formats/rgb16.png", 6, 5, 0xb05eb14c599e7e20ull},
        {"tests/data/render/formats/interlaced.png", 16, 12, 0xb92350e50323c3a2ull},
        {"tests/data/render/formats/gray.jpg", 16, 16, 0xcb8458c8574bc103ull},
        {"tests/data/render/formats/cmyk.jpg", 16, 16, 0xf063c878a2955663ull},
        {"tests/data/render/formats/progressive.jpg", 16, 16, 0x73cdc0427a594943ull},
    };
    for (const Case& c : cases) {
        const std::string path = source + c.path;
        const bool jpeg = path.substr(path.size() - 3) == "jpg";
        const std::optional<Image> image = jpeg ? loadImageRGB(path) : loadImageRGBA(path);
        ASSERT_TRUE(image) << c.path;
        EXPECT_EQ(image->width, c.width) << c.path;
        EXPECT_EQ(image->height, c.height) << c.path;
        EXPECT_EQ(pixelDigest(*image), c.digest) << c.path;
    }
}

// Anything but a whole PNG or JPEG within the size limits is one log line
// and no picture; the decoders stay usable afterwards.
TEST(Image, BrokenOrOversizedFilesGiveOneLineEach)
{
    std::string png;
    std::string jpeg;
    std::string huge;
    std::string budget;
    std::string progressive;
    ASSERT_TRUE(readFileBytes(kDir + "alpha.png", png));
    ASSERT_TRUE(readFileBytes(kDir + "photo.jpg", jpeg));
    ASSERT_TRUE(readFileBytes(kDir + "formats/huge.png", huge));
    ASSERT_TRUE(readFileBytes(kDir + "formats/budget.png", budget));
    // 127 bytes claiming a progressive 2304 x 9232 picture (a fuzzing find:
    // it used to take half a gigabyte and seconds before being refused).
    ASSERT_TRUE(readFileBytes(kDir + "formats/truncated-progressive-huge.jpg", progressive));
    // Under 100 bytes each: a text chunk and a suggested-palette chunk
    // claiming 2 GiB (each made libpng allocate and read gigabytes before the
    // end of the file stopped it), and a picture of 8192 x 8192 whose data is
    // a few bytes (its 256 MiB of pixels were allocated first).
    std::string text;
    std::string suggestion;
    std::string square;
    ASSERT_TRUE(readFileBytes(kDir + "formats/text-claims-2gb.png", text));
    ASSERT_TRUE(readFileBytes(kDir + "formats/palette-suggestion-claims-2gb.png", suggestion));
    ASSERT_TRUE(readFileBytes(kDir + "formats/claims-8192-square.png", square));
    const std::pair<const char*, std::string> cases[] = {
        {"gif.png", "GIF89a\x01\x00\x01\x00\x80\x00\x00"},
        {"bmp.png", std::string("BM\x3a\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00", 14)},
        {"signature-only.png", png.substr(0, 8)},
        {"truncated.png", png.substr(0, png.size() / 2)},
        {"no-end.png", png.substr(0, png.size() - 12)},
        {"truncated.jpg", jpeg.substr(0, jpeg.size() / 2)},
        {"header-only.jpg", jpeg.substr(0, 20)},
        {"truncated-progressive-huge.jpg", progressive},
        {"huge.png", huge},
        {"budget.png", budget},
        {"text-claims-2gb.png", text},
        {"palette-suggestion-claims-2gb.png", suggestion},
        {"claims-8192-square.png", square},
    };
    for (const auto& c : cases) {
        std::ostringstream log;
        const testsupport::ScopedLog redirected(log);
        EXPECT_FALSE(decodeImageRGBA(c.second, c.first)) << c.first;
        const std::string text = log.str();
        EXPECT_EQ(text.find("loading image " + std::string(c.first) + " failed!"), 24u) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
    EXPECT_TRUE(decodeImageRGBA(png, "alpha.png"));
    EXPECT_TRUE(decodeImageRGB(jpeg, "photo.jpg"));
}

TEST(Image, SizeLimits)
{
    EXPECT_TRUE(isImageSizeAllowed(16384, 4096));  // exactly 256 MiB
    EXPECT_FALSE(isImageSizeAllowed(16384, 4097));
    EXPECT_FALSE(isImageSizeAllowed(16385, 1));
    EXPECT_FALSE(isImageSizeAllowed(1, 100000));
    EXPECT_FALSE(isImageSizeAllowed(0, 5));
}
