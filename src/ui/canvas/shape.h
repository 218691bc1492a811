// What fillShape draws: a region that sorts pixels into inside, outside and
// edge, so that only edge pixels pay for supersampling.
#pragma once

#include "ui/canvas/pixel_rect.h"

namespace sprinz {

enum class PixelClass { Inside, Outside, Edge };

class Shape {
public:
    virtual ~Shape() = default;
    // The pixels the shape may touch, in drawing-rectangle coordinates.
    virtual PixelRect bounds() const = 0;
    // For the pixel whose top-left corner is (px, py).
    virtual PixelClass classify(int px, int py) const = 0;
    // For a sample point inside an edge pixel.
    virtual bool contains(double sx, double sy) const = 0;
};

// Half a pixel's diagonal: a pixel whose centre is farther than this from
// the outline lies wholly on one side of it.
constexpr double kHalfPixelDiagonal = 0.7071067811865476;

// Rounds toward zero, with values beyond any canvas held to a range that
// cannot overflow an int; not-a-number counts as 0.
int truncateCoordinate(double value);

// Sorts a pixel by the squared distance of its centre from the shape's
// core, against the radii widened and narrowed by half a diagonal.
inline PixelClass classifyDistance(double squared, double innerSquared, double outerSquared) {
    if (squared < innerSquared) return PixelClass::Inside;
    if (squared > outerSquared) return PixelClass::Outside;
    return PixelClass::Edge;
}

}  // namespace sprinz
