#include <png.h>

#include <cstdio>
#include <vector>

#include "png_writer.h"

namespace sprinz::tool {

bool writeRgbaPng(const std::string& path, int width, int height, const std::uint8_t* rgba, std::string& why) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        why = "cannot create the file";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    std::vector<png_const_bytep> rows(static_cast<std::size_t>(height));
    bool ok = png != nullptr && info != nullptr;
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        for (int y = 0; y < height; ++y) rows[static_cast<std::size_t>(y)] = rgba + static_cast<std::size_t>(y) * width * 4;
        png_set_rows(png, info, const_cast<png_bytepp>(rows.data()));
        png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    } else {
        ok = false;
    }
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0) ok = false;
    if (!ok) why = "cannot write the picture";
    return ok;
}

}  // namespace sprinz::tool
