#include "skin/bitmap_font.h"

#include "image/png_loaders.h"
#include "skin/module_path.h"
#include "skin/script_scanner.h"
#include "skin/skin_text.h"
#include "ui/canvas/canvas.h"

namespace sprinz {

std::unique_ptr<BitmapFont> BitmapFont::load(const char* descriptionFile, const char* imageFile) {
    char folder[kMaxPath];
    moduleDirectory(folder);
    return loadFrom(folder, descriptionFile, imageFile);
}

std::unique_ptr<BitmapFont> BitmapFont::loadFrom(const char* folder, const char* descriptionFile,
                                                 const char* imageFile) {
    char imagePath[kMaxPath];
    char descriptionPath[kMaxPath];
    // A path that does not fit the buffer names no file of ours.
    if (!folderFilePath(imagePath, folder, imageFile) || !folderFilePath(descriptionPath, folder, descriptionFile))
        return nullptr;
    std::unique_ptr<Image> image = loadPngFile(imagePath);
    FileByteSource description;
    description.open(descriptionPath);
    return build(&description, std::move(image));
}

std::unique_ptr<BitmapFont> BitmapFont::build(ByteSource* description, std::unique_ptr<Image> image) {
    std::unique_ptr<BitmapFont> font(new BitmapFont);
    for (int& w : font->widths_) w = -1;
    font->image_ = std::move(image);
    if (!font->image_) return nullptr;
    if (!font->readDescription(description)) return nullptr;
    if (font->charHeight_ < 1 || font->charHeight_ > font->image_->height()) return nullptr;
    for (int w : font->widths_)
        if (w < 1) return nullptr;
    for (int i = 0; i < kGlyphs; ++i) {
        // Widths are whole 32-bit numbers; keep the running sums defined.
        const long long next = static_cast<long long>(font->offsets_[i]) + font->widths_[i];
        font->offsets_[i + 1] = next > INT32_MAX ? INT32_MAX : static_cast<int>(next);
    }
    font->font_ = platform::createFont(skinFontSpec(font->charHeight_));
    return font;
}

BitmapFont::~BitmapFont() {
    if (font_ != nullptr) platform::deleteFont(font_);
}

bool BitmapFont::readDescription(ByteSource* description) {
    ScriptScanner scanner(description);
    if (!scanner.hadInput()) return false;
    while (scanner.readLine()) {
        const int count = scanner.tokenize();
        if (count == 0) continue;
        const char* key = scanner.token(0);
        if (sameWord(key, "CharHeight") && count == 2) {
            const int h = readNumber(scanner.token(1));
            if (h < 1) return false;
            charHeight_ = h;
        } else if (sameWord(key, "CharDefaultWidth") && count == 2) {
            const int w = readNumber(scanner.token(1));
            if (w < 1) return false;
            for (int& width : widths_)
                if (width == -1) width = w;
        } else if (sameWord(key, "CharWidth") && count == 3) {
            const int code = readNumber(scanner.token(1));
            const int w = readNumber(scanner.token(2));
            if (w < 1 || code < kFirst || code > kLast) return false;
            widths_[code - kFirst] = w;
        } else {
            return false;
        }
    }
    return true;
}

int BitmapFont::textWidth(const char* text) const {
    long long sum = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); p != nullptr && *p; ++p)
        sum += width(*p);
    return sum > INT32_MAX ? INT32_MAX : static_cast<int>(sum);
}

int BitmapFont::textWidth(Canvas& /*canvas*/, const char* text) const { return textWidth(text); }

void BitmapFont::drawText(Canvas& canvas, const char* text, int x, int y, int width, int height,
                          int align) const {
    if (text == nullptr || !image_) return;
    // Widths are whole 32-bit numbers, so the pen moves in 64 bits; a pen
    // this far off the canvas draws nothing more.
    constexpr long long kFarAway = 1LL << 24;
    const long long w = textWidth(text);
    long long penX = x;
    if (align == kAlignCentre) penX += (static_cast<long long>(width) - w) / 2;
    if (align == kAlignRight) penX += static_cast<long long>(width) - w;
    const long long penY = y + (static_cast<long long>(height) - charHeight_) / 2;
    if (penY < -kFarAway || penY > kFarAway) return;
    const int imageWidth = image_->width();
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p < kFirst || *p > kLast) continue;
        if (penX > kFarAway) break;
        const int glyph = *p - kFirst;
        // Glyphs past the strip's width are drawn as far as the strip goes.
        const int left = offsets_[glyph];
        const int right = offsets_[glyph + 1] < imageWidth ? offsets_[glyph + 1] : imageWidth;
        if (left < right && penX >= -kFarAway)
            canvas.blit(*image_, PixelRect{left, 0, right, charHeight_}, static_cast<int>(penX),
                        static_cast<int>(penY));
        penX += widths_[glyph];
    }
}

}  // namespace sprinz
