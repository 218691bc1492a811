// The bytes sprinz keeps of an LV2 plug-in's state: what is saved reads
// back the same, and anything short of a whole state is refused.
#include <gtest/gtest.h>

#include "lv2/lv2_state.h"

namespace sprinz::tool::lv2 {
namespace {

SavedState sample() {
    SavedState s;
    s.plugin = "urn:example:plugin";
    s.ports = {{"gain", -6.5f}, {"mute", 1.0f}};
    s.properties = {{"urn:example:plugin#bank", "http://lv2plug.in/ns/ext/atom#Chunk", 3, {1, 2, 3, 0, 255}},
                    {"urn:example:plugin#empty", "http://lv2plug.in/ns/ext/atom#Chunk", 0, {}}};
    return s;
}

TEST(Lv2State, ReadsBackWhatWasSaved) {
    SavedState back;
    std::string why;
    ASSERT_TRUE(decodeState(encodeState(sample()), back, why)) << why;
    const SavedState want = sample();
    EXPECT_EQ(back.plugin, want.plugin);
    EXPECT_EQ(back.ports, want.ports);
    ASSERT_EQ(back.properties.size(), want.properties.size());
    for (std::size_t i = 0; i < want.properties.size(); ++i) {
        EXPECT_EQ(back.properties[i].key, want.properties[i].key);
        EXPECT_EQ(back.properties[i].type, want.properties[i].type);
        EXPECT_EQ(back.properties[i].flags, want.properties[i].flags);
        EXPECT_EQ(back.properties[i].value, want.properties[i].value);
    }
}

TEST(Lv2State, RefusesEveryTruncationAndTrailingBytes) {
    const std::vector<std::uint8_t> bytes = encodeState(sample());
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        SavedState back;
        back.plugin = "untouched";
        std::string why;
        EXPECT_FALSE(decodeState(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(n)), back, why))
            << n << " of " << bytes.size() << " bytes";
        EXPECT_EQ(back.plugin, "untouched");
    }
    std::vector<std::uint8_t> longer = bytes;
    longer.push_back(0);
    SavedState back;
    std::string why;
    EXPECT_FALSE(decodeState(longer, back, why));
}

TEST(Lv2State, RefusesCountsAndSizesBeyondTheBytes) {
    std::vector<std::uint8_t> bytes = encodeState(sample());
    // The port count sits after the magic, the version and the URI.
    const std::size_t countAt = 8 + 4 + 4 + sample().plugin.size();
    for (std::uint8_t b : {0xFF, 0x7F}) {
        std::vector<std::uint8_t> damaged = bytes;
        damaged[countAt + 3] = b;
        SavedState back;
        std::string why;
        EXPECT_FALSE(decodeState(damaged, back, why));
    }
}

}  // namespace
}  // namespace sprinz::tool::lv2
