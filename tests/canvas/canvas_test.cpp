// The canvas: its pixel rule, drawing rectangle and primitives, on the
// platform's real bitmap and device context.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "ink.h"
#include "ui/canvas/canvas.h"

namespace {

using canvas_test::Ink;
using canvas_test::inkOf;
using sprinz::Canvas;
using sprinz::Colour;
using sprinz::Image;
using sprinz::PixelPoint;
using sprinz::PixelRect;

constexpr Colour kWhite{255, 255, 255, 255};

std::uint32_t pixelAt(const Canvas& canvas, int x, int y) { return canvas.pixels()[y * canvas.width() + x]; }

std::vector<std::uint32_t> allPixels(const Canvas& canvas) {
    return std::vector<std::uint32_t>(canvas.pixels(), canvas.pixels() + canvas.width() * canvas.height());
}

// The canvas size of the shipped editor.
class CanvasTest : public ::testing::Test {
protected:
    Canvas canvas{nullptr, 332, 202};
};

TEST_F(CanvasTest, StartsBlackOverTheWholeCanvas) {
    ASSERT_TRUE(canvas.hasPixels());
    EXPECT_NE(canvas.context(), nullptr);
    EXPECT_EQ(canvas.width(), 332);
    EXPECT_EQ(canvas.height(), 202);
    EXPECT_EQ(inkOf(canvas).count, 0);
    EXPECT_EQ(canvas.originX(), 0);
    EXPECT_EQ(canvas.originY(), 0);
    EXPECT_EQ(canvas.clipWidth(), 332);
    EXPECT_EQ(canvas.clipHeight(), 202);
}

TEST(CanvasBlend, FollowsTheRuleToTheLastBit) {
    const struct {
        std::uint32_t pixel;
        Colour colour;
        double coverage;
        std::uint32_t expected;
        const char* why;
    } cases[] = {
        {0x000000, {85, 85, 85, 33}, 1.0, 0x0A0A0A, "alpha 33 of 85 over 0 truncates to 10, not 11"},
        {0x000000, {255, 255, 255, 255}, 1.0, 0xFFFFFF, "opaque white over black"},
        {0x000000, {255, 255, 255, 128}, 1.0, 0x808080, "half white over black"},
        {0x123456, {255, 255, 255, 0}, 1.0, 0x123456, "alpha 0 keeps the canvas"},
        {0x123456, {9, 9, 9, 255}, 0.0, 0x123456, "coverage 0 keeps the canvas"},
        {0xFF123456, {0xAB, 0xCD, 0xEF, 255}, 1.0, 0xABCDEF, "opaque gives the colour, top byte 0"},
        {0x7F000000, {0, 0, 0, 0}, 1.0, 0x000000, "the top byte is never kept"},
        {0xFF0000, {0, 0, 255, 255}, 0.5, 0x7F007F, "halfway is rounded down in both directions"},
        {0xFFFFFF, {0, 0, 0, 255}, 0.625, 0x5F5F5F, "255 - 159.375 is 95"},
        {0x102030, {0x40, 0x80, 0xC0, 200}, 0.75, 0x2C5884, "channels blend independently"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Canvas::blend(c.pixel, c.colour.red, c.colour.green, c.colour.blue, c.colour.alpha, c.coverage),
                  c.expected)
            << c.why;
    }
}

TEST_F(CanvasTest, OpaqueFillGivesTheColourExactlyAndClearsTheTopByte) {
    for (int i = 0; i < canvas.width() * canvas.height(); ++i) canvas.pixels()[i] = 0xFF000000u | (i * 2654435761u);
    canvas.fillRect(0, 0, 332, 202, Colour{0x12, 0xFE, 0x80, 255});
    for (std::uint32_t p : allPixels(canvas)) ASSERT_EQ(p, 0x12FE80u);

    for (int i = 0; i < canvas.width() * canvas.height(); ++i) canvas.pixels()[i] = 0xFFFFFFFFu;
    canvas.fillRect(10, 10, 5, 5, Colour{0, 0, 0, 100});
    EXPECT_EQ(pixelAt(canvas, 12, 12) >> 24, 0u);
    EXPECT_EQ(pixelAt(canvas, 9, 12), 0xFFFFFFFFu);  // outside the rectangle: untouched
}

TEST_F(CanvasTest, SetClipHoldsTheRectangleInsideTheCanvas) {
    const struct {
        int x, y, w, h;
        int originX, originY, width, height;
    } cases[] = {
        {-5, 10, 20, 20, 0, 10, 20, 20},    // moved to the edge, not narrowed
        {320, 195, 20, 20, 320, 195, 12, 7},  // cut at the right and bottom
        {400, -3, 10, 10, 332, 0, 0, 10},
        {10, 10, -4, 5, 10, 10, -4, 5},  // a negative extent passes unchanged
    };
    for (const auto& c : cases) {
        canvas.setClip(c.x, c.y, c.w, c.h);
        EXPECT_EQ(canvas.originX(), c.originX) << c.x << "," << c.y;
        EXPECT_EQ(canvas.originY(), c.originY) << c.x << "," << c.y;
        EXPECT_EQ(canvas.clipWidth(), c.width) << c.x << "," << c.y;
        EXPECT_EQ(canvas.clipHeight(), c.height) << c.x << "," << c.y;
    }
    canvas.clearClip();
    EXPECT_EQ(canvas.originX(), 0);
    EXPECT_EQ(canvas.originY(), 0);
    EXPECT_EQ(canvas.clipWidth(), 332);
    EXPECT_EQ(canvas.clipHeight(), 202);
}

// Rectangles and lines inside the drawing rectangle at (40, 20), 30 x 10;
// each case names the solid block of canvas pixels it must fill.
TEST_F(CanvasTest, RectanglesAndLinesStayInTheDrawingRectangle) {
    enum Kind { Rect, VLine, HLine };
    const struct {
        Kind kind;
        int a, b, c, d;
        Ink expected;  // left, top, right, bottom; count 0 for nothing
        const char* why;
    } cases[] = {
        {Rect, -3, 0, 10, 5, {40, 20, 50, 25, 50}, "moved to the left edge, still 10 wide"},
        {Rect, 25, 8, 10, 10, {65, 28, 70, 30, 10}, "cut at the right and bottom"},
        {Rect, 30, 0, 5, 5, {}, "starts at the right edge"},
        {Rect, 2, 2, 0, 4, {}, "no width"},
        {VLine, 5, 10, 3, 0, {45, 23, 46, 30, 7}, "rows 3 to 9, the larger end excluded"},
        {VLine, 5, 3, 3, 0, {}, "equal ends fill nothing"},
        {VLine, 5, -4, 20, 0, {45, 20, 46, 30, 10}, "ends held to the rectangle"},
        {VLine, 30, 0, 5, 0, {}, "x at the width"},
        {VLine, -1, 0, 5, 0, {}, "x left of the rectangle"},
        {HLine, 2, 25, -5, 0, {40, 22, 65, 23, 25}, "columns 0 to 24"},
        {HLine, 10, 0, 5, 0, {}, "y at the height"},
    };
    for (const auto& c : cases) {
        Canvas fresh(nullptr, 332, 202);
        fresh.setClip(40, 20, 30, 10);
        switch (c.kind) {
            case Rect:
                fresh.fillRect(c.a, c.b, c.c, c.d, kWhite);
                break;
            case VLine:
                fresh.vLine(c.a, c.b, c.c, kWhite);
                break;
            case HLine:
                fresh.hLine(c.a, c.b, c.c, kWhite);
                break;
        }
        const Ink ink = inkOf(fresh);
        EXPECT_EQ(ink.count, c.expected.count) << c.why;
        if (c.expected.count == 0 || ink.count == 0) continue;
        EXPECT_EQ(ink.left, c.expected.left) << c.why;
        EXPECT_EQ(ink.top, c.expected.top) << c.why;
        EXPECT_EQ(ink.right, c.expected.right) << c.why;
        EXPECT_EQ(ink.bottom, c.expected.bottom) << c.why;
    }
}

TEST_F(CanvasTest, DiscCoversEdgePixelsBySamples) {
    canvas.fillDisc(10, 10, 5, kWhite);
    EXPECT_EQ(pixelAt(canvas, 9, 9), 0xFFFFFFu);     // centre √0.5 away: inside
    EXPECT_EQ(pixelAt(canvas, 14, 10), 0xFFFFFFu);   // an edge pixel with all 16 samples inside
    EXPECT_EQ(pixelAt(canvas, 13, 13), 0x9F9F9Fu);   // 10 of 16 samples: 255 × 0.625 = 159.375
    EXPECT_EQ(pixelAt(canvas, 15, 10), 0u);          // an edge pixel whose samples all lie beyond r
    const Ink ink = inkOf(canvas);
    EXPECT_GE(ink.left, 5);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.right, 16);
    EXPECT_LE(ink.bottom, 16);
    EXPECT_EQ(pixelAt(canvas, 20, 10), 0u);
}

TEST_F(CanvasTest, ThickLineCoversItsBandAndEndsAtTheCap) {
    canvas.thickLine(5, 10.25, 25, 10.25, 3, kWhite);  // the band from y 8.75 to 11.75
    EXPECT_EQ(pixelAt(canvas, 15, 7), 0u);
    EXPECT_EQ(pixelAt(canvas, 15, 8), 0x3F3F3Fu);  // 4 of 16 samples: 63.75
    EXPECT_EQ(pixelAt(canvas, 15, 9), 0xFFFFFFu);
    EXPECT_EQ(pixelAt(canvas, 15, 10), 0xFFFFFFu);
    EXPECT_EQ(pixelAt(canvas, 15, 11), 0xBFBFBFu);  // 12 of 16: 191.25
    EXPECT_EQ(pixelAt(canvas, 15, 12), 0u);
    const std::uint32_t cap = pixelAt(canvas, 26, 10);  // the round end reaches x = 26.5
    EXPECT_GT(cap & 0xFF, 0u);
    EXPECT_LT(cap & 0xFF, 255u);
    EXPECT_EQ(pixelAt(canvas, 27, 10), 0u);
}

TEST(CanvasShapes, ThickLineWithEqualEndsIsADisc) {
    const Colour colour{30, 160, 220, 200};
    for (const double width : {1.0, 4.0, 9.0, 12.5}) {
        Canvas line(nullptr, 40, 40);
        Canvas disc(nullptr, 40, 40);
        line.setClip(3, 2, 30, 30);
        disc.setClip(3, 2, 30, 30);
        line.thickLine(17.3, 15.7, 17.3, 15.7, width, colour);
        disc.fillDisc(17.3, 15.7, width / 2, colour);
        EXPECT_GT(inkOf(disc).count, 0) << width;
        EXPECT_EQ(allPixels(line), allPixels(disc)) << width;
    }
}

// The drawing rectangle at (40, 40), 20 x 20 on a 100 x 100 canvas.
TEST(CanvasShapes, DiscsAreCutAtRightAndBottomButReachLeftAndUp) {
    const struct {
        double cx, cy;
        PixelPoint drawn, untouched;
        const char* why;
    } cases[] = {
        {0, 10, {30, 50}, {40, 61}, "left of the rectangle it still draws"},
        {-40, -40, {0, 0}, {0, 20}, "up and left it reaches the canvas edge"},
        {20, 10, {59, 50}, {60, 50}, "cut at the right edge"},
        {10, 20, {50, 59}, {50, 60}, "cut at the bottom edge"},
    };
    for (const auto& c : cases) {
        Canvas canvas(nullptr, 100, 100);
        canvas.setClip(40, 40, 20, 20);
        canvas.fillDisc(c.cx, c.cy, 12, kWhite);
        EXPECT_EQ(pixelAt(canvas, c.drawn.x, c.drawn.y), 0xFFFFFFu) << c.why;
        EXPECT_EQ(pixelAt(canvas, c.untouched.x, c.untouched.y), 0u) << c.why;
        const Ink ink = inkOf(canvas);
        EXPECT_LE(ink.right, 60) << c.why;
        EXPECT_LE(ink.bottom, 60) << c.why;
    }
}

std::unique_ptr<Image> numberedImage(int width, int height) {
    std::unique_ptr<Image> image = Image::create(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image->row(y)[x] = 0xFF000000u | static_cast<std::uint32_t>((y << 8) | (x + 1));
    }
    return image;
}

TEST(CanvasBlit, NegativeDestinationsSkipSourceColumnsAndRows) {
    const std::unique_ptr<Image> image = numberedImage(4, 3);
    const struct {
        int dx, dy;
        int sourceColumn, sourceRow;  // what lands on canvas pixel (0, 0)
        int width, height;            // of the block drawn
    } cases[] = {
        {0, 0, 0, 0, 4, 3}, {-2, 0, 2, 0, 2, 3}, {0, -1, 0, 1, 4, 2}, {-3, -2, 3, 2, 1, 1}, {-4, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Canvas canvas(nullptr, 10, 10);
        canvas.blit(*image, PixelRect{0, 0, 4, 3}, c.dx, c.dy);
        const Ink ink = inkOf(canvas);
        EXPECT_EQ(ink.count, c.width * c.height) << c.dx << "," << c.dy;
        if (c.width == 0) continue;
        EXPECT_EQ(ink.width(), c.width) << c.dx << "," << c.dy;
        EXPECT_EQ(ink.height(), c.height) << c.dx << "," << c.dy;
        EXPECT_EQ(pixelAt(canvas, 0, 0), image->pixel(c.sourceColumn, c.sourceRow) & 0xFFFFFFu) << c.dx << "," << c.dy;
    }
}

TEST(CanvasBlit, BlendsByEachPixelsAlphaInsideTheDrawingRectangle) {
    std::unique_ptr<Image> image = Image::create(3, 1);
    image->row(0)[0] = 0xFFFFFFFFu;
    image->row(0)[1] = 0x80FFFFFFu;
    image->row(0)[2] = 0x00FFFFFFu;
    Canvas canvas(nullptr, 10, 3);
    canvas.setClip(4, 1, 2, 1);
    canvas.blit(*image, PixelRect{0, 0, 3, 1}, 0, 0);
    EXPECT_EQ(pixelAt(canvas, 4, 1), 0xFFFFFFu);
    EXPECT_EQ(pixelAt(canvas, 5, 1), 0x808080u);
    EXPECT_EQ(inkOf(canvas).count, 2);  // the third column lies beyond the rectangle

    const PixelRect source{0, 0, 1, 1};
    const PixelPoint point{0, 0};
    Canvas untouched(nullptr, 4, 4);
    untouched.blit(nullptr, &source, &point);
    untouched.blit(image.get(), nullptr, &point);
    untouched.blit(image.get(), &source, nullptr);
    EXPECT_EQ(inkOf(untouched).count, 0);
}

TEST_F(CanvasTest, CopyRectAnswersNoneWhenItSticksOut) {
    canvas.setClip(320, 195, 20, 20);
    EXPECT_EQ(canvas.copyRect(20, 20), nullptr);
    EXPECT_EQ(canvas.copyRect(13, 7), nullptr);
    EXPECT_NE(canvas.copyRect(12, 7), nullptr);
}

TEST_F(CanvasTest, CopyRectAndBlitRestoreTheDrawingRectangle) {
    canvas.fillDisc(30, 30, 20, Colour{200, 100, 50, 180});
    canvas.fillRect(5, 5, 60, 8, Colour{10, 220, 90, 77});
    canvas.setClip(10, 10, 50, 40);
    const std::vector<std::uint32_t> before = allPixels(canvas);
    const std::unique_ptr<Image> copy = canvas.copyRect(50, 40);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->pixel(0, 0), 0xFF000000u | pixelAt(canvas, 10, 10));
    EXPECT_EQ(copy->pixel(49, 39), 0xFF000000u | pixelAt(canvas, 59, 49));

    canvas.fillRect(0, 0, 50, 40, Colour{1, 2, 3, 255});
    canvas.blit(*copy, PixelRect{0, 0, 50, 40}, 0, 0);
    EXPECT_EQ(allPixels(canvas), before);
}

TEST_F(CanvasTest, CopiesItsWholeBitmapToAWindow) {
    canvas.fillDisc(100, 100, 60, Colour{200, 100, 50, 255});
    canvas.setClip(10, 10, 5, 5);  // the drawing rectangle plays no part
    Canvas window(nullptr, 332, 202);
    ASSERT_TRUE(canvas.copyToWindow(window.context()));
    EXPECT_EQ(allPixels(window), allPixels(canvas));
}

}  // namespace
