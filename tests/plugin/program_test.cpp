// Programs, names and chunks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fake_host.h"
#include "plugin/granular_effect.h"

using namespace sprinz_test;

namespace {

sprinz::GranularEffect& effectOf(const Plugin& p) {
    return *static_cast<sprinz::GranularEffect*>(p.effect()->object);
}

std::vector<unsigned char> chunk(const Plugin& p, bool preset) {
    void* data = nullptr;
    const auto size = p.dispatch(vst::effGetChunk, preset ? 1 : 0, 0, &data);
    const auto* bytes = static_cast<const unsigned char*>(data);
    return std::vector<unsigned char>(bytes, bytes + size);
}

double cellValue(const std::vector<unsigned char>& bytes, std::size_t offset) {
    double v;
    std::memcpy(&v, &bytes[offset], 8);
    return v;
}

TEST(ProgramTest, FactoryBank) {
    Plugin p;
    const char* names[] = {"Devilish", "Helium", "Defaults", "Defaults", "Defaults",
                           "Defaults", "Defaults", "Defaults", "Defaults", "Defaults"};
    for (int i = 0; i < 10; ++i) {
        char text[64] = {};
        EXPECT_EQ(p.dispatch(vst::effGetProgramNameIndexed, i, 77, text), 1);
        EXPECT_STREQ(text, names[i]);
    }
    EXPECT_EQ(p.display(3), "-6.0");
    // Helium in real units.
    p.dispatch(vst::effSetProgram, 0, 1);
    const char* helium[] = {"40", "60", "0", "8.0", "0.0", "-8.0", "0.0", "On", "100"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(p.display(i), helium[i]) << i;
    EXPECT_TRUE(effectOf(p).settings().highQuality());
    EXPECT_EQ(effectOf(p).settings().activeGrains(), 40);
}

TEST(ProgramTest, RecordLayout) {
    Plugin p;
    const auto bank = chunk(p, false);
    ASSERT_EQ(bank.size(), 970u);
    const unsigned char devilishGrains[8] = {0, 0, 0, 0, 0, 0, 0xD8, 0x3F};
    EXPECT_EQ(std::memcmp(&bank[25], devilishGrains, 8), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(&bank[97]), "Helium");
    EXPECT_DOUBLE_EQ(cellValue(bank, 97 + 81), 1.0);  // Helium's Hi Qual
    EXPECT_DOUBLE_EQ(cellValue(bank, 89), 1.0);       // Devilish's Mix 100 %

    p.dispatch(vst::effSetProgram, 0, 1);
    const auto preset = chunk(p, true);
    ASSERT_EQ(preset.size(), 97u);
    EXPECT_EQ(std::memcmp(preset.data(), "Helium\0", 7), 0);
}

TEST(ProgramTest, SelectingAndNaming) {
    Plugin p;
    p.dispatch(vst::effSetProgram, 0, 3);
    EXPECT_EQ(p.dispatch(vst::effGetProgram), 3);
    for (vst::IntPtr bad : {vst::IntPtr{10}, vst::IntPtr{-1}, static_cast<vst::IntPtr>(INTPTR_MAX)}) {
        p.dispatch(vst::effSetProgram, 0, bad);
        EXPECT_EQ(p.dispatch(vst::effGetProgram), 3);
    }
    p.dispatch(vst::effSetProgramName, 0, 0, const_cast<char*>("A name of thirty characters!!!"));
    EXPECT_EQ(p.programName(), "A name of thirty charact");
    // Program changes reach the engine without copying values.
    p.dispatch(vst::effSetProgram, 0, 0);
    EXPECT_EQ(effectOf(p).settings().activeGrains(), 25);
    EXPECT_DOUBLE_EQ(effectOf(p).settings().wet(), 1.0);
}

TEST(ProgramTest, BankChunkMovesEverythingToAnotherInstance) {
    Plugin a, b;
    a.dispatch(vst::effSetProgram, 0, 4);
    a.dispatch(vst::effSetProgramName, 0, 0, const_cast<char*>("Mine"));
    a.set(1, 0.9f);
    a.set(3, 0.8f);
    const auto bank = chunk(a, false);

    b.dispatch(vst::effSetProgram, 0, 4);
    EXPECT_EQ(b.dispatch(vst::effSetChunk, 0, static_cast<vst::IntPtr>(bank.size()),
                         const_cast<unsigned char*>(bank.data())),
              970);
    EXPECT_EQ(b.programName(), "Mine");
    EXPECT_EQ(b.get(1), 0.9f);
    EXPECT_EQ(b.display(1), a.display(1));
    EXPECT_EQ(b.display(3), a.display(3));
    EXPECT_DOUBLE_EQ(effectOf(b).settings().size(), 55.0);
    EXPECT_EQ(chunk(b, false), bank);
}

TEST(ProgramTest, PresetChunkReplacesOnlyTheCurrentProgram) {
    Plugin a, b;
    a.dispatch(vst::effSetProgram, 0, 1);
    const auto helium = chunk(a, true);
    b.dispatch(vst::effSetProgram, 0, 5);
    EXPECT_EQ(b.dispatch(vst::effSetChunk, 1, 97, const_cast<unsigned char*>(helium.data())), 97);
    EXPECT_EQ(b.programName(), "Helium");
    EXPECT_EQ(b.display(7), "On");
    b.dispatch(vst::effSetProgram, 0, 0);
    EXPECT_EQ(b.programName(), "Devilish");
}

TEST(ProgramTest, ShortChunksAreRefusedWithoutReading) {
    Plugin p;
    const auto before = chunk(p, false);
    // Exactly-sized heap blocks, so a read past them shows up under ASan.
    auto* shortPreset = new unsigned char[96]();
    auto* shortBank = new unsigned char[969]();
    EXPECT_EQ(p.dispatch(vst::effSetChunk, 1, 96, shortPreset), 0);
    EXPECT_EQ(p.dispatch(vst::effSetChunk, 0, 969, shortBank), 0);
    EXPECT_EQ(p.dispatch(vst::effSetChunk, 0, -5, shortBank), 0);
    delete[] shortPreset;
    delete[] shortBank;
    EXPECT_EQ(chunk(p, false), before);
}

TEST(ProgramTest, ChunkNamesComeBackTerminated) {
    Plugin p;
    std::vector<unsigned char> bank(970, 'A');  // no terminator anywhere
    for (int program = 0; program < 10; ++program) {
        const double half = 0.5;
        for (int i = 0; i < 9; ++i) std::memcpy(&bank[program * 97 + 25 + 8 * i], &half, 8);
    }
    ASSERT_EQ(p.dispatch(vst::effSetChunk, 0, 970, bank.data()), 970);
    EXPECT_EQ(p.programName(), std::string(24, 'A'));
    char text[64];
    std::memset(text, 'z', sizeof text);
    p.dispatch(vst::effGetProgramNameIndexed, 9, 0, text);
    EXPECT_EQ(std::string(text), std::string(24, 'A'));
}

TEST(ProgramTest, OutOfRangeIndexedNameIsRefused) {
    Plugin p;
    char text[64] = "unchanged";
    EXPECT_EQ(p.dispatch(vst::effGetProgramNameIndexed, 10, 0, text), 0);
    EXPECT_EQ(p.dispatch(vst::effGetProgramNameIndexed, -1, 0, text), 0);
    EXPECT_STREQ(text, "unchanged");
}

}  // namespace
