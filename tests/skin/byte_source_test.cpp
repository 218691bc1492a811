// Resource and file byte sources and the module folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/resources.h"
#include "skin/byte_source.h"
#include "skin/module_path.h"

namespace {

std::vector<unsigned char> fixture(const char* name) {
    std::ifstream in(std::string(SPRINZ_SOURCE_DIR) + "/tests/skin/fixtures/" + name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

class SkinSourceTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setModuleHandle(platform::savedInstanceHandle()); }
};

TEST_F(SkinSourceTest, ResourceIsDeliveredInReadsOfAtMostN) {
    const struct {
        const char* name;
        const char* file;
        std::vector<int> reads;
    } cases[] = {
        {"EXACT2048", "bytes2048.bin", {2048, 0}},
        {"LONG5000", "bytes5000.bin", {2048, 2048, 904, 0, 0}},
        {"long5000", "bytes5000.bin", {2048, 2048, 904, 0}},  // names match in any case
    };
    for (const auto& c : cases) {
        sprinz::ResourceByteSource source;
        ASSERT_TRUE(source.open("TEST_FILE", c.name)) << c.name;
        EXPECT_TRUE(source.isOpen());
        std::vector<unsigned char> got;
        for (int expected : c.reads) {
            unsigned char buffer[2048];
            const int n = source.read(buffer, sizeof buffer);
            EXPECT_EQ(n, expected) << c.name;
            got.insert(got.end(), buffer, buffer + n);
        }
        EXPECT_EQ(got, fixture(c.file)) << c.name;
    }
}

TEST_F(SkinSourceTest, MissingResourceGivesAClosedSource) {
    sprinz::ResourceByteSource source;
    EXPECT_FALSE(source.open("TEST_FILE", "NOPE"));
    EXPECT_FALSE(source.open("SKIN_FILE", "EXACT2048"));
    EXPECT_FALSE(source.isOpen());
    unsigned char buffer[16];
    EXPECT_EQ(source.read(buffer, sizeof buffer), 0);
}

TEST_F(SkinSourceTest, FileSourceReadsTheWholeFileAndClosesOnReopen) {
    char path[sprinz::kMaxPath];
    ASSERT_TRUE(sprinz::moduleFilePath(path, "byte_source_test.tmp"));
    {
        std::ofstream out(path, std::ios::binary);
        out << "hello, file";
    }
    sprinz::FileByteSource source;
    ASSERT_TRUE(source.open(path));
    char buffer[64] = {};
    EXPECT_EQ(source.read(buffer, 5), 5);
    EXPECT_EQ(source.read(buffer + 5, 60), 6);
    EXPECT_EQ(source.read(buffer, 60), 0);
    EXPECT_STREQ(buffer, "hello, file");

    char missing[sprinz::kMaxPath];
    ASSERT_TRUE(sprinz::moduleFilePath(missing, "no-such-file.txt"));
    EXPECT_FALSE(source.open(missing));
    EXPECT_FALSE(source.isOpen());
    EXPECT_EQ(source.read(buffer, 60), 0);
    std::remove(path);
}

TEST_F(SkinSourceTest, ModuleDirectoryIsTheFolderOfTheModule) {
    char dir[sprinz::kMaxPath];
    sprinz::moduleDirectory(dir);
    ASSERT_GT(std::strlen(dir), 0u);
    const char separator = platform::pathSeparator();
    EXPECT_NE(dir[std::strlen(dir) - 1], separator);

    char path[sprinz::kMaxPath];
    ASSERT_TRUE(sprinz::moduleFilePath(path, "font.txt"));
    EXPECT_EQ(std::string(path), std::string(dir) + separator + "font.txt");
}

TEST_F(SkinSourceTest, OverlongPathsAreCutInsideTheBuffer) {
    char path[sprinz::kMaxPath + 8];
    std::memset(path, '#', sizeof path);
    EXPECT_FALSE(sprinz::moduleFilePath(path, std::string(400, 'f').c_str()));
    EXPECT_EQ(std::strlen(path), sprinz::kMaxPath - 1);
    for (std::size_t i = sprinz::kMaxPath; i < sizeof path; ++i) EXPECT_EQ(path[i], '#');
}

}  // namespace
