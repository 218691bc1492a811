// The preset file reader and writer on bytes alone: every kind through the
// writer and back, and every way a damaged file or one for another effect
// is refused with its own code, each made by editing a good file's bytes.
#include "preset_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace sprinz::tool;

namespace {

using Bytes = std::vector<std::uint8_t>;

PresetFile program(PresetKind kind) {
    PresetFile f;
    f.kind = kind;
    f.uniqueId = 0x6b7a556d;  // kzUm
    f.effectVersion = 7;
    if (kind == PresetKind::Program) {
        f.count = 3;
        f.programs = {{"Lead", {0.0f, 0.25f, 1.0f}}};
    } else {
        f.count = 3;
        f.programs = {{"Pad", {}}};
        f.chunk = {1, 2, 3, 4, 5};
    }
    return f;
}

PresetFile bank(PresetKind kind, int version = 1) {
    PresetFile f;
    f.kind = kind;
    f.formatVersion = version;
    f.uniqueId = 0x6b7a556d;
    f.effectVersion = 7;
    f.count = 2;
    if (version == 2) f.currentProgram = 1;
    if (kind == PresetKind::Bank)
        f.programs = {{"One", {0.5f, 0.125f, 0.0f}}, {"Two", {1.0f, 0.75f, 0.5f}}};
    else
        f.chunk = Bytes(40, 0xAB);
    return f;
}

PresetStatus parse(const Bytes& bytes, PresetFile& out) {
    return parsePreset(bytes.data(), bytes.size(), out);
}

void putWord(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

std::uint32_t word(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

void expectSame(const PresetFile& a, const PresetFile& b) {
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.formatVersion, b.formatVersion);
    EXPECT_EQ(a.uniqueId, b.uniqueId);
    EXPECT_EQ(a.effectVersion, b.effectVersion);
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.currentProgram, b.currentProgram);
    EXPECT_EQ(a.chunk, b.chunk);
    ASSERT_EQ(a.programs.size(), b.programs.size());
    for (std::size_t i = 0; i < a.programs.size(); ++i) {
        EXPECT_EQ(a.programs[i].name, b.programs[i].name);
        EXPECT_EQ(a.programs[i].parameters, b.programs[i].parameters);
    }
}

TEST(PresetFile, EveryKindRoundTripsWithTheLayoutsSizes) {
    const struct {
        const char* what;
        PresetFile file;
        std::size_t bytes;
    } table[] = {
        {"FxCk", program(PresetKind::Program), 56 + 3 * 4},
        {"FPCh", program(PresetKind::ProgramChunk), 56 + 4 + 5},
        {"FxBk", bank(PresetKind::Bank), 156 + 2 * (56 + 3 * 4)},
        {"FBCh", bank(PresetKind::BankChunk), 156 + 4 + 40},
        {"FxBk version 2", bank(PresetKind::Bank, 2), 156 + 2 * (56 + 3 * 4)},
        {"FBCh version 2", bank(PresetKind::BankChunk, 2), 156 + 4 + 40},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        const Bytes bytes = serialisePreset(row.file);
        ASSERT_EQ(bytes.size(), row.bytes);
        EXPECT_EQ(word(bytes, 0), 0x43636e4bu);  // CcnK
        EXPECT_EQ(word(bytes, 4), bytes.size() - 8);
        EXPECT_EQ(fourCharText(static_cast<std::int32_t>(word(bytes, 8))), presetKindCode(row.file.kind));
        PresetFile back;
        const PresetStatus s = parse(bytes, back);
        ASSERT_TRUE(s.ok()) << s.text;
        expectSame(back, row.file);
    }
    // A version 2 bank keeps its current program in the first reserved word.
    EXPECT_EQ(word(serialisePreset(bank(PresetKind::Bank, 2)), 28), 1u);
    EXPECT_EQ(word(serialisePreset(bank(PresetKind::Bank, 1)), 28), 0u);
}

TEST(PresetFile, ByteSizeZeroIsRead) {
    for (const PresetFile& f :
         {program(PresetKind::Program), bank(PresetKind::Bank), bank(PresetKind::BankChunk)}) {
        Bytes bytes = serialisePreset(f);
        putWord(bytes, 4, 0);
        if (f.kind == PresetKind::Bank) putWord(bytes, 156 + 4, 0);  // the first program's own size too
        PresetFile back;
        const PresetStatus s = parse(bytes, back);
        ASSERT_TRUE(s.ok()) << presetKindCode(f.kind) << ": " << s.text;
        expectSame(back, f);
    }
}

TEST(PresetFile, NamesAreCutToTheFieldAndEndAtTheirTerminator) {
    PresetFile f = program(PresetKind::Program);
    f.programs[0].name = std::string(40, 'x');
    Bytes bytes = serialisePreset(f);
    PresetFile back;
    ASSERT_TRUE(parse(bytes, back).ok());
    EXPECT_EQ(back.programs[0].name, std::string(27, 'x'));  // a terminator always fits
    // A reader meets names that fill all 28 bytes.
    std::memset(&bytes[28], 'y', 28);
    ASSERT_TRUE(parse(bytes, back).ok());
    EXPECT_EQ(back.programs[0].name, std::string(28, 'y'));
}

struct BadCase {
    const char* what;
    std::function<PresetFile()> good;
    std::function<void(Bytes&)> edit;
    PresetError code;
    const char* text;
};

TEST(PresetFile, DamagedFilesAreRefusedWithTheirCode) {
    const auto fxck = [] { return program(PresetKind::Program); };
    const auto fpch = [] { return program(PresetKind::ProgramChunk); };
    const auto fxbk = [] { return bank(PresetKind::Bank); };
    const auto fbch = [] { return bank(PresetKind::BankChunk); };
    const auto cut = [](std::size_t n) { return [n](Bytes& b) { b.resize(n); }; };
    const auto cutKeepingSize = [](std::size_t n) {
        return [n](Bytes& b) {
            b.resize(n);
            putWord(b, 4, 0);
        };
    };
    const auto set = [](std::size_t at, std::uint32_t v) { return [at, v](Bytes& b) { putWord(b, at, v); }; };
    const BadCase table[] = {
        {"empty", fxck, cut(0), PresetError::Truncated, "truncated"},
        {"wrong magic", fxck, set(0, 0x52494646), PresetError::BadMagic, "starts with 'RIFF', not 'CcnK'"},
        {"size field too large", fxck, set(4, 1000), PresetError::Truncated, "announces 1000 bytes"},
        {"size field too small", fxck, set(4, 20), PresetError::SizeMismatch, "announces 20 bytes"},
        {"cut in the header", fxck, cutKeepingSize(20), PresetError::Truncated, "ends in the header"},
        {"cut in the name", fxck, cutKeepingSize(40), PresetError::Truncated, "program name"},
        {"cut in the values", fxck, cutKeepingSize(62), PresetError::Truncated, "3 parameter values"},
        {"cut in the chunk", fpch, cutKeepingSize(62), PresetError::Truncated, "chunk announces 5 bytes"},
        {"cut before the chunk size", fpch, cutKeepingSize(58), PresetError::Truncated, "chunk size"},
        {"cut in a bank's program", fxbk, cutKeepingSize(156 + 68 + 30), PresetError::Truncated,
         "2 programs"},
        {"cut in the reserved bytes", fbch, cutKeepingSize(100), PresetError::Truncated, "bank header"},
        {"a byte too many", fxck,
         [](Bytes& b) {
             b.push_back(0);
             putWord(b, 4, static_cast<std::uint32_t>(b.size() - 8));
         },
         PresetError::SizeMismatch, "1 byte follows the end of the program"},
        {"unknown kind", fxck, set(8, 0x46784b6b), PresetError::UnknownKind, "unknown kind 'FxKk'"},
        {"format version 3", fxck, set(12, 3), PresetError::UnsupportedVersion, "format version 3"},
        {"format version 0", fbch, set(12, 0), PresetError::UnsupportedVersion, "format version 0"},
        {"negative count", fxck, set(24, 0xFFFFFFFF), PresetError::BadCount, "negative (-1)"},
        // Far more values than bytes: refused before anything is sized by it.
        {"huge count", fxck, set(24, 0x7FFFFFFF), PresetError::Truncated, "2147483647 parameter values"},
        {"huge program count", fxbk, set(24, 0x7FFFFFFF), PresetError::Truncated, "2147483647 programs"},
        {"negative chunk size", fpch, set(56, 0x80000000), PresetError::BadCount, "chunk size is negative"},
        {"huge chunk size", fbch, set(156, 0x7FFFFFFF), PresetError::Truncated, "2147483647 bytes"},
        {"bank program not FxCk", fxbk, set(156 + 68 + 8, 0x46504368), PresetError::BadProgram,
         "program 1 of the bank at byte 224 is not an FxCk record"},
        {"bank program without CcnK", fxbk, set(156, 0), PresetError::BadProgram, "program 0"},
        {"bank program size field", fxbk, set(156 + 4, 61), PresetError::SizeMismatch, "says 61 bytes"},
        {"bank program version", fxbk, set(156 + 12, 9), PresetError::UnsupportedVersion,
         "program 0 of the bank"},
        {"bank program short of values", fxbk, set(156 + 68 + 24, 4), PresetError::Truncated,
         "4 parameter values"},
        {"NaN value", fxck, set(56 + 4, 0x7FC00000), PresetError::NotFinite,
         "parameter 1 is not a finite number"},
        {"infinite value in a bank", fxbk, set(156 + 56, 0x7F800000), PresetError::NotFinite,
         "program 0 of the bank"},
    };
    for (const BadCase& row : table) {
        SCOPED_TRACE(row.what);
        Bytes bytes = serialisePreset(row.good());
        row.edit(bytes);
        PresetFile out;
        out.effectVersion = -99;  // untouched on failure
        const PresetStatus s = parse(bytes, out);
        EXPECT_EQ(presetErrorName(s.code), std::string(presetErrorName(row.code))) << s.text;
        EXPECT_NE(s.text.find(row.text), std::string::npos) << s.text;
        EXPECT_EQ(s.text.find('\n'), std::string::npos);
        EXPECT_EQ(out.effectVersion, -99);
    }
}

TEST(PresetFile, FilesThatDoNotFitTheEffect) {
    const PresetTarget sprinz{0x6b7a556d, 3, 2};
    using Edit = std::function<void(PresetFile&)>;
    const struct {
        const char* what;
        PresetFile file;
        Edit edit;
        bool force;
        PresetError code;
        const char* text;
    } table[] = {
        {"another effect", program(PresetKind::Program), [](PresetFile& f) { f.uniqueId = 0x41424344; }, false,
         PresetError::WrongEffect, "for the effect 'ABCD', not 'kzUm'; --force"},
        {"another effect, forced", program(PresetKind::ProgramChunk),
         [](PresetFile& f) { f.uniqueId = 0x41424344; }, true, PresetError::None, ""},
        {"too few values", program(PresetKind::Program),
         [](PresetFile& f) { f.programs[0].parameters.pop_back(); }, false, PresetError::ParameterCount,
         "holds 2 parameter values, the effect has 3"},
        {"a bank program with too many values", bank(PresetKind::Bank),
         [](PresetFile& f) { f.programs[1].parameters.push_back(0.5f); }, false, PresetError::ParameterCount,
         "program 1 of the bank holds 4"},
        {"too many programs", bank(PresetKind::Bank), [](PresetFile& f) { f.programs.push_back(f.programs[0]); },
         false, PresetError::TooManyPrograms, "holds 3 programs, the effect has 2"},
        {"too many chunk programs", bank(PresetKind::BankChunk), [](PresetFile& f) { f.count = 11; }, false,
         PresetError::TooManyPrograms, "holds 11 programs"},
        {"fewer programs than the effect", bank(PresetKind::Bank), [](PresetFile& f) { f.programs.pop_back(); },
         false, PresetError::None, ""},
        {"current program out of range", bank(PresetKind::Bank, 2), [](PresetFile& f) { f.currentProgram = 2; },
         false, PresetError::CurrentProgram, "current program 2"},
        {"a chunk program's count is the effect's business", program(PresetKind::ProgramChunk),
         [](PresetFile& f) { f.count = 0; }, false, PresetError::None, ""},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        PresetFile edited = row.file;
        row.edit(edited);
        // Through the bytes, as a loaded file comes; the writer takes the
        // counts of a parameter list from the list itself.
        PresetFile file;
        const Bytes bytes = serialisePreset(edited);
        const PresetStatus parsed = parse(bytes, file);
        ASSERT_TRUE(parsed.ok()) << parsed.text;
        const PresetStatus s = checkPresetFits(file, sprinz, row.force);
        EXPECT_EQ(presetErrorName(s.code), std::string(presetErrorName(row.code))) << s.text;
        EXPECT_NE(s.text.find(row.text), std::string::npos) << s.text;
    }
}

}  // namespace
