// The processor's conversion to yuv420p: the BT.709 limited-range values of
// flat colours, the planes' order and orientation, the padding, the chroma
// siting between columns, and the same frame whatever the number of bands.

#include "core/PlanesFromRgba.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace democore;

namespace {

using Pixel = std::array<unsigned char, 3>;

struct Planes {
    int width;
    int height;
    std::vector<unsigned char> bytes;

    unsigned char y(int x, int row) const { return bytes[static_cast<std::size_t>(row * width + x)]; }
    unsigned char cb(int x, int row) const { return bytes[chroma(x, row)]; }
    unsigned char cr(int x, int row) const
    {
        return bytes[chroma(x, row) + static_cast<std::size_t>(width * height / 4)];
    }
    std::size_t chroma(int x, int row) const { return static_cast<std::size_t>(width * height + row * width / 2 + x); }
};

// `colour(x, row)` gives the pixel at column x of the row counted from the
// top; the picture is handed over bottom row first, as OpenGL reads it.
template <typename Colour>
Planes convert(int width, int height, int paddedWidth, int paddedHeight, Colour colour, int threads = 1)
{
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width * height * 4));
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            const Pixel p = colour(x, row);
            unsigned char* out = &rgba[static_cast<std::size_t>(((height - 1 - row) * width + x) * 4)];
            out[0] = p[0];
            out[1] = p[1];
            out[2] = p[2];
            out[3] = 255;
        }
    Planes planes{paddedWidth, paddedHeight, std::vector<unsigned char>(paddedWidth * paddedHeight * 3 / 2)};
    planesFromRgba(rgba.data(), width, height, paddedWidth, paddedHeight, planes.bytes.data(), threads);
    return planes;
}

}  // namespace

TEST(PlanesFromRgba, FlatColoursGiveTheirLimitedRangeValues)
{
    struct Case {
        Pixel rgb;
        int y, cb, cr;
    };
    // Y' = 16 + 219 Y, Cb and Cr = 128 + 224 times the scaled differences.
    const Case cases[] = {
        {{0, 0, 0}, 16, 128, 128},        {{255, 255, 255}, 235, 128, 128}, {{255, 0, 0}, 63, 102, 240},
        {{0, 255, 0}, 173, 42, 26},       {{0, 0, 255}, 32, 240, 118},      {{232, 84, 64}, 114, 104, 194},
        {{128, 128, 128}, 126, 128, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.rgb[0]) << "," << int(c.rgb[1]) << "," << int(c.rgb[2]));
        const Planes planes = convert(8, 4, 8, 4, [&](int, int) { return c.rgb; });
        EXPECT_EQ(planes.y(3, 1), c.y);
        EXPECT_EQ(planes.cb(1, 1), c.cb);
        EXPECT_EQ(planes.cr(1, 1), c.cr);
    }
}

TEST(PlanesFromRgba, TopRowFirstPaddedByRepeatingTheLastColumnAndRow)
{
    // 5 x 3: white top row, black below; the last column grey.
    const Planes planes = convert(5, 3, 8, 4, [](int x, int row) {
        return x == 4 ? Pixel{128, 128, 128} : row == 0 ? Pixel{255, 255, 255} : Pixel{0, 0, 0};
    });
    EXPECT_EQ(planes.y(0, 0), 235);
    EXPECT_EQ(planes.y(0, 1), 16);
    EXPECT_EQ(planes.y(0, 3), 16) << "the last row repeated";
    for (int x = 4; x < 8; ++x)
        EXPECT_EQ(planes.y(x, 0), 126) << "column " << x;
    // The chroma of a grey picture stays neutral into the padding.
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(planes.cb(x, 1), 128) << "column " << x;
}

TEST(PlanesFromRgba, ChromaSitsOnTheLeftColumnOfEachPair)
{
    // Blue from column 3 on: sample 1 weighs columns 1, 2, 3 by 1, 2, 1, so
    // a quarter blue; sample 2 (columns 3, 4, 5) is wholly blue.
    const Pixel black{0, 0, 0};
    const Pixel blue{0, 0, 255};
    const Planes planes = convert(8, 2, 8, 2, [&](int x, int) { return x >= 3 ? blue : black; });
    EXPECT_EQ(planes.cb(0, 0), 128);
    EXPECT_EQ(planes.cb(1, 0), 156);  // 128 + 112 / 4
    EXPECT_EQ(planes.cb(2, 0), 240);
    EXPECT_EQ(planes.cr(2, 0), 118);
}

TEST(PlanesFromRgba, BandsGiveTheSameFrame)
{
    const auto pattern = [](int x, int row) {
        return Pixel{static_cast<unsigned char>(x * 7 + row * 3), static_cast<unsigned char>(x * row),
                     static_cast<unsigned char>(255 - x - 2 * row)};
    };
    const Planes one = convert(37, 21, 40, 22, pattern, 1);
    for (int threads : {2, 4, 11, 64})
        EXPECT_EQ(convert(37, 21, 40, 22, pattern, threads).bytes, one.bytes) << threads << " bands";
}
