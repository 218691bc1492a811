// Decoding the skin's pictures with the plug-in's decoder and, in the same
// run, with libpng to 8-bit RGBA. The pictures come from resources/ when
// the artwork is there, otherwise look-alikes are made with libpng first.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/png_decoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Picture {
    std::string name;
    Bytes file;
};

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void appendBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}
void noFlush(png_structp) {}

// rgba: 8-bit R, G, B, A per pixel; written as 8-bit RGB, 8-bit RGBA, or
// 16-bit RGBA with both bytes of every sample equal.
Bytes writePng(int width, int height, const Bytes& rgba, int colourType, int depth) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_IHDR(png, info, width, height, depth, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int channels = colourType == PNG_COLOR_TYPE_RGB ? 3 : 4;
    Bytes row(static_cast<size_t>(width) * channels * (depth / 8));
    for (int y = 0; y < height; ++y) {
        size_t k = 0;
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            for (int c = 0; c < channels; ++c) {
                row[k++] = p[c];
                if (depth == 16) row[k++] = p[c];
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A panel: vertical gradient, fine grain, a few recessed boxes.
Bytes panel(int w, int h) {
    Bytes p(static_cast<size_t>(w) * h * 4);
    uint32_t noise = 7;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            noise = noise * 1664525u + 1013904223u;
            int v = 70 + y * 40 / h + static_cast<int>((noise >> 29) & 3);
            if ((x / 60) % 2 == 1 && y > 120 && y < 150) v -= 30;
            uint8_t* q = &p[(static_cast<size_t>(y) * w + x) * 4];
            q[0] = static_cast<uint8_t>(v);
            q[1] = static_cast<uint8_t>(v + 4);
            q[2] = static_cast<uint8_t>(v + 10);
            q[3] = 255;
        }
    }
    return p;
}

// A strip of `frames` knob frames: a shaded disc with a pointer that turns
// through 270 degrees, soft edges in the alpha.
Bytes knobStrip(int w, int frameHeight, int frames) {
    Bytes p(static_cast<size_t>(w) * frameHeight * frames * 4, 0);
    const double r = w * 0.45;
    for (int f = 0; f < frames; ++f) {
        const double angle = (-135.0 + 270.0 * f / (frames - 1)) * 3.14159265358979 / 180.0;
        for (int y = 0; y < frameHeight; ++y) {
            for (int x = 0; x < w; ++x) {
                const double dx = x + 0.5 - w / 2.0, dy = y + 0.5 - frameHeight / 2.0;
                const double d = std::sqrt(dx * dx + dy * dy);
                const double edge = std::fmin(1.0, std::fmax(0.0, r - d + 0.5));
                const double along = dx * std::sin(angle) - dy * std::cos(angle);
                const double across = std::fabs(dx * std::cos(angle) + dy * std::sin(angle));
                const bool pointer = along > r * 0.3 && along < r * 0.9 && across < 1.5;
                const int shade = static_cast<int>(120 - dy * 2 + dx);
                uint8_t* q = &p[((static_cast<size_t>(f) * frameHeight + y) * w + x) * 4];
                const int v = pointer ? 235 : std::max(20, std::min(220, shade));
                q[0] = static_cast<uint8_t>(v);
                q[1] = static_cast<uint8_t>(v);
                q[2] = static_cast<uint8_t>(pointer ? 255 : v + 8);
                q[3] = static_cast<uint8_t>(255 * edge);
            }
        }
    }
    return p;
}

std::vector<Picture> loadPictures(bool& generated) {
    const char* names[] = {"ORVA_BG", "VP_BIGPOT", "VP_SMALLPOT", "VP_HIGHQUAL"};
    std::vector<Picture> found;
    for (const char* name : names) {
        for (const char* dir : {"/resources/", "/resources/skin/"}) {
            Bytes file = readFile(std::string(SPRINZ_SOURCE_DIR) + dir + name + ".png");
            if (!file.empty()) {
                found.push_back({name, std::move(file)});
                break;
            }
        }
    }
    generated = found.size() != 4;
    if (!generated) return found;
    return {
        {"ORVA_BG", writePng(332, 190, panel(332, 190), PNG_COLOR_TYPE_RGB, 8)},
        {"VP_BIGPOT", writePng(42, 4004, knobStrip(42, 44, 91), PNG_COLOR_TYPE_RGB_ALPHA, 16)},
        {"VP_SMALLPOT", writePng(36, 3458, knobStrip(36, 38, 91), PNG_COLOR_TYPE_RGB_ALPHA, 16)},
        {"VP_HIGHQUAL", writePng(101, 42, knobStrip(101, 21, 2), PNG_COLOR_TYPE_RGB_ALPHA, 8)},
    };
}

// As a loader does it: a private copy of the bytes, then decodePng.
size_t decodeOurs(const Picture& picture, Bytes& scratch) {
    scratch.assign(picture.file.begin(), picture.file.end());
    sprinz::PngPixels pixels;
    if (sprinz::decodePng(scratch.data(), scratch.size(), pixels) != sprinz::PngError::Ok) return 0;
    benchmark::DoNotOptimize(pixels.rgba.data());
    return pixels.rgba.size();
}

struct Reader {
    const Bytes* bytes;
    size_t pos;
};
void readBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    if (r->pos + size > r->bytes->size()) png_error(png, "truncated");
    std::memcpy(data, r->bytes->data() + r->pos, size);
    r->pos += size;
}

// libpng to 8-bit RGBA, 16-bit samples cut to their high byte.
size_t decodeLibpng(const Picture& picture) {
    Reader reader{&picture.file, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Bytes rgba;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return 0;
    }
    png_set_read_fn(png, &reader, readBytes);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    rgba.resize(width * height * 4);
    std::vector<png_bytep> rows(height);
    for (size_t y = 0; y < height; ++y) rows[y] = rgba.data() + y * width * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    benchmark::DoNotOptimize(rgba.data());
    return rgba.size();
}

std::vector<Picture> gPictures;

void runOurs(benchmark::State& state, int index) {
    Bytes scratch;
    size_t bytes = 0;
    for (auto _ : state) {
        if (index >= 0) {
            bytes += decodeOurs(gPictures[index], scratch);
        } else {
            for (const Picture& p : gPictures) bytes += decodeOurs(p, scratch);
        }
    }
    if (bytes == 0) state.SkipWithError("decodePng failed");
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void runLibpng(benchmark::State& state, int index) {
    size_t bytes = 0;
    for (auto _ : state) {
        if (index >= 0) {
            bytes += decodeLibpng(gPictures[index]);
        } else {
            for (const Picture& p : gPictures) bytes += decodeLibpng(p);
        }
    }
    if (bytes == 0) state.SkipWithError("libpng failed");
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

}  // namespace

int main(int argc, char** argv) {
    bool generated = false;
    gPictures = loadPictures(generated);
    std::printf("pictures: %s\n", generated ? "generated look-alikes (no artwork in resources/)"
                                            : "the artwork in resources/");
    for (int i = 0; i < static_cast<int>(gPictures.size()); ++i) {
        benchmark::RegisterBenchmark(("decodePng/" + gPictures[i].name).c_str(), runOurs, i);
        benchmark::RegisterBenchmark(("libpng/" + gPictures[i].name).c_str(), runLibpng, i);
    }
    benchmark::RegisterBenchmark("decodePng/all", runOurs, -1);
    benchmark::RegisterBenchmark("libpng/all", runLibpng, -1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
