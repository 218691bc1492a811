// A font the skin's controls draw text with: a platform font in one colour,
// or glyphs cut from a picture. Coordinates are relative to the canvas
// origin; align is 0 left, 1 centred, 2 right.
#pragma once

#include "platform/drawing.h"
#include "ui/canvas/pixel_rect.h"

namespace sprinz {

class Canvas;

enum TextAlign { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

class Font {
public:
    Font() = default;
    virtual ~Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    virtual int height() const = 0;
    // The platform font, for text-entry boxes; may be none.
    virtual platform::FontHandle fontHandle() const = 0;
    virtual int textWidth(Canvas& canvas, const char* text) const = 0;
    virtual void drawText(Canvas& canvas, const char* text, int x, int y, int width, int height,
                          int align) const = 0;
    void drawTextInRect(Canvas& canvas, const char* text, const PixelRect& rect, int align) const {
        drawText(canvas, text, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, align);
    }
};

// The logical font both kinds ask the platform for, at a cell height.
platform::LogicalFont skinFontSpec(int cellHeight);

}  // namespace sprinz
