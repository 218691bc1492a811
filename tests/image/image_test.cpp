// From PNG bytes to the canvas's B, G, R, A Image.
#include <gtest/gtest.h>

#include "decode_helpers.h"
#include "image/png_image.h"

using namespace pngtest;

namespace {

TEST(PngImage, PixelsAreWordsAARRGGBB) {
    const Bytes file = png(ihdr(2, 2, 8, 6), {chunk("IDAT", zlibStored({0, 1, 2, 3, 4, 5, 6, 7, 8,  //
                                                                        0, 9, 10, 11, 12, 13, 14, 15, 16}))});
    const std::unique_ptr<sprinz::Image> image = sprinz::imageFromPngCopy(file.data(), file.size());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 2);
    EXPECT_EQ(image->height(), 2);
    EXPECT_EQ(image->pixel(0, 0), 0x04010203u);
    EXPECT_EQ(image->pixel(1, 0), 0x08050607u);
    EXPECT_EQ(image->pixel(0, 1), 0x0C090A0Bu);
    EXPECT_EQ(image->pixel(1, 1), 0x100D0E0Fu);
    const auto* bytes = reinterpret_cast<const uint8_t*>(image->pixels());
    EXPECT_EQ(Bytes(bytes, bytes + 4), Bytes({3, 2, 1, 4}));  // B, G, R, A in memory
}

TEST(PngImage, NoneForNoBytesFailuresAndEmptyPictures) {
    EXPECT_FALSE(sprinz::imageFromPngCopy(nullptr, 0));
    const Bytes broken = png(ihdr(1, 1, 8, 9), {});
    EXPECT_FALSE(sprinz::imageFromPngCopy(broken.data(), broken.size()));
    const Bytes noWidth = png(ihdr(0, 2, 8, 0), {chunk("IDAT", zlibStored({0, 0}))});
    ASSERT_EQ(decode(noWidth).code, 0);
    EXPECT_FALSE(sprinz::imageFromPngCopy(noWidth.data(), noWidth.size()));
    const Bytes noHeight = png(ihdr(3, 0, 8, 0), {chunk("IDAT", zlibStored({}))});
    ASSERT_EQ(decode(noHeight).code, 0);
    EXPECT_FALSE(sprinz::imageFromPngCopy(noHeight.data(), noHeight.size()));
}

TEST(PngImage, TheCopyingFormLeavesItsInputAlone) {
    const Bytes file = pngFor(patterned(4, 3, 8, 2), false, {chunk("tEXt", Bytes(20, 'c'))});
    const Bytes before = file;
    ASSERT_TRUE(sprinz::imageFromPngCopy(file.data(), file.size()));
    EXPECT_EQ(file, before);
    Bytes own = file;
    const auto image = sprinz::imageFromPng(own.data(), own.size());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixel(3, 2) >> 24, 0xFFu);
}

}  // namespace
