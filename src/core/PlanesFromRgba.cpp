// RGBA to Y'CbCr 4:2:0 on the processor, in bands of rows on threads of
// their own, in fixed-point integer arithmetic the compiler vectorises; the
// results round to nearest as a graphics card's conversion to 8-bit
// normalised output does (they differ from it by at most 1 where a value
// falls within rounding of .5).

#include "core/PlanesFromRgba.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

namespace democore {

namespace {

constexpr double redWeight = 0.2126;
constexpr double greenWeight = 0.7152;
constexpr double blueWeight = 0.0722;
// Weights in 1.15 fixed point: every product of a weight and a byte (or a
// sum of 8 bytes) fits 16 by 16 bit multiplies, which vectorise on every
// x86-64 processor.
constexpr int shift = 15;
constexpr std::int32_t half = 1 << (shift - 1);

std::int16_t fixed(double value)
{
    return static_cast<std::int16_t>(std::lround(value * (1 << shift)));
}

// Y' = 16 + 219 * (0.2126 R + 0.7152 G + 0.0722 B) of bytes over 255.
struct LumaWeights {
    std::int16_t red = fixed(219.0 / 255.0 * redWeight);
    std::int16_t green = fixed(219.0 / 255.0 * greenWeight);
    std::int16_t blue = fixed(219.0 / 255.0 * blueWeight);
    std::int32_t offset = (16 << shift) + half;
};

// Cb = 128 + 224 * (B' - Y) / 1.8556 and Cr = 128 + 224 * (R' - Y) / 1.5748,
// of sums of 8 weighed bytes (8 * 255 for white).
struct ChromaWeights {
    static constexpr double scale = 224.0 / (8.0 * 255.0);
    std::int16_t blue[3] = {fixed(-scale * redWeight / 1.8556), fixed(-scale* greenWeight / 1.8556),
                            fixed(scale*(1.0 - blueWeight) / 1.8556)};
    std::int16_t red[3] = {fixed(scale * (1.0 - redWeight) / 1.5748), fixed(-scale* greenWeight / 1.5748),
                           fixed(-scale* blueWeight / 1.5748)};
    std::int32_t offset = (128 << shift) + half;
};

// The picture's row `row` counted from the top, clamped into the picture.
const unsigned char* rowFromTop(const unsigned char* rgba, int width, int height, int row)
{
    const int clamped = std::min(row, height - 1);
    return rgba + static_cast<std::size_t>(height - 1 - clamped) * static_cast<std::size_t>(width) * 4;
}

void lumaRow(const unsigned char* pixels, int width, int paddedWidth, const LumaWeights& w, unsigned char* out)
{
    for (int x = 0; x < width; ++x) {
        const unsigned char* p = pixels + 4 * x;
        out[x] = static_cast<unsigned char>((w.offset + w.red * p[0] + w.green * p[1] + w.blue * p[2]) >> shift);
    }
    std::fill(out + width, out + paddedWidth, out[width - 1]);
}

// Each column's two rows summed, per channel, with one column repeated
// before the first and enough after the last for the padded width.
struct ColumnSums {
    std::vector<std::int16_t> channel[3];

    void fill(const unsigned char* upper, const unsigned char* lower, int width, int paddedWidth)
    {
        for (auto& sums : channel)
            sums.resize(static_cast<std::size_t>(paddedWidth) + 2);
        for (int c = 0; c < 3; ++c) {
            std::int16_t* sums = channel[c].data() + 1;
            for (int x = 0; x < width; ++x)
                sums[x] = static_cast<std::int16_t>(upper[4 * x + c] + lower[4 * x + c]);
            sums[-1] = sums[0];
            std::fill(sums + width, sums + paddedWidth + 1, sums[width - 1]);
        }
    }
};

// Sample s weighs the columns 2s - 1, 2s and 2s + 1 by 1, 2, 1.
void chromaRows(const ColumnSums& columns, int paddedWidth, const ChromaWeights& w, unsigned char* blueOut,
                unsigned char* redOut)
{
    const std::int16_t* r = columns.channel[0].data();
    const std::int16_t* g = columns.channel[1].data();
    const std::int16_t* b = columns.channel[2].data();
    for (int s = 0; s < paddedWidth / 2; ++s) {
        const int x = 2 * s;  // column 2s - 1 in the sums, which start one early
        const auto red = static_cast<std::int16_t>(r[x] + 2 * r[x + 1] + r[x + 2]);
        const auto green = static_cast<std::int16_t>(g[x] + 2 * g[x + 1] + g[x + 2]);
        const auto blue = static_cast<std::int16_t>(b[x] + 2 * b[x + 1] + b[x + 2]);
        blueOut[s] =
            static_cast<unsigned char>((w.offset + w.blue[0] * red + w.blue[1] * green + w.blue[2] * blue) >> shift);
        redOut[s] =
            static_cast<unsigned char>((w.offset + w.red[0] * red + w.red[1] * green + w.red[2] * blue) >> shift);
    }
}

struct Frame {
    const unsigned char* rgba;
    int width;
    int height;
    int paddedWidth;
    int paddedHeight;
    unsigned char* planes;
};

// Chroma rows [first, end) and the luma rows above them.
void convertRows(const Frame& f, int first, int end)
{
    static const LumaWeights lumaWeights;
    static const ChromaWeights chromaWeights;
    const auto lumaBytes = static_cast<std::size_t>(f.paddedWidth) * static_cast<std::size_t>(f.paddedHeight);
    const std::size_t chromaWidth = static_cast<std::size_t>(f.paddedWidth) / 2;
    for (int y = 2 * first; y < 2 * end; ++y)
        lumaRow(rowFromTop(f.rgba, f.width, f.height, y), f.width, f.paddedWidth, lumaWeights,
                f.planes + static_cast<std::size_t>(y) * static_cast<std::size_t>(f.paddedWidth));
    unsigned char* blue = f.planes + lumaBytes;
    unsigned char* red = blue + lumaBytes / 4;
    ColumnSums columns;
    for (int row = first; row < end; ++row) {
        const auto offset = static_cast<std::size_t>(row) * chromaWidth;
        columns.fill(rowFromTop(f.rgba, f.width, f.height, 2 * row), rowFromTop(f.rgba, f.width, f.height, 2 * row + 1),
                     f.width, f.paddedWidth);
        chromaRows(columns, f.paddedWidth, chromaWeights, blue + offset, red + offset);
    }
}

}  // namespace

void planesFromRgba(const unsigned char* rgba, int width, int height, int paddedWidth, int paddedHeight,
                    unsigned char* planes, int threads)
{
    // Bands of whole chroma rows (two picture rows each).
    const int chromaRowCount = paddedHeight / 2;
    const int bands = std::clamp(threads, 1, std::max(1, chromaRowCount));
    const Frame frame{rgba, width, height, paddedWidth, paddedHeight, planes};
    std::vector<std::thread> helpers;
    for (int band = 1; band < bands; ++band)
        helpers.emplace_back(convertRows, frame, band * chromaRowCount / bands, (band + 1) * chromaRowCount / bands);
    convertRows(frame, 0, chromaRowCount / bands);
    for (std::thread& helper : helpers)
        helper.join();
}

}  // namespace democore
