// The skin scanner and interpreter: small scripts against what they leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "memory_source.h"
#include "skin/colour_resource.h"
#include "skin/script_scanner.h"
#include "skin/skin_interpreter.h"
#include "skin/skin_text.h"

namespace {

using sprinz::SkinArguments;

using sprinz_test::MemorySource;

class FakeImage : public sprinz::SkinResource {
public:
    const char* typeName() const override { return sprinz::kImageResourceType; }
};

class FakeControl : public sprinz::Control {
public:
    explicit FakeControl(std::string arg) : Control(nullptr), arg_(std::move(arg)) {}
    void reset() override {}
    void paint(sprinz::Canvas&) override {}
    std::string arg_;
};

// Real colours; "Image" makes a stand-in picture; "Ctl" controls take one
// argument naming an existing resource.
class TestFactory : public sprinz::SkinFactory {
public:
    TestFactory() : SkinFactory(nullptr) {}
    std::unique_ptr<sprinz::SkinResource> createResource(sprinz::Skin& skin, const char* kind,
                                                         SkinArguments args) override {
        if (sprinz::sameWord(kind, "Image")) return args.count == 0 ? std::make_unique<FakeImage>() : nullptr;
        return SkinFactory::createResource(skin, kind, args);
    }
    std::unique_ptr<sprinz::Control> createControl(sprinz::Skin& skin, const char* type,
                                                   SkinArguments args) override {
        if (!sprinz::sameWord(type, "Ctl") || args.count != 1 || !skin.findResource(args[0])) return nullptr;
        return std::make_unique<FakeControl>(args[0]);
    }
};

struct Outcome {
    bool skin;
    int width, height, pages, startPage;
    std::size_t resources, controls;
    int stoppedAt;
};

struct Case {
    const char* name;
    const char* script;
    Outcome expected;
};

std::unique_ptr<sprinz::Skin> run(const std::string& script, sprinz::SkinReport* report, int chunk = 2048) {
    MemorySource source(script, chunk);
    TestFactory factory;
    return sprinz::interpretSkin(&source, factory, report);
}

TEST(SkinInterpreterTest, ScriptsAgainstTheirOutcome) {
    const Case cases[] = {
        {"empty input", "", {false, 0, 0, 0, 1, 0, 0, 0}},
        {"first line rejected", "Nonsense 1\r\nSet Width 5\r\n", {false, 0, 0, 0, 1, 0, 0, 1}},
        {"blank and comments only survive", "\r\n   \r\n# just a comment\r\n\t\r\n", {true, 0, 0, 0, 1, 0, 0, 0}},
        {"keywords ignore case", "set width 332\nSET HEIGHT 190\n", {true, 332, 190, 0, 1, 0, 0, 0}},
        {"extra token rejects", "Set Width 332 extra\nSet Height 5\n", {false, 0, 0, 0, 1, 0, 0, 1}},
        {"misspelt third line keeps the first two",
         "Set Width 10\nSet Height 20\nSet Heigth 30\nSet PageCount 2\n", {true, 10, 20, 0, 1, 0, 0, 3}},
        {"misspelt line after nothing that makes a skin",
         "AddResource c RGBColour 1 2 3\nAddResorce d RGBColour 1 2 3\n", {false, 0, 0, 0, 1, 1, 0, 2}},
        {"start page needs a page count", "Set Width 1\nSet StartPage 2\n", {true, 1, 0, 0, 1, 0, 0, 2}},
        {"later page count does not recheck the start page",
         "Set PageCount 3\nSet StartPage 3\nSet PageCount 1\n", {true, 0, 0, 1, 3, 0, 0, 0}},
        {"page frame out of range", "Set PageCount 2\nSet PageFrame 3 1\n", {true, 0, 0, 2, 1, 0, 0, 2}},
        {"background must be an image",
         "AddResource c RGBColour 1 2 3\nSet BackgroundImage c\n", {false, 0, 0, 0, 1, 1, 0, 2}},
        {"background image", "AddResource bg Image\nSet BackgroundImage BG\n", {true, 0, 0, 0, 1, 1, 0, 0}},
        {"resource kind with wrong count", "Set Width 1\nAddResource c RGBColour 1 2\n", {true, 1, 0, 0, 1, 0, 0, 2}},
        {"control after its resource, comment cut",
         "Set Width 1\nAddResource c RGBColour 1 2 3\nAddControl 1 18 18 42 44 Ctl \"c\"  # a pot\n",
         {true, 1, 0, 0, 1, 1, 1, 0}},
        {"control before its resource", "Set Width 1\nAddControl 1 0 0 1 1 Ctl c\n", {true, 1, 0, 0, 1, 0, 0, 2}},
        {"control line too short", "Set Width 1\nAddControl 1 0 0 1 Ctl\n", {true, 1, 0, 0, 1, 0, 0, 2}},
        {"no final line break", "Set Width 1\nSet Height 7", {true, 1, 7, 0, 1, 0, 0, 0}},
        {"every line-break form", "Set Width 1\r\n\n\rSet Height 2\n\rSet PageCount 1\r\r\rSet StartPage 1",
         {true, 1, 2, 1, 1, 0, 0, 0}},
        {"line numbers count every break", "Set Width 1\r\n\r\n\rSet Height 2\n\nBad\n", {true, 1, 2, 0, 1, 0, 0, 6}},
        {"huge page count refused", "Set Width 1\nSet PageCount 2000000000\n", {true, 1, 0, 0, 1, 0, 0, 2}},
    };
    for (const Case& c : cases) {
        sprinz::SkinReport report;
        auto skin = run(c.script, &report);
        ASSERT_EQ(skin != nullptr, c.expected.skin) << c.name;
        EXPECT_EQ(report.stoppedAtLine, c.expected.stoppedAt) << c.name;
        if (!skin) continue;
        EXPECT_EQ(skin->width(), c.expected.width) << c.name;
        EXPECT_EQ(skin->height(), c.expected.height) << c.name;
        EXPECT_EQ(skin->pageCount(), c.expected.pages) << c.name;
        EXPECT_EQ(skin->startPage(), c.expected.startPage) << c.name;
        EXPECT_EQ(skin->resources().size(), c.expected.resources) << c.name;
        EXPECT_EQ(skin->controls().size(), c.expected.controls) << c.name;
    }
}

TEST(SkinInterpreterTest, ReadsInAnyChunkSize) {
    std::string script;
    for (int i = 0; i < 200; ++i) script += "AddResource colour" + std::to_string(i) + " RGBColour 1 2 3\r\n";
    script += "Set Width 5";
    for (int chunk : {1, 7, 2048}) {
        auto skin = run(script, nullptr, chunk);
        ASSERT_TRUE(skin) << chunk;
        EXPECT_EQ(skin->resources().size(), 200u) << chunk;
        EXPECT_EQ(skin->width(), 5) << chunk;
    }
}

TEST(SkinInterpreterTest, ControlsArePlacedFromTheirLine) {
    auto skin = run("AddResource c RGBColour 1 2 3\nAddControl 0 -5 10 +42 44x Ctl c\n", nullptr);
    ASSERT_TRUE(skin);
    ASSERT_EQ(skin->controls().size(), 1u);
    const sprinz::Control& c = *skin->controls()[0];
    EXPECT_EQ(c.page(), 0);
    EXPECT_EQ(c.x(), -5);
    EXPECT_EQ(c.y(), 10);
    EXPECT_EQ(c.width(), 42);
    EXPECT_EQ(c.height(), 44);
}

TEST(SkinInterpreterTest, PageFramesAndNames) {
    const std::string longName(30, 'n');
    auto skin = run("Set PageCount 2\nSet PageFrame 1 3\nSet PageCount 2\nSet PageFrame 2 5\n"
                    "AddResource twin RGBColour 1 1 1\nAddResource TWIN RGBColour 2 2 2\n"
                    "AddResource " + longName + " RGBColour 3 3 3\n"
                    "AddResource x RGBColour 300 -1 7\n",
                    nullptr);
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->pageFrame(1), 0);  // reset by the second PageCount
    EXPECT_EQ(skin->pageFrame(2), 4);
    EXPECT_EQ(skin->pageFrame(3), 0);
    EXPECT_EQ(skin->pageFrame(0), 0);
    auto* twin = static_cast<sprinz::ZColourResource*>(skin->findResource("Twin"));
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->colour().red, 2);  // the later of two equal names
    EXPECT_EQ(skin->findResource(longName.c_str()), nullptr);
    EXPECT_NE(skin->findResource(longName.substr(0, 24).c_str()), nullptr);
    auto* x = static_cast<sprinz::ZColourResource*>(skin->findResource("x"));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->colour().red, 44);
    EXPECT_EQ(x->colour().green, 255);
    EXPECT_EQ(x->colour().blue, 7);
    EXPECT_EQ(x->colour().alpha, 255);
}

struct TokenCase {
    const char* line;
    std::vector<std::string> tokens;
};

TEST(ScriptScannerTest, Tokens) {
    const TokenCase cases[] = {
        {"AddControl 1  18\t18 ZImgPot \"Hi Qual\" bigpot", {"AddControl", "1", "18", "18", "ZImgPot", "Hi Qual", "bigpot"}},
        {"a \"\" b", {"a", "", "b"}},
        {"a \"unclosed rest of line", {"a", "unclosed rest of line"}},
        {"wo\"rd x", {"wo\"rd", "x"}},
        {"\"ab\"cd", {"ab", "cd"}},
        {"\"name # not a comment\" x", {"name "}},
        {"   # only a comment", {}},
        {"", {}},
    };
    for (const TokenCase& c : cases) {
        MemorySource source(c.line);
        sprinz::ScriptScanner scanner(&source);
        std::vector<std::string> got;
        if (scanner.readLine()) {
            scanner.tokenize();
            for (int i = 0; i < scanner.tokenCount(); ++i) got.emplace_back(scanner.token(i));
        }
        EXPECT_EQ(got, c.tokens) << c.line;
    }
}

TEST(ScriptScannerTest, LongLinesNulsAndTooManyTokens) {
    std::string text(300, 'x');
    text += "\r\nabc";
    text += '\0';
    text += "ignored\n";
    for (int i = 0; i < 40; ++i) text += "t ";
    MemorySource source(text);
    sprinz::ScriptScanner scanner(&source);
    ASSERT_TRUE(scanner.readLine());
    EXPECT_EQ(std::strlen(scanner.line()), 255u);
    ASSERT_TRUE(scanner.readLine());
    EXPECT_EQ(std::strlen(scanner.line()), 45u);
    ASSERT_TRUE(scanner.readLine());
    EXPECT_STREQ(scanner.line(), "abc");
    ASSERT_TRUE(scanner.readLine());
    EXPECT_EQ(scanner.tokenize(), sprinz::ScriptScanner::kMaxTokens);
    EXPECT_FALSE(scanner.readLine());
}

TEST(ScriptScannerTest, ClosedOrMissingSourceIsAtItsEnd) {
    sprinz::ScriptScanner none(nullptr);
    EXPECT_FALSE(none.hadInput());
    EXPECT_FALSE(none.readLine());
    sprinz::FileByteSource closed;
    sprinz::ScriptScanner fromClosed(&closed);
    EXPECT_FALSE(fromClosed.readLine());
}

TEST(SkinTextTest, NumbersReadLikeAtol) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"42", 42}, {"  -7x", -7}, {"+3", 3}, {"abc", 0}, {"", 0}, {"- 5", 0},
                 {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}, {"\t12", 12}};
    for (const auto& c : cases) EXPECT_EQ(sprinz::readNumber(c.text), c.value) << c.text;
}

}  // namespace
