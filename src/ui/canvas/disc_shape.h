// A filled circle of radius r around (cx, cy), in drawing-rectangle
// coordinates.
#pragma once

#include "ui/canvas/shape.h"

namespace sprinz {

class DiscShape : public Shape {
public:
    DiscShape(double cx, double cy, double r);

    PixelRect bounds() const override;
    PixelClass classify(int px, int py) const override;
    bool contains(double sx, double sy) const override;

private:
    double cx_;
    double cy_;
    double r_;
    double innerSquared_;
    double outerSquared_;
};

}  // namespace sprinz
