#include "ui/canvas/canvas.h"

#include <algorithm>
#include <cstring>

#include "ui/canvas/capsule_shape.h"
#include "ui/canvas/disc_shape.h"

namespace sprinz {

Canvas::Canvas(platform::DrawingContext window, int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), clipWidth_(width_), clipHeight_(height_) {
    context_ = platform::createMemoryContext(window);
    if (context_ == nullptr) return;
    std::uint32_t* pixels = nullptr;
    bitmap_ = platform::createBitmap32(context_, width_, height_, &pixels);
    if (bitmap_ == nullptr || pixels == nullptr) {
        platform::deleteBitmap(bitmap_);
        bitmap_ = nullptr;
        platform::deleteMemoryContext(context_);
        context_ = nullptr;
        return;
    }
    previousBitmap_ = platform::selectBitmap(context_, bitmap_);
    pixels_ = pixels;
    std::memset(pixels_, 0, static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * sizeof *pixels_);
}

Canvas::~Canvas() {
    clearClip();
    if (context_ == nullptr) return;
    if (previousBitmap_ != nullptr) platform::selectBitmap(context_, previousBitmap_);
    platform::deleteBitmap(bitmap_);
    platform::deleteMemoryContext(context_);
}

void Canvas::setClip(int x, int y, int w, int h) {
    clearClip();
    const int left = std::min(std::max(x, 0), width_);
    const int top = std::min(std::max(y, 0), height_);
    // Only an extent reaching past the canvas is cut; a negative one stays.
    if (static_cast<long long>(left) + w > width_) w = width_ - left;
    if (static_cast<long long>(top) + h > height_) h = height_ - top;
    originX_ = left;
    originY_ = top;
    clipWidth_ = w;
    clipHeight_ = h;
    if (context_ == nullptr) return;
    clipRegion_ = platform::createRectRegion(left, top, left + w, top + h);
    platform::selectClipRegion(context_, clipRegion_);
}

void Canvas::clearClip() {
    if (clipRegion_ != nullptr) {
        platform::selectClipRegion(context_, nullptr);
        platform::deleteRegion(clipRegion_);
        clipRegion_ = nullptr;
    }
    originX_ = 0;
    originY_ = 0;
    clipWidth_ = width_;
    clipHeight_ = height_;
}

std::uint32_t Canvas::blend(std::uint32_t pixel, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                            std::uint8_t alpha, double coverage) {
    // This order and precision are the rule, not an approximation of it:
    // stored pictures depend on the exact rounding.
    const double a = (alpha * 0.00392156862745098) * coverage;
    const double dr = static_cast<double>((pixel >> 16) & 0xFF);
    const double dg = static_cast<double>((pixel >> 8) & 0xFF);
    const double db = static_cast<double>(pixel & 0xFF);
    const auto r = static_cast<std::uint32_t>(a * (red - dr) + dr);
    const auto g = static_cast<std::uint32_t>(a * (green - dg) + dg);
    const auto b = static_cast<std::uint32_t>(a * (blue - db) + db);
    return (r << 16) | (g << 8) | b;
}

void Canvas::blendAt(int x, int y, const Colour& colour, double coverage) {
    std::uint32_t& p = at(x, y);
    p = blend(p, colour.red, colour.green, colour.blue, colour.alpha, coverage);
}

void Canvas::fillRect(int x, int y, int w, int h, const Colour& colour) {
    if (pixels_ == nullptr) return;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (static_cast<long long>(x) + w > clipWidth_) w = clipWidth_ - x;
    if (static_cast<long long>(y) + h > clipHeight_) h = clipHeight_ - y;
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) blendAt(x + i, y + j, colour, 1.0);
    }
}

void Canvas::vLine(int x, int y0, int y1, const Colour& colour) {
    if (pixels_ == nullptr || x < 0 || x >= clipWidth_) return;
    const int limit = std::max(clipHeight_, 0);
    y0 = std::min(std::max(y0, 0), limit);
    y1 = std::min(std::max(y1, 0), limit);
    for (int y = std::min(y0, y1); y < std::max(y0, y1); ++y) blendAt(x, y, colour, 1.0);
}

void Canvas::hLine(int y, int x0, int x1, const Colour& colour) {
    if (pixels_ == nullptr || y < 0 || y >= clipHeight_) return;
    const int limit = std::max(clipWidth_, 0);
    x0 = std::min(std::max(x0, 0), limit);
    x1 = std::min(std::max(x1, 0), limit);
    for (int x = std::min(x0, x1); x < std::max(x0, x1); ++x) blendAt(x, y, colour, 1.0);
}

void Canvas::fillShape(const Shape& shape, const Colour& colour) {
    if (pixels_ == nullptr) return;
    const PixelRect b = shape.bounds();
    // Left and top stop at the canvas, not at the drawing rectangle. Worked
    // in 64 bits so that no shape's bounds can wrap.
    const auto limit = [](long long value, long long low, long long high) {
        return static_cast<int>(std::min(std::max(value, low), high));
    };
    const int left = limit(0LL + b.left + originX_, 0, width_);
    const int top = limit(0LL + b.top + originY_, 0, height_);
    const int right = limit(0LL + b.right + originX_, 0, 0LL + originX_ + clipWidth_);
    const int bottom = limit(0LL + b.bottom + originY_, 0, 0LL + originY_ + clipHeight_);
    const double firstSample = sampleStep_ / 2;
    for (int y = top; y < bottom; ++y) {
        std::uint32_t* row = pixels_ + static_cast<std::size_t>(y) * width_;
        const int py = y - originY_;
        for (int x = left; x < right; ++x) {
            const int px = x - originX_;
            double coverage = 1.0;
            switch (shape.classify(px, py)) {
                case PixelClass::Outside:
                    continue;
                case PixelClass::Inside:
                    break;
                case PixelClass::Edge: {
                    coverage = 0.0;
                    for (int j = 0; j < samples_; ++j) {
                        const double sy = py + firstSample + j * sampleStep_;
                        for (int i = 0; i < samples_; ++i) {
                            if (shape.contains(px + firstSample + i * sampleStep_, sy)) coverage += sampleWeight_;
                        }
                    }
                    coverage = std::min(std::max(coverage, 0.0), 1.0);
                    break;
                }
            }
            row[x] = blend(row[x], colour.red, colour.green, colour.blue, colour.alpha, coverage);
        }
    }
}

void Canvas::fillDisc(double cx, double cy, double r, const Colour& colour) {
    fillShape(DiscShape(cx, cy, r), colour);
}

void Canvas::thickLine(double x0, double y0, double x1, double y1, double width, const Colour& colour) {
    fillShape(CapsuleShape(x0, y0, x1, y1, width), colour);
}

void Canvas::blit(const Image* image, const PixelRect* source, const PixelPoint* destination) {
    if (pixels_ == nullptr || image == nullptr || source == nullptr || destination == nullptr) return;
    long long left = source->left, top = source->top;
    long long w = static_cast<long long>(source->right) - left, h = static_cast<long long>(source->bottom) - top;
    long long dx = destination->x, dy = destination->y;
    if (dx < 0) {
        left -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        top -= dy;
        h += dy;
        dy = 0;
    }
    if (dx + w > clipWidth_) w = clipWidth_ - dx;
    if (dy + h > clipHeight_) h = clipHeight_ - dy;
    if (w <= 0 || h <= 0) return;
    // Callers keep the rectangle inside the image; what lies outside is
    // still never read.
    const long long firstColumn = std::max(0LL, -left);
    const long long endColumn = std::min(w, image->width() - left);
    for (long long j = 0; j < h; ++j) {
        const long long sy = top + j;
        if (sy < 0 || sy >= image->height()) continue;
        const std::uint32_t* from = image->row(static_cast<int>(sy));
        for (long long i = firstColumn; i < endColumn; ++i) {
            const std::uint32_t p = from[left + i];
            std::uint32_t& q = at(static_cast<int>(dx + i), static_cast<int>(dy + j));
            q = blend(q, static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                      static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24), 1.0);
        }
    }
}

void Canvas::blit(const Image& image, const PixelRect& source, int dx, int dy) {
    const PixelPoint destination{dx, dy};
    blit(&image, &source, &destination);
}

std::unique_ptr<Image> Canvas::copyRect(int w, int h) const {
    if (pixels_ == nullptr || w > clipWidth_ || h > clipHeight_) return nullptr;
    std::unique_ptr<Image> copy = Image::create(w, h);
    if (copy == nullptr) return nullptr;
    for (int j = 0; j < h; ++j) {
        const std::uint32_t* from = pixels_ + static_cast<std::size_t>(originY_ + j) * width_ + originX_;
        std::uint32_t* to = copy->row(j);
        for (int i = 0; i < w; ++i) to[i] = 0xFF000000u | from[i];
    }
    return copy;
}

bool Canvas::copyToWindow(platform::DrawingContext window) const {
    if (pixels_ == nullptr) return false;
    return platform::copyToWindow(window, 0, 0, width_, height_, context_, 0, 0);
}

}  // namespace sprinz
