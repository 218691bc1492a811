#pragma once

#include "skin/skin_resource.h"

namespace sprinz {

// Red, green, blue, alpha, in that byte order; the layout the canvas takes.
struct Colour {
    unsigned char red = 0, green = 0, blue = 0, alpha = 255;
};

class ZColourResource : public SkinResource {
public:
    explicit ZColourResource(Colour colour) : colour_(colour) {}
    const char* typeName() const override { return kColourResourceType; }
    const Colour& colour() const { return colour_; }

private:
    Colour colour_;
};

}  // namespace sprinz
