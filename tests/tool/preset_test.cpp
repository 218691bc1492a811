// Preset files and real effects: Sprinz's programs and bank saved and loaded
// back into a fresh instance byte for byte, files written by hand in the
// parameter form, a saved bank read by a reader of the test's own, and an
// effect without chunks saved in the parameter form. Files that fail change
// nothing in the effect.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host.h"
#include "options.h"
#include "plugin/entry.h"
#include "preset_command.h"

using namespace sprinz::tool;

namespace {

using Bytes = std::vector<std::uint8_t>;

const BuiltInEffect kSprinz{&VSTPluginMain, nullptr};
constexpr int kParameters = 9;
constexpr int kPrograms = 10;
constexpr std::size_t kRecord = 97;

std::unique_ptr<EffectHost> start(const BuiltInEffect& effect = kSprinz) {
    auto host = std::make_unique<EffectHost>();
    std::string error;
    EXPECT_TRUE(host->load(effect, std::nullopt, std::nullopt, error)) << error;
    return host;
}

Bytes chunkOf(EffectHost& host, bool preset) {
    void* data = nullptr;
    const vst::IntPtr size = host.dispatch(vst::effGetChunk, preset ? 1 : 0, 0, &data);
    if (size <= 0 || data == nullptr) return {};
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return Bytes(bytes, bytes + size);
}

void type(EffectHost& host, int parameter, std::string text) {
    host.dispatch(vst::effString2Parameter, parameter, 0, text.data());
}

void rename(EffectHost& host, std::string name) { host.dispatch(vst::effSetProgramName, 0, 0, name.data()); }

Bytes readFile(const std::string& path) {
    Bytes bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return bytes;
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<std::uint8_t>(c));
    std::fclose(f);
    return bytes;
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Loads `path` into `host` as every command does; "" or the error.
std::string load(EffectHost& host, const std::string& path, bool force = false) {
    PresetFile file;
    std::string error;
    if (!readPresetFor(host, path, force, file, error) || !loadPreset(host, file, path, error)) return error;
    return "";
}

// A writer and reader of the layout of the test's own, sharing nothing with
// the tool's: every field big-endian.
struct Out {
    Bytes b;
    Out& word(std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
        return *this;
    }
    Out& code(const char* c) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(c[i]));
        return *this;
    }
    Out& real(float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        return word(u);
    }
    Out& name(const std::string& n) {
        for (std::size_t i = 0; i < 28; ++i) b.push_back(i < n.size() ? static_cast<std::uint8_t>(n[i]) : 0);
        return *this;
    }
    Out& zeros(std::size_t n) {
        b.insert(b.end(), n, 0);
        return *this;
    }
    Out& bytes(const Bytes& more) {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
};

Bytes programRecord(const std::string& name, const std::vector<float>& values) {
    Out o;
    o.code("CcnK").word(static_cast<std::uint32_t>(48 + 4 * values.size())).code("FxCk").word(1).code("kzUm");
    o.word(1).word(static_cast<std::uint32_t>(values.size())).name(name);
    for (float v : values) o.real(v);
    return o.b;
}

Bytes bankFile(int version, std::uint32_t current, const std::vector<Bytes>& programs) {
    Out o;
    o.code("CcnK").word(0).code("FxBk").word(static_cast<std::uint32_t>(version)).code("kzUm").word(1);
    o.word(static_cast<std::uint32_t>(programs.size())).word(version == 2 ? current : 0).zeros(124);
    for (const Bytes& p : programs) o.bytes(p);
    return o.b;
}

Bytes bankChunkFile(int version, std::uint32_t current, const Bytes& chunk) {
    Out o;
    o.code("CcnK").word(static_cast<std::uint32_t>(148 + 4 + chunk.size())).code("FBCh");
    o.word(static_cast<std::uint32_t>(version)).code("kzUm").word(1).word(kPrograms);
    o.word(version == 2 ? current : 0).zeros(124).word(static_cast<std::uint32_t>(chunk.size())).bytes(chunk);
    return o.b;
}

struct In {
    const Bytes& b;
    std::size_t at = 0;
    std::uint32_t word() {
        if (at + 4 > b.size()) {
            ADD_FAILURE() << "read past the end at " << at;
            return 0;
        }
        const std::uint32_t v = static_cast<std::uint32_t>(b[at]) << 24 |
                                static_cast<std::uint32_t>(b[at + 1]) << 16 |
                                static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
        at += 4;
        return v;
    }
    std::string code() {
        const std::uint32_t v = word();
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    }
};

std::vector<float> values(float base) {
    std::vector<float> v;
    for (int i = 0; i < kParameters; ++i) v.push_back(base + 0.03125f * static_cast<float>(i));
    return v;
}

TEST(SprinzPresets, SavedProgramsAndBanksLoadBackToTheSameChunk) {
    const struct {
        const char* file;
        const char* program;
        std::vector<ParameterText> sets;
        bool renamed;
    } table[] = {
        {"rt_program.fxp", "Helium", {{"Size", "45"}, {"hi qual", "off"}}, false},
        {"rt_renamed.fxp", "4", {{"Pitch", "-3.5"}}, true},
        {"rt_bank.fxb", "Devilish", {{"Mix", "20"}}, false},
        {"rt_renamed.fxb", "7", {{"Grains", "12"}, {"GainVar", "4.5"}}, true},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.file);
        const bool bank = std::string(row.file).find(".fxb") != std::string::npos;
        PresetOptions options;
        options.action = PresetOptions::Action::Save;
        options.file = row.file;
        options.program = row.program;
        options.sets = row.sets;
        std::string error;
        Bytes expected;
        if (!row.renamed) {
            ASSERT_EQ(runPresetSave(options, kSprinz, error), kExitOk) << error;
            // The same changes by hand, in an instance of their own.
            auto reference = start();
            reference->dispatch(vst::effSetProgram, 0, reference->findProgram(row.program, error));
            for (const ParameterText& s : row.sets)
                type(*reference, reference->findParameter(s.name), s.text);
            expected = chunkOf(*reference, !bank);
        } else {
            // A renamed program is saved through the same capture the command uses.
            auto source = start();
            source->dispatch(vst::effSetProgram, 0, source->findProgram(row.program, error));
            rename(*source, "Renamed Cloud");
            for (const ParameterText& s : row.sets) type(*source, source->findParameter(s.name), s.text);
            PresetFile file;
            ASSERT_TRUE(capturePreset(*source, bank, file, error)) << error;
            ASSERT_TRUE(writePresetFile(row.file, file, error)) << error;
            expected = chunkOf(*source, !bank);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(expected.data()) + (bank ? 7 * kRecord : 0)),
                      "Renamed Cloud");
        }
        ASSERT_EQ(expected.size(), bank ? kPrograms * kRecord : kRecord);

        auto fresh = start();
        ASSERT_EQ(load(*fresh, row.file), "");
        EXPECT_EQ(chunkOf(*fresh, !bank), expected);
        // The file is the chunk form: the doubles come through unrounded.
        PresetFile back;
        const Bytes bytes = readFile(row.file);
        ASSERT_TRUE(parsePreset(bytes.data(), bytes.size(), back).ok());
        EXPECT_EQ(back.kind, bank ? PresetKind::BankChunk : PresetKind::ProgramChunk);
        EXPECT_EQ(back.chunk, expected);
        EXPECT_EQ(back.formatVersion, 1);
    }
}

TEST(SprinzPresets, SavedBankReadsThroughAnIndependentReader) {
    PresetOptions options;
    options.action = PresetOptions::Action::Save;
    options.file = "independent.fxb";
    options.program = "Helium";
    options.sets = {{"Grains", "50"}};
    std::string error;
    ASSERT_EQ(runPresetSave(options, kSprinz, error), kExitOk) << error;
    const Bytes bytes = readFile("independent.fxb");
    ASSERT_GE(bytes.size(), 160u);

    In in{bytes};
    EXPECT_EQ(in.code(), "CcnK");
    EXPECT_EQ(in.word(), bytes.size() - 8);
    EXPECT_EQ(in.code(), "FBCh");
    EXPECT_EQ(in.word(), 1u);
    EXPECT_EQ(in.code(), "kzUm");
    auto reference = start();
    EXPECT_EQ(in.word(), static_cast<std::uint32_t>(reference->effect().version));
    EXPECT_EQ(in.word(), static_cast<std::uint32_t>(kPrograms));
    for (int i = 0; i < 128; ++i) EXPECT_EQ(bytes[in.at + static_cast<std::size_t>(i)], 0) << i;
    in.at += 128;
    const std::uint32_t size = in.word();
    ASSERT_EQ(size, kPrograms * kRecord);
    ASSERT_EQ(in.at + size, bytes.size());
    const Bytes chunk(bytes.begin() + static_cast<std::ptrdiff_t>(in.at), bytes.end());
    // Program 1's record: its name, then Grains (50 of 10..50) as little-endian 1.0.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&chunk[kRecord])), "Helium");
    const std::uint8_t one[8] = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    EXPECT_EQ(std::memcmp(&chunk[kRecord + 25], one, 8), 0);

    reference->dispatch(vst::effSetProgram, 0, 1);
    type(*reference, 0, "50");
    EXPECT_EQ(chunk, chunkOf(*reference, false));
}

TEST(SprinzPresets, ParameterFormFilesSetTheParameters) {
    // One program into the current program.
    writeFile("hand.fxp", programRecord("Hand Made", values(0.125f)));
    auto host = start();
    host->dispatch(vst::effSetProgram, 0, 3);
    ASSERT_EQ(load(*host, "hand.fxp"), "");
    EXPECT_EQ(host->dispatch(vst::effGetProgram), 3);
    EXPECT_EQ(host->text(vst::effGetProgramName), "Hand Made");
    for (int i = 0; i < kParameters; ++i)
        EXPECT_EQ(host->effect().getParameter(&host->effect(), i), values(0.125f)[i]);

    // A bank: each program filled, then the current program chosen.
    const struct {
        int version;
        std::uint32_t current;
        vst::IntPtr selected;
    } table[] = {{1, 2, 0}, {2, 2, 2}, {2, 0, 0}};
    for (const auto& row : table) {
        SCOPED_TRACE("version " + std::to_string(row.version) + ", current " + std::to_string(row.current));
        writeFile("hand.fxb",
                  bankFile(row.version, row.current,
                           {programRecord("Zero", values(0.0f)), programRecord("One", values(0.5f)),
                            programRecord("Two", values(0.25f))}));
        auto bank = start();
        ASSERT_EQ(load(*bank, "hand.fxb"), "");
        EXPECT_EQ(bank->dispatch(vst::effGetProgram), row.selected);
        const char* names[] = {"Zero", "One", "Two"};
        const float bases[] = {0.0f, 0.5f, 0.25f};
        for (int p = 0; p < 3; ++p) {
            bank->dispatch(vst::effSetProgram, 0, p);
            EXPECT_EQ(bank->text(vst::effGetProgramName), names[p]);
            for (int i = 0; i < kParameters; ++i)
                EXPECT_EQ(bank->effect().getParameter(&bank->effect(), i), values(bases[p])[i])
                    << p << " " << i;
        }
        bank->dispatch(vst::effSetProgram, 0, 3);  // beyond the file's programs: the factory's
        EXPECT_EQ(bank->text(vst::effGetProgramName), "Defaults");
    }
}

TEST(SprinzPresets, VersionTwoChunkBankSelectsItsCurrentProgram) {
    auto source = start();
    const Bytes chunk = chunkOf(*source, false);
    for (const auto& [version, selected] : {std::pair{2, 4}, std::pair{1, 6}}) {
        writeFile("current.fxb", bankChunkFile(version, 4, chunk));
        auto host = start();
        host->dispatch(vst::effSetProgram, 0, 6);
        ASSERT_EQ(load(*host, "current.fxb"), "");
        // Version 1 leaves the program to the effect, which keeps its own.
        EXPECT_EQ(host->dispatch(vst::effGetProgram), selected) << "version " << version;
        EXPECT_EQ(chunkOf(*host, false), chunk);
    }
}

TEST(SprinzPresets, FilesThatFailChangeNothing) {
    auto good = start();
    const Bytes bank = chunkOf(*good, false);
    Bytes forOther = programRecord("Other", values(0.5f));
    forOther[16] = 'X';  // the unique id
    const struct {
        const char* what;
        Bytes file;
        const char* error;
    } table[] = {
        {"a program chunk too short for a record",
         Out()
             .code("CcnK")
             .word(0)
             .code("FPCh")
             .word(1)
             .code("kzUm")
             .word(1)
             .word(9)
             .name("Short")
             .word(10)
             .zeros(10)
             .b,
         "the effect refused the program chunk (10 bytes)"},
        {"a bank chunk too short for the bank", bankChunkFile(1, 0, Bytes(bank.begin(), bank.begin() + 500)),
         "the effect refused the bank chunk (500 bytes)"},
        {"a bank whose last program lacks a value",
         bankFile(1, 0, {programRecord("A", values(0.5f)), programRecord("B", std::vector<float>(8, 0.5f))}),
         "program 1 of the bank holds 8 parameter values, the effect has 9"},
        {"a bank with eleven programs",
         bankFile(1, 0, std::vector<Bytes>(11, programRecord("A", values(0.5f)))),
         "the bank holds 11 programs, the effect has 10"},
        {"a version 2 bank pointing past the programs", bankFile(2, 10, {programRecord("A", values(0.5f))}),
         "current program 10"},
        {"another effect's program", forOther, "for the effect 'XzUm', not 'kzUm'"},
        {"a program of eight values", programRecord("Few", std::vector<float>(8, 0.5f)),
         "holds 8 parameter values"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        writeFile("bad.fxb", row.file);
        auto host = start();
        host->dispatch(vst::effSetProgram, 0, 5);
        type(*host, 8, "12");
        const Bytes before = chunkOf(*host, false);
        const std::string error = load(*host, "bad.fxb");
        EXPECT_EQ(error.rfind("bad.fxb: ", 0), 0u) << error;
        EXPECT_NE(error.find(row.error), std::string::npos) << error;
        EXPECT_EQ(chunkOf(*host, false), before);
        EXPECT_EQ(host->dispatch(vst::effGetProgram), 5);
    }
    // --force lets another effect's file through.
    writeFile("other.fxp", forOther);
    auto host = start();
    EXPECT_EQ(load(*host, "other.fxp", true), "");
    EXPECT_EQ(host->text(vst::effGetProgramName), "Other");
}

// An effect of two programs of three parameters that gives no chunks, or
// announces them and still gives none.
struct Plain {
    float values[2][3] = {{0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}};
    std::string names[2] = {"First", "Second"};
    int current = 0;
    bool announceChunks = false;
    vst::AEffect record;
};
Plain plain;

vst::IntPtr VST_CALL plainDispatcher(vst::AEffect*, vst::Int32 opcode, vst::Int32 index, vst::IntPtr value,
                                     void* ptr, float) {
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
    case vst::effSetProgram:
        if (value >= 0 && value < 2) plain.current = static_cast<int>(value);
        return 0;
    case vst::effGetProgram: return plain.current;
    case vst::effSetProgramName: plain.names[plain.current] = std::string(text).substr(0, 24); return 0;
    case vst::effGetProgramName: std::strcpy(text, plain.names[plain.current].c_str()); return 0;
    case vst::effGetProgramNameIndexed:
        if (index < 0 || index >= 2) return 0;
        std::strcpy(text, plain.names[index].c_str());
        return 1;
    case vst::effGetParamName: std::snprintf(text, 9, "P%d", index); return 0;
    default: return 0;
    }
}

void VST_CALL plainSet(vst::AEffect*, vst::Int32 index, float value) {
    plain.values[plain.current][index] = value;
}
float VST_CALL plainGet(vst::AEffect*, vst::Int32 index) { return plain.values[plain.current][index]; }

vst::AEffect* VST_CALL plainMain(vst::HostCallback) {
    vst::AEffect& r = plain.record;
    std::memset(&r, 0, sizeof r);
    r.magic = vst::kEffectMagic;
    r.dispatcher = &plainDispatcher;
    r.setParameter = &plainSet;
    r.getParameter = &plainGet;
    r.numPrograms = 2;
    r.numParams = 3;
    r.flags = plain.announceChunks ? vst::effFlagsProgramChunks : 0;
    r.uniqueID = vst::fourCharCode("PlFx");
    return &r;
}

TEST(PlainEffectPresets, WithoutChunksTheParameterFormIsWritten) {
    plain = Plain();
    const BuiltInEffect effect{&plainMain, nullptr};
    PresetOptions options;
    options.action = PresetOptions::Action::Save;
    options.file = "plain.FXB";  // the extension in any case
    options.program = "Second";
    std::string error;
    ASSERT_EQ(runPresetSave(options, effect, error), kExitOk) << error;
    options.file = "plain.fxp";
    ASSERT_EQ(runPresetSave(options, effect, error), kExitOk) << error;
    for (const char* path : {"plain.FXB", "plain.fxp"}) {
        const Bytes bytes = readFile(path);
        PresetFile file;
        ASSERT_TRUE(parsePreset(bytes.data(), bytes.size(), file).ok()) << path;
        EXPECT_EQ(file.kind, path[6] == 'F' ? PresetKind::Bank : PresetKind::Program) << path;
    }

    plain = Plain();
    plain.values[0][0] = plain.values[1][2] = 0.0f;
    plain.names[1] = "Changed";
    plain.current = 0;
    auto host = start(effect);
    ASSERT_EQ(load(*host, "plain.FXB"), "");
    EXPECT_EQ(plain.current, 0);  // a version 1 bank ends on program 0
    EXPECT_EQ(plain.values[0][0], 0.1f);
    EXPECT_EQ(plain.values[1][2], 0.6f);
    EXPECT_EQ(plain.names[1], "Second");
    plain.values[1][1] = 0.0f;
    host->dispatch(vst::effSetProgram, 0, 1);
    ASSERT_EQ(load(*host, "plain.fxp"), "");
    EXPECT_EQ(plain.values[1][1], 0.5f);

    // Announcing chunks and giving none is the effect's fault, said plainly.
    plain.announceChunks = true;
    options.file = "never.fxp";
    EXPECT_EQ(runPresetSave(options, effect, error), kExitBadInput);
    EXPECT_NE(error.find("announces program chunks but gives no program chunk"), std::string::npos) << error;
    EXPECT_TRUE(readFile("never.fxp").empty());
}

TEST(PlainEffectPresets, SaveNeedsAnFxpOrFxbName) {
    PresetOptions options;
    options.action = PresetOptions::Action::Save;
    options.file = "sound.wav";
    std::string error;
    EXPECT_EQ(runPresetSave(options, BuiltInEffect{&plainMain, nullptr}, error), kExitBadInput);
    EXPECT_NE(error.find("must end in .fxp (a program) or .fxb (a bank)"), std::string::npos) << error;
}

}  // namespace
