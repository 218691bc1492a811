// Differential test: pictures written by libpng in every format the decoder
// takes, with every compression strategy, must decode to exactly the pixels
// libpng reads back from them (16-bit samples to their high byte).
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "decode_helpers.h"

using namespace pngtest;

namespace {

struct Options {
    uint32_t width = 1, height = 1;
    int colourType = 0, depth = 8;
    bool interlaced = false, transparency = false, background = false;
    int level = 6, strategy = Z_DEFAULT_STRATEGY, filters = PNG_ALL_FILTERS;
    uint32_t seed = 1;
};

std::string describe(const Options& o) {
    return "type " + std::to_string(o.colourType) + " depth " + std::to_string(o.depth) + " " +
           std::to_string(o.width) + "x" + std::to_string(o.height) + (o.interlaced ? " adam7" : "") +
           (o.transparency ? " tRNS" : "") + (o.background ? " bKGD" : "") + " level " +
           std::to_string(o.level) + " strategy " + std::to_string(o.strategy) + " filters " +
           std::to_string(o.filters);
}

void appendBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}
void noFlush(png_structp) {}

// Packed sample rows as libpng takes them, with a colour key that some
// pixels hit exactly and others miss by the lowest bit.
Bytes writeWithLibpng(const Options& o) {
    const Picture picture = patterned(o.width, o.height, o.depth, o.colourType, o.seed);
    const int channels = picture.channels;
    const uint32_t paletteSize = o.depth < 8 ? 1u << o.depth : 200;
    std::vector<std::vector<uint32_t>> rows = picture.rows;
    std::vector<uint32_t> key(rows[0].begin(), rows[0].begin() + channels);
    for (uint32_t y = 0; y < o.height; ++y) {
        for (uint32_t x = 0; x < o.width; ++x) {
            uint32_t* s = &rows[y][x * channels];
            const uint32_t i = y * o.width + x;
            if (o.colourType == 3) {
                s[0] = (s[0] * 53 + i) % paletteSize;
            } else if (o.transparency && i % 5 == 0) {
                std::copy(key.begin(), key.end(), s);
            } else if (o.transparency && i % 5 == 1) {
                std::copy(key.begin(), key.end(), s);
                s[channels - 1] ^= 1;
            }
        }
    }

    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_compression_level(png, o.level);
    png_set_compression_strategy(png, o.strategy);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, o.filters);
    png_set_IHDR(png, info, o.width, o.height, o.depth, o.colourType,
                 o.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette(paletteSize);
    std::vector<png_byte> alpha(paletteSize / 2 + 1);
    for (uint32_t i = 0; i < paletteSize; ++i) {
        palette[i] = {png_byte(i * 71), png_byte(255 - i * 3), png_byte(i * 13 + 7)};
    }
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = png_byte(i * 97);
    if (o.colourType == 3) png_set_PLTE(png, info, palette.data(), static_cast<int>(paletteSize));
    if (o.transparency) {
        png_color_16 colour{};
        if (o.colourType == 0) colour.gray = static_cast<png_uint_16>(key[0]);
        if (o.colourType == 2) {
            colour.red = static_cast<png_uint_16>(key[0]);
            colour.green = static_cast<png_uint_16>(key[1]);
            colour.blue = static_cast<png_uint_16>(key[2]);
        }
        png_set_tRNS(png, info, alpha.data(), o.colourType == 3 ? static_cast<int>(alpha.size()) : 0, &colour);
    }
    if (o.background) {
        png_color_16 colour{};
        colour.index = 1;
        colour.gray = 1;
        colour.red = colour.green = colour.blue = 1;
        png_set_bKGD(png, info, &colour);
    }
    png_write_info(png, info);
    std::vector<Bytes> packed;
    std::vector<png_bytep> pointers;
    for (const auto& row : rows) packed.push_back(packLine(row, o.depth));
    for (Bytes& row : packed) pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

struct Reader {
    const Bytes* bytes;
    size_t pos = 0;
};

void readBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    if (r->pos + size > r->bytes->size()) png_error(png, "read past the end");
    std::memcpy(data, r->bytes->data() + r->pos, size);
    r->pos += size;
}

// libpng's reading to RGBA, kept at 16 bits where the file has them and
// then cut to the high byte here.
bool readWithLibpng(const Bytes& file, Bytes& rgba) {
    Reader reader{&file};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, readBytes);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const uint32_t width = png_get_image_width(png, info);
    const uint32_t height = png_get_image_height(png, info);
    const int sampleBytes = png_get_bit_depth(png, info) == 16 ? 2 : 1;
    std::vector<png_byte> image(static_cast<size_t>(width) * height * 4 * sampleBytes);
    std::vector<png_bytep> rows(height);
    for (uint32_t y = 0; y < height; ++y) rows[y] = image.data() + static_cast<size_t>(y) * width * 4 * sampleBytes;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    rgba.clear();
    for (size_t i = 0; i < image.size(); i += sampleBytes) rgba.push_back(image[i]);
    return true;
}

struct Format {
    int colourType, depth;
};
const Format kFormats[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                           {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};

TEST(LibpngDifferential, EveryFormatSizeAndStrategy) {
    struct Compression {
        int level, strategy;
    } const compressions[] = {{0, Z_DEFAULT_STRATEGY}, {1, Z_DEFAULT_STRATEGY}, {6, Z_DEFAULT_STRATEGY},
                              {9, Z_DEFAULT_STRATEGY}, {6, Z_FILTERED},         {6, Z_HUFFMAN_ONLY},
                              {6, Z_RLE},              {6, Z_FIXED}};
    const uint32_t sizes[][2] = {{1, 1}, {3, 2}, {7, 5}, {13, 9}, {33, 17}, {2, 40}};
    const int filters[] = {PNG_ALL_FILTERS, PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP,
                           PNG_FILTER_AVG,  PNG_FILTER_PAETH};
    int pictures = 0;
    uint32_t seed = 1;
    for (const Format& f : kFormats) {
        for (const auto& size : sizes) {
            for (int flags = 0; flags < 8; ++flags) {
                for (const Compression& c : compressions) {
                    Options o;
                    o.colourType = f.colourType;
                    o.depth = f.depth;
                    o.width = size[0];
                    o.height = size[1];
                    o.interlaced = flags & 1;
                    o.transparency = (flags & 2) && (f.colourType == 0 || f.colourType == 2 || f.colourType == 3);
                    o.background = flags & 4;
                    o.level = c.level;
                    o.strategy = c.strategy;
                    o.filters = filters[seed % 6];
                    o.seed = seed++;
                    const Bytes file = writeWithLibpng(o);
                    ASSERT_FALSE(file.empty()) << describe(o);
                    Bytes expected;
                    ASSERT_TRUE(readWithLibpng(file, expected)) << describe(o);
                    const Decoded d = decode(file);
                    ASSERT_EQ(d.code, 0) << describe(o);
                    ASSERT_EQ(d.width, static_cast<int>(o.width));
                    ASSERT_EQ(d.height, static_cast<int>(o.height));
                    ASSERT_EQ(d.rgba, expected) << describe(o);
                    ++pictures;
                }
            }
        }
    }
    EXPECT_GT(pictures, 5000);
}

TEST(LibpngDifferential, LargerPicturesWithLongMatches) {
    // Enough data for several dynamic blocks, long distances and the
    // window's full reach.
    const Format formats[] = {{2, 8}, {6, 16}, {0, 8}, {3, 8}};
    for (const Format& f : formats) {
        for (int level : {1, 9}) {
            Options o;
            o.colourType = f.colourType;
            o.depth = f.depth;
            o.width = 301;
            o.height = 257;
            o.level = level;
            o.interlaced = level == 9;
            const Bytes file = writeWithLibpng(o);
            Bytes expected;
            ASSERT_TRUE(readWithLibpng(file, expected));
            const Decoded d = decode(file);
            ASSERT_EQ(d.code, 0) << describe(o);
            EXPECT_EQ(d.rgba, expected) << describe(o);
        }
    }
}

TEST(LibpngDifferential, ExcludedFormatsGiveTheirCodes) {
    Options o;
    o.width = 5;
    o.height = 3;
    const Bytes base = writeWithLibpng(o);
    struct Patch {
        size_t at;
        uint8_t value;
        int code;
    } const patches[] = {
        {25, 1, 31}, {25, 5, 31}, {25, 8, 31},  // colour types
        {24, 3, 37}, {24, 32, 37},              // grey depths
        {26, 1, 32}, {27, 1, 33}, {28, 2, 34},  // methods
    };
    for (const Patch& p : patches) {
        Bytes file = base;
        file[p.at] = p.value;
        EXPECT_EQ(decode(file).code, p.code) << p.at << "=" << int(p.value);
    }
    // Depths the colour type does not allow.
    for (const Format& f : {Format{2, 4}, Format{3, 16}, Format{4, 4}, Format{6, 2}}) {
        Bytes file = base;
        file[24] = static_cast<uint8_t>(f.depth);
        file[25] = static_cast<uint8_t>(f.colourType);
        EXPECT_EQ(decode(file).code, 37) << f.colourType << "/" << f.depth;
    }
}

}  // namespace
