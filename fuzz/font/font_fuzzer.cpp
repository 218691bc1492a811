// libFuzzer target: any bytes as a bitmap-font description over a fixed
// glyph strip; a font that results is measured and drawn.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "skin/bitmap_font.h"
#include "ui/canvas/canvas.h"

namespace {

class BytesSource : public sprinz::ByteSource {
public:
    BytesSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool isOpen() const override { return true; }
    int read(void* buffer, int n) override {
        size_t count = size_ - at_;
        if (count > static_cast<size_t>(n)) count = static_cast<size_t>(n);
        if (count == 0) return 0;
        std::memcpy(buffer, data_ + at_, count);
        at_ += count;
        return static_cast<int>(count);
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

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
    BytesSource source(data, size);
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
