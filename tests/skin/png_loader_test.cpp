// The PNG loaders read module resources and files into B, G, R, A images.
#include <gtest/gtest.h>

#include <string>

#include "image/png_loaders.h"
#include "platform/platform.h"

namespace {

class PngLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setModuleHandle(platform::savedInstanceHandle()); }
};

void expectTiny(const sprinz::Image* image) {
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->width(), 3);
    ASSERT_EQ(image->height(), 2);
    EXPECT_EQ(image->pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(image->pixel(1, 0), 0x8000FF00u);
    EXPECT_EQ(image->pixel(2, 0), 0x000000FFu);
    EXPECT_EQ(image->pixel(0, 1), 0x280A141Eu);
}

TEST_F(PngLoaderTest, FromResource) {
    expectTiny(sprinz::loadPngResource("PNG_FILE", "TINY").get());
    EXPECT_EQ(sprinz::loadPngResource("PNG_FILE", "BROKEN"), nullptr);
    EXPECT_EQ(sprinz::loadPngResource("PNG_FILE", "MISSING"), nullptr);
}

TEST_F(PngLoaderTest, FromFile) {
    const std::string dir = std::string(SPRINZ_SOURCE_DIR) + "/tests/skin/fixtures/";
    expectTiny(sprinz::loadPngFile((dir + "tiny.png").c_str()).get());
    EXPECT_EQ(sprinz::loadPngFile((dir + "broken.png").c_str()), nullptr);
    EXPECT_EQ(sprinz::loadPngFile((dir + "missing.png").c_str()), nullptr);
    EXPECT_EQ(sprinz::loadPngFile((dir + "bytes2048.bin").c_str()), nullptr);
}

}  // namespace
