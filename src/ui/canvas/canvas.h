// The editor's off-screen picture: a 32-bit top-down bitmap selected into a
// memory device context, a drawing rectangle every primitive works in, and
// the primitives themselves, written directly on the pixels.
//
// Pixels are 0x00RRGGBB words, rows top to bottom; every primitive writes
// the top byte as 0. Points given to primitives are relative to the drawing
// rectangle's origin. Text is drawn by the platform into context(); the
// clip region set by setClip keeps it inside the drawing rectangle.
#pragma once

#include <cstdint>
#include <memory>

#include "image/image.h"
#include "platform/drawing.h"
#include "ui/canvas/colour.h"
#include "ui/canvas/pixel_rect.h"
#include "ui/canvas/shape.h"

namespace sprinz {

class Canvas {
public:
    // A memory context compatible with `window` holding a width x height
    // bitmap, all black. Without either the canvas has no pixels and draws
    // nothing.
    Canvas(platform::DrawingContext window, int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool hasPixels() const { return pixels_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t* pixels() { return pixels_; }
    const std::uint32_t* pixels() const { return pixels_; }
    platform::DrawingContext context() const { return context_; }

    // The drawing rectangle: set to (x, y, w, h) held inside the canvas, with
    // a matching clip region for text; clearClip restores the whole canvas.
    void setClip(int x, int y, int w, int h);
    void clearClip();
    int originX() const { return originX_; }
    int originY() const { return originY_; }
    int clipWidth() const { return clipWidth_; }
    int clipHeight() const { return clipHeight_; }

    // The pixel rule of every primitive: the source colour at opacity
    // alpha / 255 times coverage over `pixel`, channel by channel in double
    // precision, rounded down.
    static std::uint32_t blend(std::uint32_t pixel, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                               std::uint8_t alpha, double coverage);

    // A rectangle starting left of or above the drawing rectangle is moved
    // to its edge, not cut; its right and bottom are cut.
    void fillRect(int x, int y, int w, int h, const Colour& colour);
    // From the smaller to the larger end, the larger excluded.
    void hLine(int y, int x0, int x1, const Colour& colour);
    void vLine(int x, int y0, int y1, const Colour& colour);

    // Anti-aliased: edge pixels are covered by 4 x 4 samples. Shapes are cut
    // at the right and bottom of the drawing rectangle, and at the canvas's
    // own left and top edges only.
    void fillShape(const Shape& shape, const Colour& colour);
    void fillDisc(double cx, double cy, double r, const Colour& colour);
    void thickLine(double x0, double y0, double x1, double y1, double width, const Colour& colour);

    // Blends the image's `source` rectangle, per pixel by its alpha, with
    // its top-left at `destination`. Nothing without any of the three. A
    // destination left of or above the drawing rectangle skips the source's
    // first columns or rows.
    void blit(const Image* image, const PixelRect* source, const PixelPoint* destination);
    void blit(const Image& image, const PixelRect& source, int dx, int dy);

    // An opaque copy of the top-left w x h pixels of the drawing rectangle;
    // none when that does not fit inside it.
    std::unique_ptr<Image> copyRect(int w, int h) const;

    // The whole bitmap to (0, 0) of a window's device context.
    bool copyToWindow(platform::DrawingContext window) const;

private:
    std::uint32_t& at(int x, int y) { return pixels_[static_cast<std::size_t>(originY_ + y) * width_ + (originX_ + x)]; }
    void blendAt(int x, int y, const Colour& colour, double coverage);

    int width_;
    int height_;
    platform::DrawingContext context_ = nullptr;
    platform::Bitmap bitmap_ = nullptr;
    platform::Bitmap previousBitmap_ = nullptr;
    platform::ClipRegion clipRegion_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
    int originX_ = 0;
    int originY_ = 0;
    int clipWidth_;
    int clipHeight_;
    // Edge pixels: samples x samples points, step apart, weight each.
    int samples_ = 4;
    double sampleStep_ = 0.25;
    double sampleWeight_ = 0.0625;
};

}  // namespace sprinz
