#include "ui/canvas/disc_shape.h"

namespace sprinz {

DiscShape::DiscShape(double cx, double cy, double r)
    : cx_(cx),
      cy_(cy),
      r_(r),
      innerSquared_(r < kHalfPixelDiagonal ? 0.0 : (r - kHalfPixelDiagonal) * (r - kHalfPixelDiagonal)),
      outerSquared_((r + kHalfPixelDiagonal) * (r + kHalfPixelDiagonal)) {}

PixelRect DiscShape::bounds() const {
    return PixelRect{truncateCoordinate(cx_ - r_), truncateCoordinate(cy_ - r_), truncateCoordinate(cx_ + r_ + 1),
                     truncateCoordinate(cy_ + r_ + 1)};
}

PixelClass DiscShape::classify(int px, int py) const {
    const double dx = px + 0.5 - cx_;
    const double dy = py + 0.5 - cy_;
    return classifyDistance(dx * dx + dy * dy, innerSquared_, outerSquared_);
}

bool DiscShape::contains(double sx, double sy) const {
    const double dx = sx - cx_;
    const double dy = sy - cy_;
    return dx * dx + dy * dy <= r_ * r_;
}

}  // namespace sprinz
