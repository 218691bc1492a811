#include "skin/gdi_font.h"

#include <cstdlib>

#include "ui/canvas/canvas.h"

namespace sprinz {

platform::LogicalFont skinFontSpec(int cellHeight) {
    platform::LogicalFont logical;
    logical.height = cellHeight;
    logical.weight = platform::kFontWeightNormal;
    logical.charSet = platform::kOemCharSet;
    logical.pitchAndFamily = platform::kFamilySwiss;
    return logical;
}

GdiFont::GdiFont(int size, Colour colour)
    : colour_(colour), size_(size), font_(platform::createFont(skinFontSpec(size))) {}

GdiFont::~GdiFont() {
    if (font_ != nullptr) platform::deleteFont(font_);
}

int GdiFont::textWidth(Canvas& canvas, const char* text) const {
    if (text == nullptr || canvas.context() == nullptr) return 0;
    // Without a platform font the context's own font measures.
    platform::FontHandle previous = font_ != nullptr ? platform::selectFont(canvas.context(), font_) : nullptr;
    platform::TextRect rect{0, 0, 0, 0};
    platform::drawText(canvas.context(), text, &rect,
                       platform::text_format::kCalcRect | platform::text_format::kSkinLeft);
    if (font_ != nullptr) platform::selectFont(canvas.context(), previous);
    return std::abs(rect.right - rect.left);
}

void GdiFont::drawText(Canvas& canvas, const char* text, int x, int y, int width, int height, int align) const {
    if (text == nullptr || canvas.context() == nullptr) return;
    unsigned format = platform::text_format::kSkinLeft;
    if (align == kAlignCentre) format = platform::text_format::kSkinCentre;
    if (align == kAlignRight) format = platform::text_format::kSkinRight;
    platform::FontHandle previous = font_ != nullptr ? platform::selectFont(canvas.context(), font_) : nullptr;
    platform::setTransparentBackground(canvas.context());
    platform::setTextColour(canvas.context(), colour_.red, colour_.green, colour_.blue);
    const int left = canvas.originX() + x;
    const int top = canvas.originY() + y;
    platform::TextRect rect{left, top, left + width, top + height};
    platform::drawText(canvas.context(), text, &rect, format);
    if (font_ != nullptr) platform::selectFont(canvas.context(), previous);
}

}  // namespace sprinz
