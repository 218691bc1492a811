// Writes the seed corpus: one small picture of each format the decoder
// takes, through libpng. Usage: png_make_seeds OUTDIR
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Seed {
    const char* name;
    int width, height, colourType, depth, interlace, strategy;
    bool transparency, background;
};

bool write(const std::string& path, const Seed& s) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_strategy(png, s.strategy);
    png_set_IHDR(png, info, s.width, s.height, s.depth, s.colourType,
                 s.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    const int entries = s.depth < 8 ? 1 << s.depth : 200;
    std::vector<png_color> palette(entries);
    for (int i = 0; i < entries; ++i) {
        palette[i] = {static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i),
                      static_cast<png_byte>(i * 11)};
    }
    if (s.colourType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette.data(), entries);
    if (s.transparency) {
        png_byte alpha[3] = {0, 128, 200};
        png_color_16 key{};
        key.gray = 1;
        key.red = 3;
        key.green = 4;
        key.blue = 5;
        png_set_tRNS(png, info, alpha, s.colourType == PNG_COLOR_TYPE_PALETTE ? 3 : 0, &key);
    }
    if (s.background) {
        png_color_16 bg{};
        bg.index = 1;
        bg.gray = 1;
        bg.red = bg.green = bg.blue = 1;
        png_set_bKGD(png, info, &bg);
    }
    png_write_info(png, info);
    const int channels = png_get_channels(png, info);
    const size_t rowBytes = (static_cast<size_t>(s.width) * channels * s.depth + 7) / 8;
    std::vector<png_byte> image(rowBytes * s.height);
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<png_byte>((i * 29 + i / 7) & 0xFF);
    if (s.colourType == PNG_COLOR_TYPE_PALETTE && s.depth == 8) {
        for (png_byte& b : image) b = static_cast<png_byte>(b % entries);
    }
    std::vector<png_bytep> rows(s.height);
    for (int y = 0; y < s.height; ++y) rows[y] = image.data() + y * rowBytes;
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: png_make_seeds OUTDIR\n");
        return 2;
    }
    const Seed seeds[] = {
        {"grey1.png", 13, 3, PNG_COLOR_TYPE_GRAY, 1, 0, Z_DEFAULT_STRATEGY, false, false},
        {"grey2-key-adam7.png", 5, 5, PNG_COLOR_TYPE_GRAY, 2, 1, Z_FILTERED, true, false},
        {"grey4-bkgd.png", 7, 2, PNG_COLOR_TYPE_GRAY, 4, 0, Z_FIXED, false, true},
        {"grey8-key.png", 4, 4, PNG_COLOR_TYPE_GRAY, 8, 0, Z_RLE, true, true},
        {"grey16-adam7.png", 9, 9, PNG_COLOR_TYPE_GRAY, 16, 1, Z_DEFAULT_STRATEGY, false, false},
        {"rgb8-key.png", 6, 5, PNG_COLOR_TYPE_RGB, 8, 0, Z_HUFFMAN_ONLY, true, true},
        {"rgb16.png", 3, 3, PNG_COLOR_TYPE_RGB, 16, 0, Z_DEFAULT_STRATEGY, false, false},
        {"palette1.png", 17, 2, PNG_COLOR_TYPE_PALETTE, 1, 0, Z_DEFAULT_STRATEGY, false, false},
        {"palette2-trns.png", 6, 3, PNG_COLOR_TYPE_PALETTE, 2, 1, Z_FIXED, true, true},
        {"palette4.png", 5, 4, PNG_COLOR_TYPE_PALETTE, 4, 0, Z_DEFAULT_STRATEGY, true, false},
        {"palette8-adam7.png", 10, 10, PNG_COLOR_TYPE_PALETTE, 8, 1, Z_DEFAULT_STRATEGY, true, false},
        {"grey-alpha8.png", 4, 3, PNG_COLOR_TYPE_GRAY_ALPHA, 8, 0, Z_DEFAULT_STRATEGY, false, true},
        {"grey-alpha16-adam7.png", 3, 5, PNG_COLOR_TYPE_GRAY_ALPHA, 16, 1, Z_FILTERED, false, false},
        {"rgba8-adam7.png", 8, 8, PNG_COLOR_TYPE_RGB_ALPHA, 8, 1, Z_DEFAULT_STRATEGY, false, true},
        {"rgba16.png", 4, 6, PNG_COLOR_TYPE_RGB_ALPHA, 16, 0, Z_DEFAULT_STRATEGY, false, false},
        {"rgba8-1x1.png", 1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, 0, Z_DEFAULT_STRATEGY, false, false},
    };
    int failures = 0;
    for (const Seed& s : seeds) {
        if (!write(std::string(argv[1]) + "/" + s.name, s)) {
            std::fprintf(stderr, "could not write %s\n", s.name);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
