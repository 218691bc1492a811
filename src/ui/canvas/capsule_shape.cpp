#include "ui/canvas/capsule_shape.h"

#include <algorithm>

namespace sprinz {

CapsuleShape::CapsuleShape(double x0, double y0, double x1, double y1, double width)
    : x0_(x0),
      y0_(y0),
      x1_(x1),
      y1_(y1),
      half_(width * 0.5),
      lengthSquared_((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0)) {
    const double inner = half_ - kHalfPixelDiagonal;
    innerSquared_ = inner < 0 ? 0.0 : inner * inner;
    outerSquared_ = (half_ + kHalfPixelDiagonal) * (half_ + kHalfPixelDiagonal);
}

PixelRect CapsuleShape::bounds() const {
    return PixelRect{truncateCoordinate(std::min(x0_, x1_) - half_), truncateCoordinate(std::min(y0_, y1_) - half_),
                     truncateCoordinate(std::max(x0_, x1_) + half_ + 1),
                     truncateCoordinate(std::max(y0_, y1_) + half_ + 1)};
}

double CapsuleShape::squaredDistance(double x, double y) const {
    const double d0 = (x - x0_) * (x - x0_) + (y - y0_) * (y - y0_);
    if (lengthSquared_ <= 0) return d0;
    const double d1 = (x - x1_) * (x - x1_) + (y - y1_) * (y - y1_);
    // Where the point's foot falls along the segment, 0 at the start, 1 at the end.
    const double t = (lengthSquared_ + d0 - d1) / (2 * lengthSquared_);
    if (t <= 0) return d0;
    if (t >= 1) return d1;
    const double d = d0 - t * (t * lengthSquared_);
    return d < 0 ? 0.0 : d;
}

PixelClass CapsuleShape::classify(int px, int py) const {
    return classifyDistance(squaredDistance(px + 0.5, py + 0.5), innerSquared_, outerSquared_);
}

bool CapsuleShape::contains(double sx, double sy) const { return squaredDistance(sx, sy) <= half_ * half_; }

}  // namespace sprinz
