// A decoded picture cut into equal frames, read row by row.
#pragma once

#include <memory>

#include "image/image.h"
#include "skin/skin_resource.h"

namespace sprinz {

class Canvas;

class ZImageResource : public SkinResource {
public:
    ZImageResource(std::unique_ptr<Image> image, int frameWidth, int frameHeight, int frameCount);
    const char* typeName() const override { return kImageResourceType; }

    // Blends frame n over the canvas with its top-left corner at the origin.
    // Nothing for a frame the picture does not hold.
    void drawFrame(Canvas& canvas, int n) const;

    const Image* image() const { return image_.get(); }
    int frameWidth() const { return frameWidth_; }
    int frameHeight() const { return frameHeight_; }
    int frameCount() const { return frameCount_; }
    int rows() const { return rows_; }
    int columns() const { return columns_; }

private:
    std::unique_ptr<Image> image_;
    int frameWidth_;
    int frameHeight_;
    int frameCount_;
    int rows_;
    int columns_;
};

}  // namespace sprinz
