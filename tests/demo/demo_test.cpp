// The demo effect's sound and features, and its skin: every control type
// appears, selectors reach every page from every page, and every line whose
// family exists makes its control.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "controls/control_types.h"
#include "demo/demo_effect.h"
#include "platform/platform.h"
#include "skin/byte_source.h"
#include "skin/skin_interpreter.h"
#include "skin/skin_text.h"

namespace sprinz {
namespace {

vst::IntPtr VST_CALL quietHost(vst::AEffect*, vst::Int32 opcode, vst::Int32, vst::IntPtr, void*, float) {
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string text) : text_(std::move(text)) {}
    bool isOpen() const override { return true; }
    int read(void* buffer, int n) override {
        const std::size_t left = text_.size() - at_;
        const std::size_t count = n <= 0 ? 0 : std::min(static_cast<std::size_t>(n), left);
        std::memcpy(buffer, text_.data() + at_, count);
        at_ += count;
        return static_cast<int>(count);
    }

private:
    std::string text_;
    std::size_t at_ = 0;
};

std::string builtInScript() {
    platform::setModuleHandle(platform::savedInstanceHandle());
    ResourceByteSource source;
    if (!source.open(kSkinResourceType, kSkinResourceName)) return "";
    std::string text;
    char chunk[512];
    for (int n; (n = source.read(chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<std::size_t>(n));
    return text;
}

// One AddControl line as the script gives it, quotes dropped.
struct ControlLine {
    std::string text;
    int page = 0;
    std::string keyword;
    std::vector<std::string> args;
};

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    const std::string code = line.substr(0, line.find('#'));
    std::size_t i = 0;
    while (i < code.size()) {
        if (code[i] == ' ' || code[i] == '\t' || code[i] == '\r') {
            ++i;
        } else if (code[i] == '"') {
            const std::size_t end = code.find('"', i + 1);
            out.push_back(code.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1));
            i = end == std::string::npos ? code.size() : end + 1;
        } else {
            const std::size_t end = code.find_first_of(" \t\r", i);
            out.push_back(code.substr(i, end == std::string::npos ? std::string::npos : end - i));
            i = end == std::string::npos ? code.size() : end;
        }
    }
    return out;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::vector<ControlLine> controlLines(const std::string& text) {
    std::vector<ControlLine> out;
    for (const std::string& line : lines(text)) {
        const std::vector<std::string> w = words(line);
        if (w.size() < 7 || !sameWord(w[0].c_str(), "AddControl")) continue;
        out.push_back({line, std::atoi(w[1].c_str()), w[6], std::vector<std::string>(w.begin() + 7, w.end())});
    }
    return out;
}

const ControlType* typeOf(const std::string& keyword) {
    const ControlTable table = builtInControls();
    for (int i = 0; i < table.count; ++i)
        if (sameWord(table.types[i].keyword, keyword.c_str())) return &table.types[i];
    return nullptr;
}

TEST(DemoSkin, UsesEveryControlTypeWithItsArgumentCount) {
    const std::vector<ControlLine> controls = controlLines(builtInScript());
    ASSERT_FALSE(controls.empty());
    std::set<std::string> used;
    for (const ControlLine& c : controls) {
        const ControlType* type = typeOf(c.keyword);
        ASSERT_NE(type, nullptr) << c.text;
        EXPECT_EQ(static_cast<int>(c.args.size()), type->argumentCount) << c.text;
        used.insert(type->keyword);
    }
    EXPECT_EQ(static_cast<int>(used.size()), builtInControls().count);
}

TEST(DemoSkin, EveryPageSelectsEveryPage) {
    const std::vector<ControlLine> controls = controlLines(builtInScript());
    for (int shown = 1; shown <= 3; ++shown) {
        std::set<int> targets;
        for (const ControlLine& c : controls) {
            if (c.page != 0 && c.page != shown) continue;
            if (sameWord(c.keyword.c_str(), "ZTextPageSel")) targets.insert(std::atoi(c.args[0].c_str()));
            if (sameWord(c.keyword.c_str(), "ZDefPageSel")) targets.insert(std::atoi(c.args[1].c_str()));
        }
        EXPECT_EQ(targets, (std::set<int>{1, 2, 3})) << "page " << shown;
    }
}

// Lines of families that have not landed are left out; every other line
// must make its control. The families still missing are listed.
TEST(DemoSkin, EveryLineOfAnExistingFamilyMakesItsControl) {
    const std::string script = builtInScript();
    std::string kept;
    int expected = 0;
    std::set<std::string> missing;
    for (const std::string& line : lines(script)) {
        const std::vector<std::string> w = words(line);
        if (w.size() >= 7 && sameWord(w[0].c_str(), "AddControl")) {
            const ControlType* type = typeOf(w[6]);
            if (type != nullptr && type->make == nullptr) {
                missing.insert(type->keyword);
                continue;
            }
            ++expected;
        }
        kept += line + "\n";
    }
    for (const std::string& keyword : missing) std::cout << "family still missing: " << keyword << "\n";

    std::unique_ptr<DemoEffect> effect(new DemoEffect(&quietHost));
    MemorySource source(kept);
    SkinFactory factory(effect.get(), builtInControls());
    SkinReport report;
    std::unique_ptr<Skin> skin = interpretSkin(&source, factory, &report);
    ASSERT_TRUE(skin);
    EXPECT_EQ(report.stoppedAtLine, 0) << report.stoppedText;
    EXPECT_EQ(static_cast<int>(skin->controls().size()), expected);
    EXPECT_EQ(skin->pageCount(), 3);
}

TEST(DemoEffect, OpensWithItsEditor) {
    std::unique_ptr<DemoEffect> effect(createDemoInstance(&quietHost));
    ASSERT_TRUE(effect);
    EXPECT_NE(effect->getEditor(), nullptr);
    EXPECT_EQ(effect->commands(), (std::vector<std::string>{"Reset", "Randomise"}));
}

struct Block {
    std::vector<float> left, right, outLeft, outRight;
    explicit Block(int frames, double amplitude) : left(frames), right(frames), outLeft(frames), outRight(frames) {
        for (int n = 0; n < frames; ++n) {
            left[n] = static_cast<float>(amplitude * std::sin(0.05 * n));
            right[n] = static_cast<float>(-0.5 * left[n]);
        }
    }
    void run(DemoEffect& effect) {
        float* in[] = {left.data(), right.data()};
        float* out[] = {outLeft.data(), outRight.data()};
        effect.processReplacing(in, out, static_cast<vst::Int32>(left.size()));
    }
};

TEST(DemoEffect, PassesAudioThroughAtItsDefaults) {
    DemoEffect effect(&quietHost);
    Block block(1024, 0.5);
    block.run(effect);
    EXPECT_EQ(block.outLeft, block.left);
    EXPECT_EQ(block.outRight, block.right);
}

TEST(DemoEffect, PanSilencesTheFarSide) {
    struct Case {
        double pan;  // normalised
        bool leftSilent, rightSilent;
    };
    for (const Case& c : {Case{0.0, false, true}, Case{1.0, true, false}}) {
        DemoEffect effect(&quietHost);
        effect.writeParameter(demo::kPan, c.pan);
        Block block(256, 0.5);
        block.run(effect);
        EXPECT_EQ(block.outLeft[100] == 0.0f, c.leftSilent) << c.pan;
        EXPECT_EQ(block.outRight[100] == 0.0f, c.rightSilent) << c.pan;
    }
}

TEST(DemoEffect, PublishesWhatItHears) {
    DemoEffect effect(&quietHost);
    EXPECT_STREQ(effect.status(), "Silent");
    Block block(4 * demo::kHistorySpan, 0.5);
    block.run(effect);
    EXPECT_NEAR(effect.peak(), 0.5, 0.01);
    EXPECT_EQ(effect.level(), 17);  // -6 dB: 18 segments of 3 dB above -60, the last not full
    EXPECT_STREQ(effect.status(), "Signal");
    EXPECT_EQ(effect.history().changeCount(), 4);
    const ZHistory::Entry e = effect.history().entry(0);
    EXPECT_GT(e.outerUpper, e.innerUpper);
    EXPECT_LT(e.outerLower, e.innerLower);
    EXPECT_GT(e.innerUpper, 0.0);

    Block loud(256, 1.5);
    loud.run(effect);
    EXPECT_STREQ(effect.status(), "Over");
    EXPECT_EQ(effect.level(), demo::kLevelSegments);
}

TEST(DemoEffect, HoldFreezesTheFeatures) {
    DemoEffect effect(&quietHost);
    effect.writeParameter(demo::kHold, 1.0);
    Block block(2 * demo::kHistorySpan, 0.5);
    block.run(effect);
    EXPECT_EQ(effect.peak(), 0.0);
    EXPECT_EQ(effect.history().changeCount(), 0);
}

TEST(DemoEffect, RandomiseMovesTheKnobsAndResetRestoresThem) {
    DemoEffect effect(&quietHost);
    std::vector<double> defaults;
    for (int i = 0; i < demo::kParameterCount; ++i) defaults.push_back(effect.storedValue(i));
    effect.command(demo::kRandomise, false, false);
    int moved = 0;
    for (int i = 0; i < demo::kParameterCount; ++i) moved += effect.storedValue(i) != defaults[i] ? 1 : 0;
    EXPECT_GE(moved, 3);
    EXPECT_EQ(effect.storedValue(demo::kMode), defaults[demo::kMode]);
    effect.command(demo::kReset, false, false);
    for (int i = 0; i < demo::kParameterCount; ++i) EXPECT_EQ(effect.storedValue(i), defaults[i]) << i;
}

}  // namespace
}  // namespace sprinz
