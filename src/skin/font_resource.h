#pragma once

#include <memory>

#include "skin/font.h"
#include "skin/skin_resource.h"

namespace sprinz {

class ZFontResource : public SkinResource {
public:
    explicit ZFontResource(std::unique_ptr<Font> font) : font_(std::move(font)) {}
    const char* typeName() const override { return kFontResourceType; }
    Font* font() const { return font_.get(); }

private:
    std::unique_ptr<Font> font_;
};

}  // namespace sprinz
