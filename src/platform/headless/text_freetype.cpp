// Single-line text for the headless backend, rendered with FreeType from
// Liberation Sans (the face Wine's font mapper picks for the skin's fonts,
// so the widths agree pixel for pixel; DejaVu Sans when it is missing) and
// placed the way the Windows text call places it:
//  - the cell (the face's Windows ascent plus descent) is the requested
//    height, split into ascent and descent by the face's own proportion,
//    and the glyphs have the whole pixel size Windows picks for that cell;
//  - the advance of each character is a whole number of pixels and the
//    text's width is their sum, without kerning;
//  - centred text starts at (left + right - width) / 2 and a vertically
//    centred cell at (top + bottom - cell) / 2, both truncated toward zero;
//    right-aligned text ends at the box's right edge;
//  - glyphs are cut to the bitmap and the clip region (and to the box
//    without the no-clip bit) and blended in the text colour by coverage.
// Bytes are read in the Windows Western code page.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/drawing.h"
#include "platform/headless/drawing_headless.h"

namespace platform {

namespace {

// Where Debian and other systems put the face when fontconfig has none.
const char* const kKnownFontPaths[] = {
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
    "/usr/local/share/fonts/DejaVuSans.ttf",
};
const char kFamily[] = "Liberation Sans";

bool fileExists(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

// fontconfig's answer when it has the family itself; otherwise the first
// known path that exists; otherwise whatever fontconfig matched instead.
std::string findFontFile() {
    std::string exact, substitute;
    if (FcConfig* config = FcInitLoadConfigAndFonts()) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFamily));
        if (pattern != nullptr) {
            FcConfigSubstitute(config, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
                FcChar8* file = nullptr;
                FcChar8* family = nullptr;
                if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
                    const bool same = FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                                      std::strcmp(reinterpret_cast<const char*>(family), kFamily) == 0;
                    (same ? exact : substitute) = reinterpret_cast<const char*>(file);
                }
                FcPatternDestroy(match);
            }
            FcPatternDestroy(pattern);
        }
        FcConfigDestroy(config);
    }
    if (!exact.empty()) return exact;
    for (const char* path : kKnownFontPaths) {
        if (fileExists(path)) return path;
    }
    return substitute;
}

// One face for the whole process, loaded on first use. FreeType objects are
// not safe to share between threads, so every use holds the lock.
struct TextFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int cellUnits = 0;    // Windows ascent + descent, in font units
    int ascentUnits = 0;  // Windows ascent

    TextFace() {
        if (FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            return;
        }
        const std::string path = findFontFile();
        if (path.empty() || FT_New_Face(library, path.c_str(), 0, &face) != 0) {
            face = nullptr;
            return;
        }
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
            ascentUnits = os2->usWinAscent;
            cellUnits = os2->usWinAscent + os2->usWinDescent;
        } else {
            ascentUnits = face->ascender;
            cellUnits = face->ascender - face->descender;
        }
        if (cellUnits <= 0) {
            FT_Done_Face(face);
            face = nullptr;
        }
    }
    ~TextFace() {
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }
    TextFace(const TextFace&) = delete;
    TextFace& operator=(const TextFace&) = delete;
};

std::mutex& textLock() {
    static std::mutex lock;
    return lock;
}

TextFace& textFace() {
    static TextFace face;
    return face;
}

// The pixel sizes of a font: its cell and the part of it above the baseline.
struct LineMetrics {
    int cell = 0;
    int ascent = 0;
    int underlineOffset = 1;  // below the baseline
    int underlineThickness = 1;
};

constexpr int kLargestCell = 2048;

// Sizes the face for `logical` and answers its metrics; false when it cannot.
// Glyphs are rendered at the whole pixel size the Windows font mapper picks
// for a cell height: the nearest one, or the next smaller if the nearest
// would make the cell taller than asked.
bool sizeFace(TextFace& text, const LogicalFont& logical, LineMetrics* metrics) {
    FT_Face face = text.face;
    const double units = text.cellUnits;
    const double unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    long ppem = 0;
    long cell = 0;
    if (logical.height < 0) {
        ppem = -static_cast<long>(logical.height);
        if (ppem > kLargestCell) return false;
        cell = std::lround(units * ppem / unitsPerEm);
    } else {
        cell = logical.height == 0 ? 16 : logical.height;
        if (cell > kLargestCell) return false;
        ppem = std::lround(unitsPerEm * cell / units);
        if (ppem > 1 && std::lround(units * ppem / unitsPerEm) > cell) --ppem;
    }
    if (ppem < 1 || cell < 1 || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem)) != 0) return false;
    metrics->cell = static_cast<int>(cell);
    metrics->ascent = static_cast<int>(std::lround(cell * text.ascentUnits / units));
    const double scale = ppem / unitsPerEm;
    metrics->underlineOffset = std::max(1, static_cast<int>(std::lround(-face->underline_position * scale)));
    metrics->underlineThickness = std::max(1, static_cast<int>(std::lround(face->underline_thickness * scale)));
    return true;
}

// Western code page to Unicode: 0x80 to 0x9F differ from Latin-1.
const std::uint16_t kWestern80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::uint32_t toUnicode(unsigned char c) { return c >= 0x80 && c < 0xA0 ? kWestern80[c - 0x80] : c; }

struct ShownCharacter {
    FT_UInt glyph;
    int advance;  // whole pixels
    bool underlined;
};

// The characters that show, after '&' prefixes, with their advances.
std::vector<ShownCharacter> layOut(FT_Face face, const char* text, bool prefixes) {
    std::vector<ShownCharacter> shown;
    for (const char* p = text; *p != '\0'; ++p) {
        bool underlined = false;
        if (prefixes && *p == '&') {
            ++p;
            if (*p == '\0') break;
            underlined = *p != '&';
        }
        ShownCharacter c;
        c.glyph = FT_Get_Char_Index(face, toUnicode(static_cast<unsigned char>(*p)));
        c.advance = 0;
        c.underlined = underlined;
        if (FT_Load_Glyph(face, c.glyph, FT_LOAD_DEFAULT) == 0) {
            c.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
        }
        shown.push_back(c);
    }
    return shown;
}

struct Target {
    std::uint32_t* pixels;
    int stride;
    ClipRegionObject area;  // what may be touched
    std::uint8_t red, green, blue;
};

// Coverage 0..255 of the colour over one pixel; the fourth byte becomes 0.
void blendPixel(const Target& t, std::int64_t x, std::int64_t y, int coverage) {
    if (x < t.area.left || x >= t.area.right || y < t.area.top || y >= t.area.bottom || coverage <= 0) return;
    std::uint32_t& p = t.pixels[y * t.stride + x];
    const int keep = 255 - coverage;
    const int r = (t.red * coverage + static_cast<int>((p >> 16) & 0xFF) * keep + 127) / 255;
    const int g = (t.green * coverage + static_cast<int>((p >> 8) & 0xFF) * keep + 127) / 255;
    const int b = (t.blue * coverage + static_cast<int>(p & 0xFF) * keep + 127) / 255;
    p = (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

void fillSpan(const Target& t, std::int64_t x0, std::int64_t x1, std::int64_t y0, std::int64_t y1) {
    x0 = std::max<std::int64_t>(x0, t.area.left);
    x1 = std::min<std::int64_t>(x1, t.area.right);
    y0 = std::max<std::int64_t>(y0, t.area.top);
    y1 = std::min<std::int64_t>(y1, t.area.bottom);
    for (std::int64_t y = y0; y < y1; ++y) {
        for (std::int64_t x = x0; x < x1; ++x) blendPixel(t, x, y, 255);
    }
}

void drawGlyph(const Target& t, FT_Face face, FT_UInt glyph, std::int64_t penX, std::int64_t baseline) {
    if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) != 0) return;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    const std::int64_t left = penX + face->glyph->bitmap_left;
    const std::int64_t top = baseline - face->glyph->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            int coverage = 0;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                coverage = bitmap.num_grays > 1 ? line[column] * 255 / (bitmap.num_grays - 1) : 0;
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                coverage = (line[column >> 3] & (0x80 >> (column & 7))) != 0 ? 255 : 0;
            }
            blendPixel(t, left + column, top + row, coverage);
        }
    }
}

}  // namespace

int drawText(DrawingContext context, const char* text, TextRect* rect, unsigned format) {
    if (context == nullptr || text == nullptr || rect == nullptr) return 0;
    std::lock_guard<std::mutex> hold(textLock());
    TextFace& loaded = textFace();
    if (loaded.face == nullptr) return 0;
    LineMetrics metrics;
    const LogicalFont logical = context->font != nullptr ? context->font->logical : LogicalFont();
    if (!sizeFace(loaded, logical, &metrics)) return 0;
    FT_Face face = loaded.face;

    const std::vector<ShownCharacter> shown = layOut(face, text, (format & text_format::kNoPrefix) == 0);
    std::int64_t width = 0;
    for (const ShownCharacter& c : shown) width += c.advance;

    if ((format & text_format::kCalcRect) != 0) {
        rect->right = static_cast<std::int32_t>(rect->left + width);
        rect->bottom = rect->top + metrics.cell;
        return metrics.cell;
    }

    const std::int64_t left = rect->left, right = rect->right, top = rect->top, bottom = rect->bottom;
    std::int64_t x = left;
    if ((format & text_format::kCenter) != 0) {
        x = (left + right - width) / 2;
    } else if ((format & text_format::kRight) != 0) {
        x = right - width;
    }
    std::int64_t cellTop = top;
    if ((format & text_format::kSingleLine) != 0) {
        constexpr unsigned kBottom = 0x008;
        if ((format & text_format::kVCenter) != 0) {
            cellTop = (top + bottom - metrics.cell) / 2;
        } else if ((format & kBottom) != 0) {
            cellTop = bottom - metrics.cell;
        }
    }

    Target target{context->bitmap->pixels, context->bitmap->width, drawableArea(*context), 0, 0, 0};
    if ((format & text_format::kNoClip) == 0) {
        target.area.left = static_cast<int>(std::max<std::int64_t>(target.area.left, std::min(left, right)));
        target.area.right = static_cast<int>(std::min<std::int64_t>(target.area.right, std::max(left, right)));
        target.area.top = static_cast<int>(std::max<std::int64_t>(target.area.top, std::min(top, bottom)));
        target.area.bottom = static_cast<int>(std::min<std::int64_t>(target.area.bottom, std::max(top, bottom)));
    }
    if (target.pixels == nullptr || target.area.right <= target.area.left || target.area.bottom <= target.area.top) {
        return metrics.cell;
    }

    if (!context->transparent) {
        target.red = context->backRed;
        target.green = context->backGreen;
        target.blue = context->backBlue;
        fillSpan(target, x, x + width, cellTop, cellTop + metrics.cell);
    }
    target.red = context->textRed;
    target.green = context->textGreen;
    target.blue = context->textBlue;
    const std::int64_t baseline = cellTop + metrics.ascent;
    std::int64_t pen = x;
    for (const ShownCharacter& c : shown) {
        drawGlyph(target, face, c.glyph, pen, baseline);
        if (c.underlined) {
            const std::int64_t y = baseline + metrics.underlineOffset;
            fillSpan(target, pen, pen + c.advance, y, y + metrics.underlineThickness);
        }
        pen += c.advance;
    }
    return metrics.cell;
}

}  // namespace platform
