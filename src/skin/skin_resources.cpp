#include "skin/skin_resources.h"

#include "skin/colour_resource.h"
#include "skin/skin.h"
#include "skin/skin_text.h"

namespace sprinz {

namespace {

unsigned char lowByte(const char* text) { return static_cast<unsigned char>(readNumber(text) & 0xFF); }

std::unique_ptr<SkinResource> makeColour(SkinArguments args) {
    Colour c;
    c.red = lowByte(args[0]);
    c.green = lowByte(args[1]);
    c.blue = lowByte(args[2]);
    c.alpha = 255;
    return std::make_unique<ZColourResource>(c);
}

}  // namespace

std::unique_ptr<SkinResource> createSkinResource(Skin& /*skin*/, const char* kind, SkinArguments args) {
    if (sameWord(kind, "RGBColour")) return args.count == 3 ? makeColour(args) : nullptr;
    return nullptr;
}

}  // namespace sprinz
