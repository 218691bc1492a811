#pragma once

#include "skin/skin_resource.h"
#include "ui/canvas/colour.h"

namespace sprinz {

class ZColourResource : public SkinResource {
public:
    explicit ZColourResource(Colour colour) : colour_(colour) {}
    const char* typeName() const override { return kColourResourceType; }
    const Colour& colour() const { return colour_; }

private:
    Colour colour_;
};

}  // namespace sprinz
