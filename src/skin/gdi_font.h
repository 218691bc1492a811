// A platform font in one colour ("DefFont").
#pragma once

#include "skin/font.h"
#include "ui/canvas/colour.h"

namespace sprinz {

class GdiFont : public Font {
public:
    // Without a platform font the font still exists and draws nothing.
    GdiFont(int size, Colour colour);
    ~GdiFont() override;

    int height() const override { return size_; }
    platform::FontHandle fontHandle() const override { return font_; }
    int textWidth(Canvas& canvas, const char* text) const override;
    void drawText(Canvas& canvas, const char* text, int x, int y, int width, int height,
                  int align) const override;
    const Colour& colour() const { return colour_; }

private:
    Colour colour_;
    int size_;
    platform::FontHandle font_;
};

}  // namespace sprinz
