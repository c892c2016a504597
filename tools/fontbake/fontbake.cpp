// Bakes a bitmap font from a TrueType file: renders Latin-1 characters
// (32..126 and 160..255) with FreeType, packs them in rows onto one RGBA page
// (white, coverage in alpha) and writes the page as PNG plus a BMFont text
// descriptor with kerning pairs. The output depends only on the inputs and
// the FreeType and zlib versions (no time stamps), so a rebuild is byte for
// byte identical.
//
// usage: vella_fontbake font.ttf pixel-size page-width page-height out.fnt out.png page-file-name

#include <ft2build.h>
#include FT_FREETYPE_H
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kSpacing = 2;  // empty pixels between glyphs, so filtering does not bleed

// One packed character: its place on the page, its metrics in whole pixels, and width * height
// coverage bytes stored row by row without padding.
struct BakedGlyph {
    int id = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int xoffset = 0;
    int yoffset = 0;
    int xadvance = 0;
    std::vector<uint8_t> coverage;
};

// --- PNG writing: signature, IHDR, one IDAT, IEND; filter 0 on every row. ---

void putBigEndian(std::string& out, uint32_t value)
{
    // Highest byte first, as PNG wants its integers: 258 becomes the bytes 0, 0, 1, 2.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xffu));
    }
}

// The length counts the data alone, while the checksum covers the four type letters and the data.
// Both parts are therefore joined in one string before crc32 runs over it.
void putChunk(std::string& out, const char* type, const std::string& data)
{
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    putBigEndian(out, static_cast<uint32_t>(crc));
}

// Expects width * height * 4 bytes in rgba. Returns false when compression fails or the file
// stream reports an error.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
{
    std::string raw;
    raw.reserve(static_cast<size_t>(height) * (width * 4 + 1));
    for (int row = 0; row < height; ++row) {
        // Every row starts with its filter type, which is why a row takes width * 4 + 1 bytes.
        raw.push_back('\0');
        raw.append(reinterpret_cast<const char*>(&rgba[static_cast<size_t>(row) * width * 4]), width * 4);
    }
    // compressBound gives the largest size the result can have. compress2 then replaces packedSize
    // with the real size, and the string is cut to it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), 9) != Z_OK) {
        return false;
    }
    packed.resize(packedSize);

    std::string header;
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header, static_cast<uint32_t>(height));
    // The explicit length is needed because the text contains zero bytes, at which a plain C
    // string would end.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, filter 0, no interlace

    std::string png("\x89PNG\r\n\x1a\n", 8);
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", std::string());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(png.data(), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(file);
}

int roundedPixels(FT_Pos value)
{
    return static_cast<int>((value + 32) >> 6);
}

}  // namespace

// Exits with 2 for wrong arguments and 1 when the font, the packing or the writing fails. Both
// output files are written after packing has succeeded, so a page that is too small leaves
// existing ones unchanged.
int main(int argc, char** argv)
{
    if (argc != 8) {
        std::cerr << "usage: " << argv[0]
                  << " font.ttf pixel-size page-width page-height out.fnt out.png page-file-name\n";
        return 2;
    }
    const std::string fontPath = argv[1];
    const int pixelSize = std::atoi(argv[2]);
    const int pageWidth = std::atoi(argv[3]);
    const int pageHeight = std::atoi(argv[4]);
    const std::string fntPath = argv[5];
    const std::string pngPath = argv[6];
    const std::string pageName = argv[7];
    // atoi turns text that is not a number into 0, which falls below each of the lower limits and
    // is refused here too.
    if (pixelSize < 4 || pixelSize > 256 || pageWidth < 16 || pageWidth > 4096 || pageHeight < 16 ||
        pageHeight > 4096) {
        std::cerr << "pixel size or page size out of range\n";
        return 2;
    }

    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, fontPath.c_str(), 0, &face) != 0) {
        std::cerr << "cannot open font " << fontPath << "\n";
        return 1;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    // Distance from the top of a line to its baseline; the vertical glyph offsets below are
    // measured against it.
    const int base = roundedPixels(face->size->metrics.ascender);
    const int lineHeight = roundedPixels(face->size->metrics.height);

    std::vector<int> codes;
    for (int code = 32; code <= 126; ++code)
        codes.push_back(code);
    for (int code = 160; code <= 255; ++code)
        codes.push_back(code);

    // Render and pack in rows, left to right, in code order.
    std::vector<BakedGlyph> glyphs;
    int penX = kSpacing;
    int penY = kSpacing;
    int rowHeight = 0;
    for (int code : codes) {
        const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
        // Index 0 means the font has no such character. It is left out of the page and the
        // descriptor instead of being baked as the font's placeholder box.
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) {
            continue;
        }
        // The slot belongs to the face and is overwritten by the next load, so the bitmap has to
        // be copied out within this pass.
        const FT_GlyphSlot slot = face->glyph;
        BakedGlyph glyph;
        glyph.id = code;
        glyph.width = static_cast<int>(slot->bitmap.width);
        glyph.height = static_cast<int>(slot->bitmap.rows);
        glyph.xoffset = slot->bitmap_left;
        // bitmap_top counts upwards from the baseline, yoffset downwards from the top of the line.
        // With base 20 and bitmap_top 15 the glyph starts 5 pixels down.
        glyph.yoffset = base - slot->bitmap_top;
        glyph.xadvance = roundedPixels(slot->advance.x);
        glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
        for (int row = 0; row < glyph.height; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                // FreeType's rows lie pitch bytes apart, which can be more than the width; the
                // copy closes these gaps.
                glyph.coverage[static_cast<size_t>(row) * glyph.width + column] =
                    slot->bitmap.buffer[row * slot->bitmap.pitch + column];
            }
        }
        // The spacing is kept at the right edge too: on a page 256 wide, a glyph of width 10 fits
        // up to penX 244. A new row starts below the tallest glyph of the finished one.
        if (penX + glyph.width + kSpacing > pageWidth) {
            penX = kSpacing;
            penY += rowHeight + kSpacing;
            rowHeight = 0;
        }
        // Tested after the row change, since that may just have moved the glyph down.
        if (penY + glyph.height + kSpacing > pageHeight) {
            std::cerr << "glyphs do not fit on a " << pageWidth << "x" << pageHeight << " page\n";
            return 1;
        }
        glyph.x = penX;
        glyph.y = penY;
        penX += glyph.width + kSpacing;
        rowHeight = std::max(rowHeight, glyph.height);
        glyphs.push_back(std::move(glyph));
    }

    std::vector<uint8_t> page(static_cast<size_t>(pageWidth) * pageHeight * 4, 0);
    // Empty pixels are white as well, with alpha 0, so filtering at a glyph's edge blends the
    // alpha alone and brings in no dark fringe.
    for (size_t i = 0; i < page.size(); i += 4) {
        page[i] = page[i + 1] = page[i + 2] = 255;
    }
    for (const BakedGlyph& glyph : glyphs) {
        for (int row = 0; row < glyph.height; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                const size_t target = (static_cast<size_t>(glyph.y + row) * pageWidth + glyph.x + column) * 4;
                page[target + 3] = glyph.coverage[static_cast<size_t>(row) * glyph.width + column];
            }
        }
    }

    // Kerning pairs from the font's kern table, in code order.
    std::vector<std::string> kernings;
    if (FT_HAS_KERNING(face)) {
        // Pairs come from the glyphs that were packed, so no line names a character missing from
        // the page. With the full set of 191 characters this makes 36481 lookups.
        for (const BakedGlyph& first : glyphs) {
            for (const BakedGlyph& second : glyphs) {
                FT_Vector delta;
                if (FT_Get_Kerning(face, FT_Get_Char_Index(face, first.id), FT_Get_Char_Index(face, second.id),
                                   FT_KERNING_DEFAULT, &delta) != 0) {
                    continue;
                }
                // The default kerning mode gives scaled distances in 1/64 pixel, so the same
                // rounding applies. Pairs that round to 0 are dropped, as they would move nothing.
                const int amount = roundedPixels(delta.x);
                if (amount != 0) {
                    kernings.push_back("kerning first=" + std::to_string(first.id) +
                                       " second=" + std::to_string(second.id) + " amount=" + std::to_string(amount));
                }
            }
        }
    }

    std::ostringstream fnt;
    fnt << "info face=\"" << face->family_name << " " << face->style_name << "\" size=" << pixelSize
        << " bold=0 italic=0 charset=\"ISO-8859-1\" unicode=0 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing="
        << kSpacing << "," << kSpacing << "\n";
    fnt << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << pageWidth << " scaleH=" << pageHeight
        << " pages=1 packed=0\n";
    // The page name is written as given and is independent of pngPath, which just says where the
    // PNG goes.
    fnt << "page id=0 file=\"" << pageName << "\"\n";
    fnt << "chars count=" << glyphs.size() << "\n";
    for (const BakedGlyph& glyph : glyphs) {
        fnt << "char id=" << glyph.id << " x=" << glyph.x << " y=" << glyph.y << " width=" << glyph.width
            << " height=" << glyph.height << " xoffset=" << glyph.xoffset << " yoffset=" << glyph.yoffset
            << " xadvance=" << glyph.xadvance << " page=0 chnl=15\n";
    }
    // The count stands before the lines it counts, which is why the pairs were collected first.
    fnt << "kernings count=" << kernings.size() << "\n";
    for (const std::string& line : kernings) {
        fnt << line << "\n";
    }

    std::ofstream fntFile(fntPath, std::ios::trunc);
    fntFile << fnt.str();
    if (!fntFile || !writePng(pngPath, pageWidth, pageHeight, page)) {
        std::cerr << "cannot write " << fntPath << " or " << pngPath << "\n";
        return 1;
    }
    // penY + rowHeight is the lower edge of the last row, which shows how much of the page's
    // height is still free.
    std::cout << fntPath << ": " << glyphs.size() << " glyphs, " << kernings.size() << " kerning pairs, "
              << "page " << pageWidth << "x" << pageHeight << " filled to row " << penY + rowHeight << "\n";
    // The face belongs to the library and is released before it; the kerning lookups and the font
    // names above still needed it.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 0;
}
