// Drawing surfaces and text on the Windows graphics service (GDI).
#include <windows.h>

#include <cstring>

#include "platform/drawing.h"
#include "platform/drawing_objects.h"

namespace platform {

namespace {

HDC hdc(DrawingContext context) { return reinterpret_cast<HDC>(context); }
HBITMAP hbitmap(Bitmap bitmap) { return reinterpret_cast<HBITMAP>(bitmap); }
HRGN hrgn(ClipRegion region) { return reinterpret_cast<HRGN>(region); }
HFONT hfont(FontHandle font) { return reinterpret_cast<HFONT>(font); }

}  // namespace

DrawingContext createMemoryContext(DrawingContext compatible) {
    return counted(reinterpret_cast<DrawingContext>(CreateCompatibleDC(hdc(compatible))));
}

void deleteMemoryContext(DrawingContext context) {
    if (context != nullptr && DeleteDC(hdc(context))) uncount();
}

Bitmap createBitmap32(DrawingContext context, int width, int height, std::uint32_t** pixels) {
    *pixels = nullptr;
    if (context == nullptr || width < 1 || height < 1) return nullptr;
    BITMAPINFO info;
    std::memset(&info, 0, sizeof info);
    BITMAPINFOHEADER& header = info.bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);  // 40
    header.biWidth = width;
    header.biHeight = -height;  // negative: rows top to bottom
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(width) * static_cast<DWORD>(height) * 4;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(hdc(context), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr) {
        if (bitmap != nullptr) DeleteObject(bitmap);
        return nullptr;
    }
    *pixels = static_cast<std::uint32_t*>(bits);
    return counted(reinterpret_cast<Bitmap>(bitmap));
}

Bitmap selectBitmap(DrawingContext context, Bitmap bitmap) {
    if (context == nullptr || bitmap == nullptr) return nullptr;
    return reinterpret_cast<Bitmap>(SelectObject(hdc(context), hbitmap(bitmap)));
}

void deleteBitmap(Bitmap bitmap) {
    if (bitmap != nullptr && DeleteObject(hbitmap(bitmap))) uncount();
}

ClipRegion createRectRegion(int left, int top, int right, int bottom) {
    return counted(reinterpret_cast<ClipRegion>(CreateRectRgn(left, top, right, bottom)));
}

void selectClipRegion(DrawingContext context, ClipRegion region) {
    if (context != nullptr) SelectClipRgn(hdc(context), hrgn(region));
}

void deleteRegion(ClipRegion region) {
    if (region != nullptr && DeleteObject(hrgn(region))) uncount();
}

FontHandle createFont(const LogicalFont& logical) {
    LOGFONTA lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = logical.height;
    lf.lfWidth = logical.width;
    lf.lfEscapement = logical.escapement;
    lf.lfOrientation = logical.orientation;
    lf.lfWeight = logical.weight;
    lf.lfItalic = logical.italic;
    lf.lfUnderline = logical.underline;
    lf.lfStrikeOut = logical.strikeOut;
    lf.lfCharSet = logical.charSet;
    lf.lfOutPrecision = logical.outPrecision;
    lf.lfClipPrecision = logical.clipPrecision;
    lf.lfQuality = logical.quality;
    lf.lfPitchAndFamily = logical.pitchAndFamily;
    static_assert(sizeof lf.lfFaceName == sizeof logical.faceName, "face name buffers differ");
    std::memcpy(lf.lfFaceName, logical.faceName, sizeof lf.lfFaceName);
    lf.lfFaceName[sizeof lf.lfFaceName - 1] = '\0';
    return counted(reinterpret_cast<FontHandle>(CreateFontIndirectA(&lf)));
}

FontHandle selectFont(DrawingContext context, FontHandle font) {
    if (context == nullptr || font == nullptr) return nullptr;
    return reinterpret_cast<FontHandle>(SelectObject(hdc(context), hfont(font)));
}

void deleteFont(FontHandle font) {
    if (font != nullptr && DeleteObject(hfont(font))) uncount();
}

void setTransparentBackground(DrawingContext context) {
    if (context != nullptr) SetBkMode(hdc(context), TRANSPARENT);
}

void setTextColour(DrawingContext context, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    if (context != nullptr) SetTextColor(hdc(context), RGB(red, green, blue));
}

int drawText(DrawingContext context, const char* text, TextRect* rect, unsigned format) {
    if (context == nullptr || text == nullptr || rect == nullptr) return 0;
    RECT r = {rect->left, rect->top, rect->right, rect->bottom};
    const int height = DrawTextA(hdc(context), text, -1, &r, format);
    rect->left = r.left;
    rect->top = r.top;
    rect->right = r.right;
    rect->bottom = r.bottom;
    return height;
}

bool copyToWindow(DrawingContext target, int x, int y, int width, int height, DrawingContext source, int sourceX,
                  int sourceY) {
    if (target == nullptr || source == nullptr) return false;
    return BitBlt(hdc(target), x, y, width, height, hdc(source), sourceX, sourceY, SRCCOPY) != 0;
}

}  // namespace platform
