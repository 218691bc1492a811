// A font drawn from a glyph strip ("SkinFont"): a picture holding the
// characters 32 to 126 side by side, and a description file giving the
// glyph height and widths. Both files lie in the module's folder.
#pragma once

#include <memory>

#include "image/image.h"
#include "skin/byte_source.h"
#include "skin/font.h"

namespace sprinz {

class BitmapFont : public Font {
public:
    static constexpr int kFirst = 32;
    static constexpr int kLast = 126;
    static constexpr int kGlyphs = kLast - kFirst + 1;  // 95

    // Reads the description and the picture named, from the module's
    // folder; none when they do not make a valid font.
    static std::unique_ptr<BitmapFont> load(const char* descriptionFile, const char* imageFile);
    // The same from another folder.
    static std::unique_ptr<BitmapFont> loadFrom(const char* folder, const char* descriptionFile,
                                                const char* imageFile);
    // The same from a description source and a picture already at hand.
    static std::unique_ptr<BitmapFont> build(ByteSource* description, std::unique_ptr<Image> image);

    ~BitmapFont() override;

    int height() const override { return charHeight_; }
    platform::FontHandle fontHandle() const override { return font_; }
    int textWidth(Canvas& canvas, const char* text) const override;
    void drawText(Canvas& canvas, const char* text, int x, int y, int width, int height,
                  int align) const override;

    int width(int character) const {
        return character >= kFirst && character <= kLast ? widths_[character - kFirst] : 0;
    }
    int offset(int glyph) const { return offsets_[glyph]; }

private:
    BitmapFont() = default;
    bool readDescription(ByteSource* description);
    int textWidth(const char* text) const;

    int charHeight_ = -1;
    int widths_[kGlyphs];
    int offsets_[kGlyphs + 1] = {};
    std::unique_ptr<Image> image_;
    platform::FontHandle font_ = nullptr;
};

}  // namespace sprinz
