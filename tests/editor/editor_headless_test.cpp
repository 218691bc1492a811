// What only the in-process model can show of the editor: how many repaints
// it asks for, input delivered as the window system delivers it (to the
// window under the pointer or holding the capture, keys through the hook),
// and what the screen shows after the paints.
#include <gtest/gtest.h>

#include <thread>

#include "controls/image_pot.h"
#include "editor_fixture.h"
#include "platform/headless/window_headless.h"

namespace sprinz::editor_test {
namespace {

namespace headless = platform::headless;
namespace vk = platform::vk;

class HeadlessEditorTest : public EditorFixture {
protected:
    HeadlessEditorTest() : EditorFixture(true) {}
    void SetUp() override {
        EditorFixture::SetUp();
        openEditor();
        headless::pumpPaints();
    }
    int repaints() const { return headless::invalidationCount(window->handle()); }
    // Input to the host window, as the pointer there would give it.
    void hostMouse(platform::MessageId message, int x, int y, unsigned keys = 0) {
        headless::sendMouse(host.handle(), message, x, y, keys);
    }
    void pressKey(unsigned key) {
        headless::sendKey(key, true);
        headless::sendKey(key, false);
    }
    bool screenShowsTheCanvas() {
        std::vector<std::uint32_t> screen;
        int w = 0, h = 0;
        if (!headless::snapshot(window->handle(), &screen, &w, &h) || w != canvas().width() ||
            h != canvas().height())
            return false;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((screen[y * w + x] & 0xFFFFFFu) != pixel(x, y)) return false;
        return true;
    }
};

// Here the host writes on the window's own thread, as Qt hosts and the
// sprinz tool do, so each write asks for its repaint at once.
TEST_F(HeadlessEditorTest, EveryHostWriteAsksForOneRepaintNoneWhileABoxIsOpenAndOneWhenItCloses) {
    EXPECT_FALSE(headless::needsPaint(window->handle()));
    int before = repaints();
    for (int i = 1; i <= 3; ++i) {
        plugin.set(kSize, 0.1f * static_cast<float>(i));
        EXPECT_EQ(repaints(), before + i);
    }
    EXPECT_TRUE(headless::needsPaint(window->handle()));
    headless::pumpPaints();
    EXPECT_FALSE(headless::needsPaint(window->handle()));
    EXPECT_EQ(as<ZImgPot>(kSizePotIndex)->lastFrame(), 27);
    EXPECT_TRUE(screenShowsTheCanvas());

    for (unsigned closing : {vk::kEscape, vk::kReturn}) {
        hostMouse(wm::kLButtonDown, kSizeValue.x, kSizeValue.y, platform::mk::kLButton);
        hostMouse(wm::kLButtonUp, kSizeValue.x, kSizeValue.y);
        ASSERT_TRUE(window->suspended());
        before = repaints();
        plugin.set(kMix, 0.25f);
        plugin.set(kMix, 0.75f);
        EXPECT_EQ(repaints(), before);
        pressKey(closing);
        EXPECT_FALSE(window->suspended());
        EXPECT_EQ(repaints(), before + 1) << closing;
    }

    // An idle refresh is one more.
    before = repaints();
    editor->markDirty();
    editor->idleAt(1000);
    EXPECT_EQ(repaints(), before + 1);
}

// A write from any other thread never touches the window: it only marks the
// editor, and the window's thread repaints at its next idle or timer tick.
TEST_F(HeadlessEditorTest, AWriteFromAnotherThreadWaitsForTheWindowsOwnThreadToRepaint) {
    const unsigned period = headless::timerPeriod(window->handle(), SkinWindow::kRefreshTimerId);
    EXPECT_GT(period, 0u);
    EXPECT_LT(period, 40u);
    // A refresh long ago, so that the timer's next tick may refresh.
    editor->markDirty();
    editor->idleAt(platform::tickCount() - 1000u);
    ASSERT_FALSE(editor->isDirty());
    headless::pumpPaints();

    struct Step {
        void (*tick)(PluginEditor*);
        const char* how;
    };
    const Step steps[] = {
        {[](PluginEditor* e) { e->idleAt(platform::tickCount() + 1000u); }, "idle"},
        {[](PluginEditor*) { headless::fireTimers(); }, "timer"},
    };
    float value = 0.3f;
    for (const Step& step : steps) {
        const int before = repaints();
        std::thread([&] { plugin.set(kSize, value); }).join();
        EXPECT_EQ(repaints(), before) << step.how;
        EXPECT_FALSE(headless::needsPaint(window->handle())) << step.how;
        EXPECT_TRUE(editor->isDirty()) << step.how;
        step.tick(editor);
        EXPECT_EQ(repaints(), before + 1) << step.how;
        EXPECT_FALSE(editor->isDirty()) << step.how;
        headless::pumpPaints();
        EXPECT_EQ(as<ZImgPot>(kSizePotIndex)->lastFrame(), ZImgPot::frameFor(plugin.granular().steppedValue(kSize), 91))
            << step.how;
        EXPECT_TRUE(screenShowsTheCanvas()) << step.how;
        value = 0.8f;
    }

    // The timer goes with the window, and comes back with it; a write while
    // the editor is closed only marks it.
    closeEditor();
    EXPECT_EQ(headless::fireTimers(), 0);
    std::thread([&] { plugin.set(kSize, 0.1f); }).join();
    plugin.set(kSize, 0.2f);
    EXPECT_TRUE(editor->isDirty());
    plugin.dispatch(vst::effEditOpen, 0, 0, host.handle());
    EXPECT_EQ(headless::timerPeriod(window->handle(), SkinWindow::kRefreshTimerId), period);
    headless::pumpPaints();
    EXPECT_EQ(as<ZImgPot>(kSizePotIndex)->lastFrame(), ZImgPot::frameFor(plugin.granular().steppedValue(kSize), 91));
}

TEST_F(HeadlessEditorTest, ADragThatLeavesTheWindowStaysWithThePotAndShowsOnScreen) {
    // The skin window covers (0, 0) to (332, 202) of the host's window; the
    // pot sees every side beyond it.
    hostMouse(wm::kLButtonDown, kSizePot.x, kSizePot.y, platform::mk::kLButton);
    hostMouse(wm::kMouseMove, kSizePot.x, -10);  // above: 130 px up
    hostMouse(wm::kMouseMove, -4, 30);           // left: 40 left and 40 down
    hostMouse(wm::kMouseMove, -4, 230);          // below: 200 down
    hostMouse(wm::kMouseMove, 396, 230);         // right: 400 right
    hostMouse(wm::kLButtonUp, 396, 230);
    EXPECT_EQ(RecordingHost::log(), (Log{"begin 1", "automate 1 0.5000", "automate 1 1.0000", "automate 1 0.5000",
                                         "automate 1 0.0000", "automate 1 1.0000", "end 1"}));
    EXPECT_EQ(platform::captureWindow(), nullptr);
    headless::pumpPaints();
    EXPECT_EQ(as<ZImgPot>(kSizePotIndex)->lastFrame(), 90);
    EXPECT_TRUE(screenShowsTheCanvas());
}

TEST_F(HeadlessEditorTest, KeysTypedIntoTheBoxNeverReachTheHost) {
    hostMouse(wm::kLButtonDown, kSizeValue.x, kSizeValue.y, platform::mk::kLButton);
    hostMouse(wm::kLButtonUp, kSizeValue.x, kSizeValue.y);
    headless::WindowInfo box;
    ASSERT_TRUE(headless::windowInfo(platform::focusWindow(), &box));
    EXPECT_EQ(box.className, "Edit");
    EXPECT_EQ(box.parent, window->handle());
    const Control& readOut = control(kSizeValueIndex);
    EXPECT_EQ(box.x, readOut.x());
    EXPECT_EQ(box.y, readOut.y());
    EXPECT_EQ(box.width, readOut.width());
    EXPECT_EQ(box.height, readOut.height());

    EXPECT_FALSE(headless::sendKey('Q', true));  // a typical host shortcut
    headless::sendKey('Q', false);
    headless::sendKey(vk::kBack, true);
    headless::sendKey(vk::kBack, false);
    headless::typeText("45");
    EXPECT_FALSE(headless::sendKey(vk::kReturn, true));
    headless::sendKey(vk::kReturn, false);
    EXPECT_NEAR(stored(kSize), 0.7, 1e-9);
    EXPECT_EQ(RecordingHost::log(), (Log{"automate 1 0.5000", "automate 1 0.7000"}));
    // With the box closed the host has its keys again.
    EXPECT_TRUE(headless::sendKey('Q', true));
    headless::sendKey('Q', false);
}

}  // namespace
}  // namespace sprinz::editor_test
