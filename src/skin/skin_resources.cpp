#include "skin/skin_resources.h"

#include "image/png_loaders.h"
#include "skin/bitmap_font.h"
#include "skin/colour_resource.h"
#include "skin/font_resource.h"
#include "skin/gdi_font.h"
#include "skin/image_resource.h"
#include "skin/skin.h"
#include "skin/skin_text.h"

namespace sprinz {

namespace {

unsigned char lowByte(const char* text) { return static_cast<unsigned char>(readNumber(text) & 0xFF); }

std::unique_ptr<SkinResource> makeColour(SkinArguments args) {
    const Colour c{lowByte(args[0]), lowByte(args[1]), lowByte(args[2]), 255};
    return std::make_unique<ZColourResource>(c);
}

std::unique_ptr<SkinResource> makeImage(SkinArguments args) {
    std::unique_ptr<Image> image = loadPngResource(args[0], args[1]);
    if (!image) return nullptr;
    return std::make_unique<ZImageResource>(std::move(image), readNumber(args[2]), readNumber(args[3]),
                                            readNumber(args[4]));
}

// The colour is looked up now, so it must come from an earlier line.
std::unique_ptr<SkinResource> makeDefFont(Skin& skin, SkinArguments args) {
    const int size = readNumber(args[0]);
    const SkinResource* colour = skin.findResource(args[1]);
    if (size < 1 || colour == nullptr || !colour->isA(kColourResourceType)) return nullptr;
    const Colour& c = static_cast<const ZColourResource*>(colour)->colour();
    return std::make_unique<ZFontResource>(std::make_unique<GdiFont>(size, c));
}

std::unique_ptr<SkinResource> makeSkinFont(SkinArguments args) {
    std::unique_ptr<BitmapFont> font = BitmapFont::load(args[0], args[1]);
    if (!font) return nullptr;
    return std::make_unique<ZFontResource>(std::move(font));
}

}  // namespace

std::unique_ptr<SkinResource> createSkinResource(Skin& skin, const char* kind, SkinArguments args) {
    if (sameWord(kind, "PngResource")) return args.count == 5 ? makeImage(args) : nullptr;
    if (sameWord(kind, "RGBColour")) return args.count == 3 ? makeColour(args) : nullptr;
    if (sameWord(kind, "DefFont")) return args.count == 2 ? makeDefFont(skin, args) : nullptr;
    if (sameWord(kind, "SkinFont")) return args.count == 2 ? makeSkinFont(args) : nullptr;
    return nullptr;
}

}  // namespace sprinz
