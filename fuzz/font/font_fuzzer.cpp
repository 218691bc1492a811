// libFuzzer target: any bytes as a bitmap-font description over a fixed
// glyph strip; a font that results is measured and drawn.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "../bytes_source.h"
#include "skin/bitmap_font.h"
#include "ui/canvas/canvas.h"

namespace {

// A strip narrower than most descriptions ask for, so glyphs past its end
// are read too.
std::unique_ptr<sprinz::Image> strip() {
    auto image = sprinz::Image::create(300, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 300; ++x) image->row(y)[x] = 0x80000000u | static_cast<uint32_t>(x * 977 + y);
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::BytesSource source(data, size);
    std::unique_ptr<sprinz::BitmapFont> font = sprinz::BitmapFont::build(&source, strip());
    if (!font) return 0;
    static sprinz::Canvas canvas(nullptr, 120, 40);
    static const char kText[] = " !\"#AZaz{|}~\t\x7f\xe9 0123456789";
    font->textWidth(canvas, kText);
    canvas.setClip(10, 5, 80, 20);
    for (int align : {0, 1, 2}) font->drawText(canvas, kText, -20, -3, 60, 12, align);
    canvas.clearClip();
    return 0;
}
