// Off-screen drawing surfaces and platform text: memory device contexts,
// 32-bit top-down bitmaps, rectangular clip regions, fonts and single-line
// text, and the block copy to a window. The canvas does its own pixel work
// and comes here only for these objects.
//
// Handles are opaque; on Windows they are the graphics service's own
// objects (HDC, HBITMAP, HRGN, HFONT), so they can be handed to window calls.
#pragma once

#include <cstdint>

namespace platform {

struct DrawingContextObject;
struct BitmapObject;
struct ClipRegionObject;
struct FontObject;

// A device context: a window's, or a memory one made here.
using DrawingContext = DrawingContextObject*;
using Bitmap = BitmapObject*;
using ClipRegion = ClipRegionObject*;
using FontHandle = FontObject*;

// A memory device context compatible with `compatible` (null: the screen).
// Null on failure.
DrawingContext createMemoryContext(DrawingContext compatible);
void deleteMemoryContext(DrawingContext context);

// A bitmap of width x height 32-bit words, rows top to bottom with no
// padding, all zero. *pixels receives the words, which live as long as the
// bitmap. Null (and *pixels null) on failure or a side below 1.
Bitmap createBitmap32(DrawingContext context, int width, int height, std::uint32_t** pixels);
// Selects a bitmap into a memory context; answers the bitmap held before.
Bitmap selectBitmap(DrawingContext context, Bitmap bitmap);
// A bitmap must not be selected when it is deleted.
void deleteBitmap(Bitmap bitmap);

// A rectangle from (left, top) to (right, bottom), right and bottom excluded.
ClipRegion createRectRegion(int left, int top, int right, int bottom);
// The context keeps its own copy, so the region may be deleted afterwards.
// Null removes the clip.
void selectClipRegion(DrawingContext context, ClipRegion region);
void deleteRegion(ClipRegion region);

// The fields of a logical font, as the graphics service takes them.
// height > 0 asks for that cell height (ascent + descent) in pixels,
// height < 0 for that character height, 0 for a default size.
struct LogicalFont {
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    char faceName[32] = {};
};

// Common values of the fields above.
constexpr std::int32_t kFontWeightNormal = 400;
constexpr std::uint8_t kOemCharSet = 255;
constexpr std::uint8_t kFamilySwiss = 0x20;  // with default pitch

// Null on failure.
FontHandle createFont(const LogicalFont& logical);
// Answers the font held before.
FontHandle selectFont(DrawingContext context, FontHandle font);
// A font must not be selected when it is deleted.
void deleteFont(FontHandle font);

// Text leaves the pixels behind the glyphs as they are.
void setTransparentBackground(DrawingContext context);
void setTextColour(DrawingContext context, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

struct TextRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

// Format bits of drawText, with the graphics service's values.
namespace text_format {
constexpr unsigned kLeft = 0x000;
constexpr unsigned kCenter = 0x001;
constexpr unsigned kRight = 0x002;
constexpr unsigned kVCenter = 0x004;
constexpr unsigned kSingleLine = 0x020;
constexpr unsigned kNoClip = 0x100;
constexpr unsigned kCalcRect = 0x400;
constexpr unsigned kNoPrefix = 0x800;
// What the skin's platform fonts use: one line, centred vertically in the
// box, not cut at the box (the clip region still applies).
constexpr unsigned kSkinLeft = kNoClip | kSingleLine | kVCenter;  // 0x124
constexpr unsigned kSkinCentre = kSkinLeft | kCenter;             // 0x125
constexpr unsigned kSkinRight = kSkinLeft | kRight;               // 0x126
}  // namespace text_format

// Draws a NUL-terminated 8-bit text into `rect` with the selected font and
// text colour, within the context's clip region. With kCalcRect nothing is
// drawn: `rect` gets the text's extent (right = left + width). Without
// kNoPrefix an '&' underlines the next character and "&&" shows one '&'.
// Answers the height of the text, 0 on failure.
int drawText(DrawingContext context, const char* text, TextRect* rect, unsigned format);

// How many contexts, bitmaps, regions and fonts made here are not deleted
// yet: a leak check that works where the system keeps no count of its own.
int liveDrawingObjects();

// Copies width x height pixels from (sourceX, sourceY) of `source` to (x, y)
// of `target` unchanged. False on failure.
bool copyToWindow(DrawingContext target, int x, int y, int width, int height, DrawingContext source, int sourceX,
                  int sourceY);

}  // namespace platform
