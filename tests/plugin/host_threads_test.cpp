// A host's four threads at once on one effect: one processes, one automates
// Mix, one switches programs and saves and restores bank and program
// chunks, and one idles the open editor and reads the display texts and
// program names. Under ThreadSanitizer this must show no data race. Every
// program here holds its values in step (all made from one tag), so a
// block that ran with half of one program and half of another, a saved
// chunk with a program torn by a restore, or a final state that lost the
// last change all show as a broken tag.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "editor/editor_fixture.h"
#include "platform/headless/window_headless.h"
#include "plugin/program_bank.h"

namespace sprinz::editor_test {
namespace {

namespace headless = platform::headless;

constexpr int kTagged = kHiQual + 1;  // every parameter before Mix
constexpr int kRecord = 97;
constexpr int kBank = 10 * kRecord;

// The normalised values of a program made from tag t (0..24), each on one of
// its parameter's steps: grains 10 + t, size 10 + t ms, SizeVar t ms, pitch
// t - 12, PitchVar t/2, gain t - 12 dB, GainVar t/2 dB, Hi Qual on for odd
// tags.
double tagged(int parameter, int t) {
    switch (parameter) {
    case kGrains: return t / 40.0;
    case kSize: return t / 50.0;
    case kSizeVar: return t / 25.0;
    case kPitch:
    case kPitchVar:
    case kGain:
    case kGainVar: return t / 24.0;
    case kHiQual: return t % 2 == 1 ? 1.0 : 0.0;
    default: return 0.5;
    }
}

// The tag a set of settings was made from, or -1 when its values come from
// different tags.
int tagOf(const EngineSettingValues& s) {
    const int t = s.activeGrains - 10;
    auto near = [](double a, double b) { return std::fabs(a - b) < 1e-9; };
    const bool whole = t >= 0 && t <= 24 && near(s.size, 10.0 + t) && near(s.sizeVariation, t) &&
                       near(s.pitch, t - 12.0) && near(s.pitchVariation, t * 0.5) &&
                       near(s.gain, t - 12.0) && near(s.gainVariation, t * 0.5) &&
                       s.highQuality == (t % 2 == 1);
    return whole ? t : -1;
}

void writeRecord(unsigned char* record, int t) {
    std::memset(record, 0, kRecord);
    std::snprintf(reinterpret_cast<char*>(record), ProgramBank::kNameSize, "Tag %d", t);
    for (int i = 0; i < kParameterCount; ++i) {
        const double x = tagged(i, t);
        std::memcpy(record + ProgramBank::kNameSize + 8 * i, &x, 8);
    }
}

// The tag of a record's tagged values, or -1.
int recordTag(const unsigned char* record) {
    double x[kParameterCount];
    std::memcpy(x, record + ProgramBank::kNameSize, sizeof x);
    const int t = static_cast<int>(std::lround(x[kGrains] * 40.0));
    if (t < 0 || t > 24) return -1;
    for (int i = 0; i < kTagged; ++i)
        if (x[i] != tagged(i, t)) return -1;
    return t;
}

// Two banks (tags 0..9 and 12..21) and one program (tag 24).
struct Chunks {
    Chunks() : banks(2, std::vector<unsigned char>(kBank)), program(kRecord) {
        for (int b = 0; b < 2; ++b)
            for (int p = 0; p < 10; ++p) writeRecord(banks[b].data() + p * kRecord, 12 * b + p);
        writeRecord(program.data(), 24);
    }
    std::vector<std::vector<unsigned char>> banks;
    std::vector<unsigned char> program;
};

TEST(HostThreadsTest, ProcessingAutomationProgramsChunksAndEditorAtOnce) {
    Plugin plugin;
    ASSERT_NE(plugin.effect(), nullptr);
    GranularEffect& fx = plugin.granular();
    const Chunks chunks;
    ASSERT_EQ(plugin.dispatch(vst::effSetChunk, 0, kBank, const_cast<unsigned char*>(chunks.banks[0].data())),
              kBank);
    plugin.dispatch(vst::effMainsChanged, 0, 1);
    HostWindow host(true);
    ASSERT_NE(host.create(nullptr), nullptr);
    PluginEditor* editor = plugin.editor();
    ASSERT_NE(editor, nullptr);
    plugin.dispatch(vst::effEditOpen, 0, 0, host.handle());
    ASSERT_TRUE(platform::isWindow(editor->skinWindow()->handle()));

    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0}, tornBlocks{0}, tornSaves{0}, restores{0};
    auto running = [&](int round, int least) { return (!stop.load() || round < least) && round < 100000; };

    std::thread audio([&] {
        std::vector<float> in(128), outL(128), outR(128);
        for (int i = 0; i < 128; ++i) in[i] = std::sin(static_cast<float>(i) * 0.05f) * 0.8f;
        float* ins[2] = {in.data(), in.data()};
        float* outs[2] = {outL.data(), outR.data()};
        bool finite = true;
        for (int round = 0; running(round, 300); ++round) {
            plugin.effect()->processReplacing(plugin.effect(), ins, outs, 128);
            if (tagOf(fx.blockSettings()) < 0) tornBlocks.fetch_add(1);
            for (int i = 0; i < 128; ++i) finite = finite && std::isfinite(outL[i]) && std::isfinite(outR[i]);
            blocks.fetch_add(1);
        }
        EXPECT_TRUE(finite);
    });
    std::thread automation([&] {
        for (int round = 0; running(round, 2000); ++round) {
            plugin.set(kMix, static_cast<float>(round % 101) / 100.0f);
            plugin.get(kMix);
        }
    });
    std::thread programs([&] {
        std::vector<unsigned char> bank(kBank), record(kRecord);
        for (int round = 0; running(round, 400); ++round) {
            plugin.dispatch(vst::effSetProgram, 0, round % 10);
            if (round % 4 == 1) {
                auto* data = const_cast<unsigned char*>(chunks.banks[(round / 4) % 2].data());
                if (plugin.dispatch(vst::effSetChunk, 0, kBank, data) == kBank) restores.fetch_add(1);
            } else if (round % 4 == 3) {
                auto* data = const_cast<unsigned char*>(chunks.program.data());
                if (plugin.dispatch(vst::effSetChunk, 1, kRecord, data) == kRecord) restores.fetch_add(1);
            }
            void* saved = nullptr;
            if (plugin.dispatch(vst::effGetChunk, 0, 0, &saved) == kBank) {
                std::memcpy(bank.data(), saved, kBank);
                for (int p = 0; p < 10; ++p)
                    if (recordTag(bank.data() + p * kRecord) < 0) tornSaves.fetch_add(1);
            }
            if (plugin.dispatch(vst::effGetChunk, 1, 0, &saved) == kRecord) {
                std::memcpy(record.data(), saved, kRecord);
                if (recordTag(record.data()) < 0) tornSaves.fetch_add(1);
            }
        }
    });

    // The editor's thread: idles as a host does, paints, and reads what a
    // host's user interface reads.
    auto text = [&](vst::Int32 opcode, int index) {
        char buffer[300] = {};
        plugin.dispatch(opcode, index, 0, buffer);
        return std::string(buffer);
    };
    std::uint32_t ticks = 0;
    for (int step = 0; step < 400; ++step) {
        ticks += 41;
        editor->idleAt(ticks);
        headless::fireTimers();
        headless::pumpPaints();
        for (int i = 0; i < kParameterCount; ++i) EXPECT_FALSE(text(vst::effGetParamDisplay, i).empty());
        EXPECT_EQ(text(vst::effGetProgramName, 0).substr(0, 4), "Tag ");
    }
    stop.store(true);
    audio.join();
    automation.join();
    programs.join();
    plugin.dispatch(vst::effEditClose);

    EXPECT_GT(blocks.load(), 0);
    EXPECT_GT(restores.load(), 0);
    EXPECT_EQ(tornBlocks.load(), 0);
    EXPECT_EQ(tornSaves.load(), 0);
    // The last change of every thread is the one the engine has: what is
    // published is the current program, and the next block runs with it.
    const EngineSettingValues published = fx.settings().snapshot();
    EXPECT_EQ(published.activeGrains, static_cast<int>(fx.realValue(kGrains)));
    EXPECT_EQ(published.size, fx.realValue(kSize));
    EXPECT_EQ(published.pitch, fx.realValue(kPitch));
    EXPECT_EQ(published.wet, fx.realValue(kMix) * 0.01);
    EXPECT_GE(tagOf(published), 0);
    std::vector<float> in(64, 0.25f), out(64);
    float* ins[2] = {in.data(), in.data()};
    float* outs[2] = {out.data(), out.data()};
    plugin.effect()->processReplacing(plugin.effect(), ins, outs, 64);
    EXPECT_EQ(fx.blockSettings().size, published.size);
    EXPECT_EQ(fx.blockSettings().wet, published.wet);
}

// A change made while another holds the write turn waits in a pending slot
// and is applied, and published, before the holder lets the turn go. Here
// the holder is the writing thread itself: a parameter hook that writes
// again and switches the program.
class ChainedEffect : public GranularEffect {
public:
    ChainedEffect() : GranularEffect(&RecordingHost::callback) {}
    void parameterChanged(int index) override {
        if (index != kSize) return;
        writeParameter(kSizeVar, 0.8);
        setProgram(4);
        writeParameterText(kPitch, "5");
    }
};

TEST(HostThreadsTest, ChangesMadeWhileTheTurnIsTakenAreAppliedBeforeItIsGivenUp) {
    ChainedEffect fx;
    fx.setProgram(1);
    fx.writeParameter(kSize, 0.5);
    // Applied in the order kept: the program first, then the values, into
    // the program that is current then; and published before the outer
    // write returned.
    EXPECT_EQ(fx.getProgram(), 4);
    EXPECT_DOUBLE_EQ(fx.storedValue(kSizeVar), 0.8);
    EXPECT_DOUBLE_EQ(fx.realValue(kPitch), 5.0);
    EXPECT_EQ(fx.displayText(kPitch), "5.0");
    EXPECT_DOUBLE_EQ(fx.settings().sizeVariation(), 20.0);
    EXPECT_DOUBLE_EQ(fx.settings().pitch(), 5.0);
    EXPECT_EQ(fx.settings().activeGrains(), static_cast<int>(fx.realValue(kGrains)));
    fx.setProgram(1);
    EXPECT_DOUBLE_EQ(fx.storedValue(kSize), 0.5);
}

}  // namespace
}  // namespace sprinz::editor_test
