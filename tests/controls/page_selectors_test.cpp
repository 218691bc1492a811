// Page selectors: what their skin lines make, how they look selected and
// not, and that a click switches the page the window composes, draws and
// hit-tests, redrawing the selectors only when they change.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../editor/editor_fixture.h"
#include "controls/page_selector.h"

namespace sprinz::editor_test {
namespace {

std::uint32_t rgb(int r, int g, int b) { return static_cast<std::uint32_t>(r << 16 | g << 8 | b); }

const std::uint32_t kFrame = rgb(10, 20, 30);
const std::uint32_t kNormal = rgb(40, 50, 60);
const std::uint32_t kCurrent = rgb(70, 80, 90);
const std::uint32_t kPressed = rgb(100, 110, 120);

constexpr const char* kResources =
    "AddResource textcol RGBColour 200 200 200\r\n"
    "AddResource font DefFont 14 textcol\r\n"
    "AddResource frame RGBColour 10 20 30\r\n"
    "AddResource normal RGBColour 40 50 60\r\n"
    "AddResource current RGBColour 70 80 90\r\n"
    "AddResource pressed RGBColour 100 110 120\r\n"
    "AddResource bigpot PngResource PNG_FILE VP_BIGPOT 42 44 91\r\n"
    // The opaque background cut into four frames of the skin's size.
    "AddResource back PngResource PNG_FILE ORVA_BG 166 95 4\r\n";

// Three pages with a background frame each and selectors on every page:
// the page 2 selector is one of them, "Back" lives on page 3 only.
const std::string kPagedSkin = std::string(kResources) +
    "Set Width 166\r\n"
    "Set Height 95\r\n"
    "Set PageCount 3\r\n"
    "Set BackgroundImage back\r\n"
    "Set PageFrame 1 1\r\n"
    "Set PageFrame 2 4\r\n"
    "Set PageFrame 3 2\r\n"
    "AddControl 0   2 70 38 20 ZTextPageSel 1 \"1\" font frame normal current pressed\r\n"
    "AddControl 0  43 70 38 20 ZTextPageSel 2 \"2\" font frame normal current pressed\r\n"
    "AddControl 0  84 70 38 20 ZDefPageSel \"3\" 3 font normal current pressed\r\n"
    "AddControl 0 125 70 38 20 ZTextPageSel 0 \"All\" font frame normal current pressed\r\n"
    "AddControl 1  10 10 42 44 ZImgPot \"Size\" bigpot\r\n"
    "AddControl 2  10 10 42 44 ZImgPot \"Mix\" bigpot\r\n"
    "AddControl 3  60 10 40 20 ZDefPageSel \"Back\" 1 font normal current pressed\r\n";

// The argument table: what each skin line makes, as one table for both.
TEST(PageSelectorFactory, ArgumentCountsNumbersAndResourceTypes) {
    Plugin plugin;
    TextSource source(std::string(kResources) + "Set Width 166\r\nSet Height 95\r\n");
    SkinFactory factory(&plugin.granular(), builtInControls());
    std::unique_ptr<Skin> skin = interpretSkin(&source, factory);
    ASSERT_NE(skin, nullptr);

    const struct {
        const char* keyword;
        std::vector<const char*> args;
        int page;  // of the control made; -100 for none
    } cases[] = {
        {"ZTextPageSel", {"2", "Two", "font", "frame", "normal", "current", "pressed"}, 2},
        {"ztextpagesel", {"2", "Two", "font", "frame", "normal", "current", "pressed"}, 2},
        {"ZTextPageSel", {"0", "All", "font", "frame", "normal", "current", "pressed"}, 0},
        {"ZTextPageSel", {"-3", "Odd", "font", "frame", "normal", "current", "pressed"}, -3},
        {"ZTextPageSel", {"2", "Two", "font", "frame", "normal", "current"}, -100},
        {"ZTextPageSel", {"2", "Two", "font", "frame", "normal", "current", "pressed", "x"}, -100},
        {"ZTextPageSel", {"2", "Two", "nofont", "frame", "normal", "current", "pressed"}, -100},
        {"ZTextPageSel", {"2", "Two", "textcol", "frame", "normal", "current", "pressed"}, -100},
        {"ZTextPageSel", {"2", "Two", "font", "font", "normal", "current", "pressed"}, -100},
        {"ZTextPageSel", {"2", "Two", "font", "frame", "bigpot", "current", "pressed"}, -100},
        {"ZTextPageSel", {"2", "Two", "font", "frame", "normal", "current", "none"}, -100},
        {"ZDefPageSel", {"Three", "3", "font", "normal", "current", "pressed"}, 3},
        {"ZDefPageSel", {"One", "1", "font", "normal", "current", "pressed"}, 1},
        {"ZDefPageSel", {"All", "0", "font", "normal", "current", "pressed"}, -100},
        {"ZDefPageSel", {"Neg", "-1", "font", "normal", "current", "pressed"}, -100},
        {"ZDefPageSel", {"Three", "3", "font", "normal", "current"}, -100},
        {"ZDefPageSel", {"Three", "3", "font", "normal", "current", "pressed", "x"}, -100},
        {"ZDefPageSel", {"Three", "3", "normal", "normal", "current", "pressed"}, -100},
        {"ZDefPageSel", {"Three", "3", "font", "font", "current", "pressed"}, -100},
        {"ZDefPageSel", {"Three", "3", "font", "normal", "current", "back"}, -100},
    };
    for (const auto& c : cases) {
        // The caption is copied: the line's buffer is gone after the call.
        std::vector<std::string> texts(c.args.begin(), c.args.end());
        std::vector<const char*> items;
        for (const std::string& t : texts) items.push_back(t.c_str());
        std::unique_ptr<Control> made =
            factory.createControl(*skin, c.keyword, SkinArguments{static_cast<int>(items.size()), items.data()});
        const std::string what = std::string(c.keyword) + " " + texts[0] + " " + texts[1] + " (" +
                                 std::to_string(texts.size()) + " arguments)";
        if (c.page == -100) {
            EXPECT_EQ(made, nullptr) << what;
            continue;
        }
        ASSERT_NE(made, nullptr) << what;
        const auto* selector = dynamic_cast<const PageSelector*>(made.get());
        ASSERT_NE(selector, nullptr) << what;
        const bool text = std::string(made->typeName()) == "ZTextPageSel";
        const std::string caption = text ? c.args[1] : c.args[0];
        for (std::string& t : texts) t.assign(t.size(), '#');
        EXPECT_EQ(selector->selectedPage(), c.page) << what;
        EXPECT_EQ(selector->caption(), caption) << what;
        EXPECT_EQ(text, dynamic_cast<const ZTextPageSel*>(made.get()) != nullptr) << what;
    }
}

TEST(PageSelectorFactory, TheInnerBoxOfASmallFramedSelectorStaysInOrder) {
    const struct {
        int w, h;
        PixelRect inner;
    } cases[] = {{38, 20, {2, 2, 36, 18}}, {3, 20, {1, 2, 2, 18}}, {38, 1, {2, -1, 36, 2}}};
    for (const auto& c : cases) {
        ZTextPageSel s(nullptr, 1, "", nullptr, Colour{}, PageSelectorColours{});
        s.place(1, 0, 0, c.w, c.h);
        const PixelRect r = s.innerRect();
        EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
                  (std::vector<int>{c.inner.left, c.inner.top, c.inner.right, c.inner.bottom}))
            << c.w << "x" << c.h;
    }
}

class PageSelectorTest : public EditorFixture {
protected:
    enum { kOne, kTwo, kThree, kAll, kSizePot, kMixPot, kBack };

    void SetUp() override {
        EditorFixture::SetUp();
        openOwnSkin(kPagedSkin);
    }

    // The colour a selector's face shows: inside the frame of the framed
    // look, the corner of the plain one (both clear of the caption).
    std::uint32_t face(int i) {
        const Control& c = control(i);
        const int inset = as<ZTextPageSel>(i) != nullptr ? 2 : 0;
        return pixel(c.x() + inset, c.y() + inset);
    }
    void mark(int i) {
        const Control& c = control(i);
        const int inset = as<ZTextPageSel>(i) != nullptr ? 2 : 0;
        canvas().pixels()[(c.y() + inset) * canvas().width() + c.x() + inset] = 0x123456;
    }
    void pressSelector(int i) { press(control(i).x() + 5, control(i).y() + 5); }
    void releaseSelector(int i) { release(control(i).x() + 5, control(i).y() + 5); }

    // Whether the band between the pots and the selectors shows `frame` of
    // the background.
    bool showsBackgroundFrame(int frame) {
        const Image* bg = background();
        const int left = (frame % 2) * 166, top = (frame / 2) * 95;
        for (int y = 56; y < 68; ++y)
            for (int x = 0; x < 166; ++x)
                if (pixel(x, y) != (bg->pixels()[(top + y) * bg->width() + left + x] & 0xFFFFFFu)) return false;
        return true;
    }
    // Which parameter a click at (x, y) begins an edit of; -1 for none.
    int clickedParameter(int x, int y) {
        RecordingHost::clear();
        click(x, y);
        int index = -1;
        if (!RecordingHost::log().empty()) std::sscanf(RecordingHost::log()[0].c_str(), "begin %d", &index);
        return index;
    }
};

TEST_F(PageSelectorTest, TheStartPageShowsFramesAndColours) {
    EXPECT_EQ(window->currentPage(), 1);
    EXPECT_TRUE(showsBackgroundFrame(0));
    EXPECT_EQ(pixel(2, 70), kFrame);
    EXPECT_EQ(pixel(2 + 37, 70 + 19), kFrame);
    EXPECT_EQ(face(kOne), kCurrent);
    EXPECT_EQ(face(kTwo), kNormal);
    EXPECT_EQ(face(kThree), kNormal);
    EXPECT_EQ(pixel(84 + 37, 70 + 19), kNormal);  // the plain look fills all of it
    EXPECT_EQ(face(kAll), kNormal);
    // Something of the caption is drawn in the caption's colour.
    int lit = 0;
    for (int y = 70; y < 90; ++y)
        for (int x = 2; x < 40; ++x) lit += pixel(x, y) != kFrame && pixel(x, y) != kCurrent;
    EXPECT_GT(lit, 0);
}

// Each selector in turn: pressed while held, current after, the others
// normal, the background frame and the hit-tested controls of its page,
// and nothing said to the host.
TEST_F(PageSelectorTest, AClickSelectsThePageItsBackgroundItsControlsAndItsLook) {
    const struct {
        int selector;
        int page;
        int frame;
        int potParameter;  // what a click on the pots' place edits
        bool backShown;
    } cases[] = {
        {kTwo, 2, 3, kMix, false},   {kThree, 3, 1, -1, true}, {kAll, 0, 0, kSize, true},
        {kOne, 1, 0, kSize, false},  {kTwo, 2, 3, kMix, false},
    };
    for (const auto& c : cases) {
        RecordingHost::clear();
        pressSelector(c.selector);
        paint();
        EXPECT_EQ(window->currentPage(), c.page);
        EXPECT_EQ(face(c.selector), kPressed) << c.page;
        EXPECT_EQ(window->capturedIndex(), c.selector);
        releaseSelector(c.selector);
        paint();
        EXPECT_EQ(window->capturedIndex(), -1);
        EXPECT_TRUE(RecordingHost::log().empty()) << c.page;
        for (int i : {kOne, kTwo, kThree, kAll})
            EXPECT_EQ(face(i), i == c.selector ? kCurrent : kNormal) << "page " << c.page << ", selector " << i;
        EXPECT_TRUE(showsBackgroundFrame(c.frame)) << c.page;
        // "Back" is drawn only where it is shown; elsewhere the background.
        if (c.backShown) {
            EXPECT_EQ(pixel(60, 10), kNormal) << c.page;
        } else {
            const Image* bg = background();
            EXPECT_EQ(pixel(60, 10), bg->pixels()[((c.frame / 2) * 95 + 10) * bg->width() + (c.frame % 2) * 166 + 60] &
                                         0xFFFFFFu)
                << c.page;
        }
        EXPECT_EQ(clickedParameter(30, 30), c.potParameter) << c.page;
        // A click on "Back" selects page 1 only where it is shown.
        click(70, 20);
        EXPECT_EQ(window->currentPage(), c.backShown ? 1 : c.page);
        if (c.backShown) {
            pressSelector(c.selector);
            releaseSelector(c.selector);
            paint();
        }
    }
}

TEST_F(PageSelectorTest, SelectorsRedrawOnlyWhenTheirStateChanges) {
    pressSelector(kTwo);
    paint();
    for (int i : {kOne, kTwo, kThree, kAll}) mark(i);
    paint();
    for (int i : {kOne, kTwo, kThree, kAll}) EXPECT_EQ(face(i), 0x123456u) << i;
    // The release changes only the pressed selector.
    releaseSelector(kTwo);
    paint();
    EXPECT_EQ(face(kTwo), kCurrent);
    for (int i : {kOne, kThree, kAll}) EXPECT_EQ(face(i), 0x123456u) << i;
    // The plain look too.
    pressSelector(kThree);
    paint();
    mark(kThree);
    paint();
    EXPECT_EQ(face(kThree), 0x123456u);
    releaseSelector(kThree);
    paint();
    EXPECT_EQ(face(kThree), kCurrent);
}

TEST_F(PageSelectorTest, PressingTheShownPagesSelectorComposesThePageAgain) {
    canvas().pixels()[60 * canvas().width() + 5] = 0x123456;
    mark(kOne);
    pressSelector(kOne);
    EXPECT_EQ(window->currentPage(), 1);
    EXPECT_TRUE(showsBackgroundFrame(0));
    releaseSelector(kOne);
    paint();
    EXPECT_EQ(face(kOne), kCurrent);
}

TEST_F(PageSelectorTest, ALostCaptureLeavesThePageSelectedAndTheSelectorUnpressed) {
    pressSelector(kTwo);
    paint();
    EXPECT_EQ(face(kTwo), kPressed);
    platform::setFocus(host.handle());
    EXPECT_EQ(window->capturedIndex(), -1);
    paint();
    EXPECT_EQ(window->currentPage(), 2);
    EXPECT_EQ(face(kTwo), kCurrent);
    // The release that comes late finds nothing to end.
    mark(kTwo);
    releaseSelector(kTwo);
    paint();
    EXPECT_EQ(face(kTwo), 0x123456u);
    EXPECT_TRUE(RecordingHost::log().empty());
}

}  // namespace
}  // namespace sprinz::editor_test
