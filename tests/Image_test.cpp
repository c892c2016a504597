// Picture decoding: channel order, row order, alpha handling, failures.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <sstream>
#include <string>

#include "base/Log.h"
#include "render/Image.h"
#include "base/FileUtils.h"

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
    redirectLog(&log);
    EXPECT_FALSE(decodeImageRGBA("this is not a picture", "notes.png"));
    EXPECT_FALSE(decodeImageRGB("", "empty.jpg"));
    EXPECT_FALSE(loadImageRGBA(kDir + "missing.png"));
    redirectLog(nullptr);
    const std::string text = log.str();
    EXPECT_NE(text.find("     loading image notes.png failed!\n"), std::string::npos);
    EXPECT_NE(text.find("loading image empty.jpg failed!"), std::string::npos);
    EXPECT_NE(text.find("loading image " + kDir + "missing.png failed!"), std::string::npos);

    // The decoder recovers: a good picture after the failures decodes.
    std::string bytes;
    ASSERT_TRUE(readFileBytes(kDir + "alpha.png", bytes));
    EXPECT_TRUE(decodeImageRGBA(bytes, "alpha.png"));
}
