// Drawing surfaces in plain memory, behaving as the Windows graphics service
// does for what the editor uses: memory contexts that hold one bitmap, one
// font and one rectangular clip region each, and block copies between them.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/drawing.h"
#include "platform/drawing_objects.h"
#include "platform/headless/drawing_headless.h"

namespace platform {

namespace {

// What a new context holds: a 1 x 1 bitmap without pixels of its own, and
// the system font.
BitmapObject* stockBitmap() {
    static BitmapObject bitmap = [] {
        BitmapObject b;
        b.stock = true;
        b.width = 1;
        b.height = 1;
        return b;
    }();
    return &bitmap;
}

FontObject* stockFont() {
    static FontObject font = [] {
        FontObject f;
        f.stock = true;
        f.logical.height = 16;
        f.logical.weight = kFontWeightNormal;
        return f;
    }();
    return &font;
}

void freeBitmap(BitmapObject* bitmap) {
    std::free(bitmap->pixels);
    delete bitmap;
}

void releaseBitmap(BitmapObject* bitmap) {
    if (bitmap == nullptr || bitmap->stock) return;
    --bitmap->selections;
    if (bitmap->deleted && bitmap->selections == 0) freeBitmap(bitmap);
}

void releaseFont(FontObject* font) {
    if (font == nullptr || font->stock) return;
    --font->selections;
    if (font->deleted && font->selections == 0) delete font;
}

}  // namespace

ClipRegionObject drawableArea(const DrawingContextObject& context) {
    ClipRegionObject area;
    const BitmapObject* bitmap = context.bitmap;
    if (bitmap == nullptr || bitmap->pixels == nullptr) return area;
    area.right = bitmap->width;
    area.bottom = bitmap->height;
    if (context.clipped) {
        area.left = std::max(area.left, context.clip.left);
        area.top = std::max(area.top, context.clip.top);
        area.right = std::min(area.right, context.clip.right);
        area.bottom = std::min(area.bottom, context.clip.bottom);
    }
    if (area.right < area.left) area.right = area.left;
    if (area.bottom < area.top) area.bottom = area.top;
    return area;
}

DrawingContext createMemoryContext(DrawingContext) {
    DrawingContextObject* context = new (std::nothrow) DrawingContextObject;
    if (context == nullptr) return nullptr;
    context->bitmap = stockBitmap();
    context->font = stockFont();
    return counted(context);
}

void deleteMemoryContext(DrawingContext context) {
    if (context == nullptr) return;
    uncount();
    releaseBitmap(context->bitmap);
    releaseFont(context->font);
    delete context;
}

Bitmap createBitmap32(DrawingContext context, int width, int height, std::uint32_t** pixels) {
    *pixels = nullptr;
    if (context == nullptr || width < 1 || height < 1) return nullptr;
    // The size in bytes must fit a 32-bit signed field, as in the bitmap header.
    if (static_cast<std::int64_t>(width) * height > INT32_MAX / 4) return nullptr;
    BitmapObject* bitmap = new (std::nothrow) BitmapObject;
    if (bitmap == nullptr) return nullptr;
    bitmap->width = width;
    bitmap->height = height;
    bitmap->pixels = static_cast<std::uint32_t*>(
        std::calloc(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), sizeof(std::uint32_t)));
    if (bitmap->pixels == nullptr) {
        delete bitmap;
        return nullptr;
    }
    *pixels = bitmap->pixels;
    return counted(bitmap);
}

Bitmap selectBitmap(DrawingContext context, Bitmap bitmap) {
    if (context == nullptr || bitmap == nullptr || bitmap->deleted) return nullptr;
    // A bitmap can be selected into one memory context at a time.
    if (!bitmap->stock && bitmap->selections > 0 && context->bitmap != bitmap) return nullptr;
    BitmapObject* previous = context->bitmap;
    if (previous == bitmap) return previous;
    if (!bitmap->stock) ++bitmap->selections;
    context->bitmap = bitmap;
    if (previous != nullptr && !previous->stock) {
        --previous->selections;
        // A bitmap deleted while selected goes once it is no longer in use.
        if (previous->deleted && previous->selections == 0) {
            freeBitmap(previous);
            return nullptr;
        }
    }
    return previous;
}

void deleteBitmap(Bitmap bitmap) {
    if (bitmap == nullptr || bitmap->stock || bitmap->deleted) return;
    uncount();
    bitmap->deleted = true;
    if (bitmap->selections == 0) freeBitmap(bitmap);
}

ClipRegion createRectRegion(int left, int top, int right, int bottom) {
    ClipRegionObject* region = new (std::nothrow) ClipRegionObject;
    if (region == nullptr) return nullptr;
    // An inverted rectangle is ordered, as the graphics service does.
    region->left = std::min(left, right);
    region->right = std::max(left, right);
    region->top = std::min(top, bottom);
    region->bottom = std::max(top, bottom);
    return counted(region);
}

void selectClipRegion(DrawingContext context, ClipRegion region) {
    if (context == nullptr) return;
    context->clipped = region != nullptr;
    if (region != nullptr) context->clip = *region;
}

void deleteRegion(ClipRegion region) {
    if (region == nullptr) return;
    uncount();
    delete region;
}

FontHandle createFont(const LogicalFont& logical) {
    FontObject* font = new (std::nothrow) FontObject;
    if (font == nullptr) return nullptr;
    font->logical = logical;
    font->logical.faceName[sizeof font->logical.faceName - 1] = '\0';
    return counted(font);
}

FontHandle selectFont(DrawingContext context, FontHandle font) {
    if (context == nullptr || font == nullptr || font->deleted) return nullptr;
    FontObject* previous = context->font;
    if (previous == font) return previous;
    if (!font->stock) ++font->selections;
    context->font = font;
    if (previous != nullptr && !previous->stock) {
        --previous->selections;
        // A font deleted while selected goes once it is no longer in use.
        if (previous->deleted && previous->selections == 0) {
            delete previous;
            return nullptr;
        }
    }
    return previous;
}

void deleteFont(FontHandle font) {
    if (font == nullptr || font->stock || font->deleted) return;
    uncount();
    font->deleted = true;
    if (font->selections == 0) delete font;
}

void setTransparentBackground(DrawingContext context) {
    if (context != nullptr) context->transparent = true;
}

void setTextColour(DrawingContext context, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    if (context == nullptr) return;
    context->textRed = red;
    context->textGreen = green;
    context->textBlue = blue;
}

bool copyToWindow(DrawingContext target, int x, int y, int width, int height, DrawingContext source, int sourceX,
                  int sourceY) {
    if (target == nullptr || source == nullptr) return false;
    const BitmapObject* from = source->bitmap;
    if (from == nullptr || from->pixels == nullptr) return false;
    const ClipRegionObject to = drawableArea(*target);
    if (to.right <= to.left || to.bottom <= to.top) return true;
    // Cut the block to the target's drawable area and to the source bitmap,
    // in 64 bits so that no sum wraps.
    std::int64_t x0 = x, y0 = y, x1 = static_cast<std::int64_t>(x) + width, y1 = static_cast<std::int64_t>(y) + height;
    const std::int64_t dx = static_cast<std::int64_t>(sourceX) - x, dy = static_cast<std::int64_t>(sourceY) - y;
    x0 = std::max({x0, static_cast<std::int64_t>(to.left), -dx});
    y0 = std::max({y0, static_cast<std::int64_t>(to.top), -dy});
    x1 = std::min({x1, static_cast<std::int64_t>(to.right), from->width - dx});
    y1 = std::min({y1, static_cast<std::int64_t>(to.bottom), from->height - dy});
    if (x1 <= x0 || y1 <= y0) return true;
    std::uint32_t* into = target->bitmap->pixels;
    const int intoWidth = target->bitmap->width;
    for (std::int64_t row = y0; row < y1; ++row) {
        // memmove: source and target may be the same bitmap.
        std::memmove(into + row * intoWidth + x0, from->pixels + (row + dy) * from->width + (x0 + dx),
                     static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t));
    }
    return true;
}

}  // namespace platform
