// The points within width / 2 of the segment from (x0, y0) to (x1, y1): a
// thick line with round ends, in drawing-rectangle coordinates.
#pragma once

#include "ui/canvas/shape.h"

namespace sprinz {

class CapsuleShape : public Shape {
public:
    CapsuleShape(double x0, double y0, double x1, double y1, double width);

    PixelRect bounds() const override;
    PixelClass classify(int px, int py) const override;
    bool contains(double sx, double sy) const override;

private:
    double squaredDistance(double x, double y) const;

    double x0_;
    double y0_;
    double x1_;
    double y1_;
    double half_;
    double lengthSquared_;
    double innerSquared_;
    double outerSquared_;
};

}  // namespace sprinz
