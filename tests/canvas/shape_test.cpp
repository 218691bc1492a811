// The two shapes: their bounds, how they sort pixels, which samples they hold.
#include <gtest/gtest.h>

#include "ui/canvas/capsule_shape.h"
#include "ui/canvas/disc_shape.h"

namespace {

using sprinz::CapsuleShape;
using sprinz::DiscShape;
using sprinz::PixelClass;
using sprinz::PixelRect;
using sprinz::Shape;

void expectBounds(const Shape& shape, PixelRect expected, const char* why) {
    const PixelRect b = shape.bounds();
    EXPECT_EQ(b.left, expected.left) << why;
    EXPECT_EQ(b.top, expected.top) << why;
    EXPECT_EQ(b.right, expected.right) << why;
    EXPECT_EQ(b.bottom, expected.bottom) << why;
}

TEST(Shapes, BoundsTruncateTowardZero) {
    expectBounds(DiscShape(10, 10, 5), {5, 5, 16, 16}, "disc of radius 5");
    expectBounds(DiscShape(-2.5, 3.5, 1), {-3, 2, 0, 5}, "negative coordinates round up");
    expectBounds(CapsuleShape(25, 4.5, 5, 10.25, 3), {3, 3, 27, 12}, "capsule, ends in any order");
    expectBounds(DiscShape(1e300, 0, 1), {1 << 28, -1, 1 << 28, 2}, "far away, without overflow");
}

TEST(Shapes, PixelsAreSortedByTheirCentre) {
    const DiscShape disc(10, 10, 5);
    const DiscShape tiny(10, 10, 0.5);
    const CapsuleShape line(5, 10, 25, 10, 4);
    const CapsuleShape dot(10, 10, 10, 10, 10);
    const struct {
        const Shape& shape;
        int px, py;
        PixelClass expected;
        const char* why;
    } cases[] = {
        {disc, 9, 9, PixelClass::Inside, "centre √0.5 from the middle"},
        {disc, 15, 10, PixelClass::Edge, "centre 5.52 away, within r + half a diagonal"},
        {disc, 16, 10, PixelClass::Outside, "centre 6.52 away"},
        {disc, 13, 13, PixelClass::Edge, "centre 4.95 away, beyond r - half a diagonal"},
        {tiny, 9, 9, PixelClass::Edge, "below half a diagonal nothing is wholly inside"},
        {line, 15, 9, PixelClass::Inside, "beside the middle of the segment"},
        {line, 15, 12, PixelClass::Edge, "2.5 from the segment"},
        {line, 15, 13, PixelClass::Outside, "3.5 from the segment"},
        {line, 28, 10, PixelClass::Outside, "beyond the end the distance is to the end point"},
        {dot, 13, 10, PixelClass::Inside, "equal ends measure from the point"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.shape.classify(c.px, c.py), c.expected) << c.why;
}

TEST(Shapes, SamplesOnTheOutlineCount) {
    const DiscShape disc(0, 0, 5);
    EXPECT_TRUE(disc.contains(3, 4));  // exactly on the circle
    EXPECT_FALSE(disc.contains(3, 4.001));
    const CapsuleShape line(0, 0, 10, 0, 2);
    EXPECT_TRUE(line.contains(5, 1));    // on the side
    EXPECT_TRUE(line.contains(11, 0));   // on the round end
    EXPECT_FALSE(line.contains(11, 0.1));
    EXPECT_FALSE(line.contains(-0.8, 0.8));
}

}  // namespace
