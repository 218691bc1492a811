// The guarded text buffers the validator and the host-call fuzz target
// hand to effects: what each way of writing one is reported as.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "hostile_calls.h"

namespace {

struct GuardCase {
    const char* what;
    int offset;     // where the effect starts writing, from the buffer's start
    int length;     // bytes written
    bool terminate; // the last byte written is a NUL
    const char* fault;
};

const GuardCase kCases[] = {
    {"nothing written", 0, 0, false, ""},
    {"a text within the limit", 0, 5, true, ""},
    {"a text that fills the limit", 0, 9, true, ""},
    {"one byte too many", 0, 10, true, "wrote past 9 bytes"},
    {"far too many", 0, 200, true, "wrote past 9 bytes"},
    {"the limit filled, no terminator", 0, 9, false, "left the text unterminated within 9 bytes"},
    {"a byte before the buffer", -1, 3, true, "wrote before the buffer"},
};

class GuardedBufferTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(GuardedBufferTest, ReportsHowTheBufferWasWritten) {
    const GuardCase& c = GetParam();
    sprinz::tool::GuardedBuffer buffer(9);
    if (c.length > 0) {
        char* at = buffer.data() + c.offset;
        std::memset(at, 'a', static_cast<std::size_t>(c.length));
        if (c.terminate) at[c.length - 1] = '\0';
    }
    EXPECT_EQ(buffer.fault(), c.fault) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Writes, GuardedBufferTest, ::testing::ValuesIn(kCases));

TEST(GuardedBuffer, TextStopsAtTheTerminator) {
    sprinz::tool::GuardedBuffer buffer(9);
    std::memcpy(buffer.data(), "Pitch\0xx", 8);
    EXPECT_EQ(buffer.text(), "Pitch");
}

// A fuzz input and a seed both repeat their calls exactly.
TEST(Choices, RepeatFromTheSameSource) {
    const std::uint8_t bytes[] = {7, 200, 1, 2, 3, 4, 250};
    sprinz::tool::ByteChoices a(bytes, sizeof bytes), b(bytes, sizeof bytes);
    sprinz::tool::SeededChoices s(42), t(42);
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t bound = i % 2 == 0 ? 10 : 100000;
        EXPECT_EQ(a.below(bound), b.below(bound));
        EXPECT_EQ(s.below(bound), t.below(bound));
    }
    EXPECT_TRUE(a.exhausted());
}

}  // namespace
