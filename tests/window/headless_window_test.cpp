// What only the in-process model can show: the exact creation messages,
// where the box sits, keys typed through the hook ahead of the host, mouse
// routing with capture, paints, the screen, and requests from other threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "platform/drawing.h"
#include "platform/headless/window_headless.h"
#include "test_windows.h"
#include "ui/window/keyboard_hook.h"
#include "ui/window/paint_scope.h"

namespace sprinz::test {
namespace {

namespace wm = platform::wm;
namespace vk = platform::vk;
namespace headless = platform::headless;
using platform::style::kChild;
using platform::style::kVisible;

class HeadlessTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        windowsBefore = headless::liveWindowCount();
        host = std::make_unique<RecordingWindow>(&log, "host", kTopLevelStyle | kVisible, 400, 300);
        ASSERT_NE(host->create(nullptr), nullptr);
        editor = std::make_unique<FakeEditor>(&log);
        ASSERT_NE(editor->create(host->handle()), nullptr);
        effect.texts[1] = "20";
        box = std::make_unique<LoggingBox>(&log, &effect, editor.get());
        box->setParameterIndex(1);
        headless::pumpPaints();
        log.clear();
    }
    void TearDown() override {
        box.reset();
        editor.reset();
        host.reset();
        EXPECT_EQ(headless::liveWindowCount(), windowsBefore);
    }
    std::string boxText() {
        char text[300];
        platform::windowText(box->handle(), text, sizeof text);
        return text;
    }

    int windowsBefore = 0;
    Log log;
    FakeEffect effect{&log};
    std::unique_ptr<RecordingWindow> host;
    std::unique_ptr<FakeEditor> editor;
    std::unique_ptr<LoggingBox> box;
};

TEST_F(HeadlessTest, CreationMessagesComeInWindowsOrder) {
    RecordingWindow child(&log, "child", kChild | kVisible, 30, 20);
    ASSERT_NE(child.create(host->handle()), nullptr);
    EXPECT_EQ(only(log, "child:"), (Log{"child:NCCREATE", "child:NCCALCSIZE", "child:CREATE", "child:SIZE",
                                        "child:MOVE", "child:SHOWWINDOW"}));
    EXPECT_EQ(only(log, "host:"), Log{"host:PARENTNOTIFY"});

    log.clear();
    RecordingWindow top(&log, "top", kTopLevelStyle, 30, 20);
    ASSERT_NE(top.create(nullptr), nullptr);
    // WM_GETMINMAXINFO came first, before the object was known.
    EXPECT_EQ(only(log, "top:").front(), "top:NCCREATE");
}

TEST_F(HeadlessTest, TheBoxIsACentredBorderlessEditChildOverTheRectangle) {
    box->show(70, 34, 10, 20);  // corners in either order
    headless::WindowInfo info;
    ASSERT_TRUE(headless::windowInfo(box->handle(), &info));
    EXPECT_EQ(info.className, "Edit");
    EXPECT_EQ(info.parent, editor->handle());
    EXPECT_EQ(info.style & (kChild | platform::style::kEditCenter), kChild | platform::style::kEditCenter);
    EXPECT_EQ(info.style & 0x00800000u, 0u);  // WS_BORDER
    EXPECT_TRUE(info.visible);
    EXPECT_EQ(info.x, 70);
    EXPECT_EQ(info.y, 34);
    EXPECT_EQ(info.width, 60);
    EXPECT_EQ(info.height, 14);
    box->destroy();
}

int hostHookCalls = 0;
platform::MessageResult SPRINZ_WINDOW_CALLBACK hostHook(int, platform::WParam, platform::LParam) {
    ++hostHookCalls;
    return 0;
}

TEST_F(HeadlessTest, WhileTheBoxIsOpenEveryKeyGoesToItAndNotToTheHost) {
    hostHookCalls = 0;
    const platform::HookHandle hostHookHandle = platform::setKeyboardHook(&hostHook, platform::windowThreadId(host->handle()));
    ASSERT_NE(hostHookHandle, nullptr);
    box->show(10, 20, 70, 34);
    // Keys the host would take as shortcuts type into the box instead.
    EXPECT_FALSE(headless::sendKey('Q', true));
    EXPECT_FALSE(headless::sendKey('Q', false));
    headless::typeText("4.5");
    EXPECT_EQ(boxText(), "q4.5");
    EXPECT_EQ(hostHookCalls, 0);
    EXPECT_FALSE(headless::sendKey(vk::kReturn, true));
    EXPECT_EQ(effect.written, std::vector<std::string>{"q4.5"});
    EXPECT_FALSE(box->exists());

    // Closed: the host gets its keys again.
    EXPECT_TRUE(headless::sendKey(vk::kReturn, false));
    EXPECT_TRUE(headless::sendKey('Q', true));
    EXPECT_EQ(hostHookCalls, 2);
    headless::sendKey('Q', false);
    platform::removeHook(hostHookHandle);
}

TEST_F(HeadlessTest, ShiftedCharactersAndEditingKeys) {
    box->show(10, 20, 70, 34);
    headless::typeText("AbC-1");
    headless::sendKey(vk::kBack, true);
    headless::sendKey(vk::kBack, false);
    headless::sendKey(vk::kHome, true);
    headless::sendKey(vk::kDelete, true);
    EXPECT_EQ(boxText(), "bC-");
    headless::sendKey(vk::kEscape, true);
    EXPECT_FALSE(box->exists());
    EXPECT_TRUE(effect.written.empty());
}

TEST_F(HeadlessTest, MouseInputGoesToTheWindowUnderThePointOrTheCapture) {
    box->show(10, 20, 70, 34);
    // Inside the box: the edit control keeps the focus, nothing commits.
    headless::sendMouse(host->handle(), wm::kLButtonDown, 15, 25, platform::mk::kLButton);
    EXPECT_TRUE(box->exists());
    EXPECT_TRUE(only(log, "editor:click").empty());
    // Elsewhere in the editor: the click commits first.
    headless::sendMouse(host->handle(), wm::kLButtonDown, 200, 100, platform::mk::kLButton);
    EXPECT_EQ(only(log, "editor:click"), Log{"editor:click 200,100"});
    EXPECT_EQ(effect.written, std::vector<std::string>{"20"});

    // A captured mouse reports positions outside the window, signed.
    log.clear();
    platform::setCapture(editor->handle());
    headless::sendMouse(host->handle(), wm::kLButtonDown, -20, 500, 0);
    EXPECT_EQ(only(log, "editor:click"), Log{"editor:click -20,500"});
    platform::releaseCapture();
}

// Paints through a paint scope and says what it was given.
class PaintingWindow : public RecordingWindow {
public:
    using RecordingWindow::RecordingWindow;
    Result onPaint() override {
        PaintScope scope(handle());
        gotContext = scope.context() != nullptr;
        ++paints;
        return 0;
    }
    bool gotContext = false;
    int paints = 0;
};

TEST_F(HeadlessTest, InvalidationWaitsForAPaintOfTheWindowAndItsChildren) {
    PaintingWindow panel(&log, "panel", kChild | kVisible, 100, 50);
    ASSERT_NE(panel.create(host->handle()), nullptr);
    RecordingEdit edit(&log, "edit");
    ASSERT_NE(edit.create(panel.handle()), nullptr);
    headless::pumpPaints();
    log.clear();
    panel.paints = 0;

    platform::invalidateWindow(panel.handle());
    platform::invalidateWindow(panel.handle());
    EXPECT_TRUE(headless::needsPaint(panel.handle()));
    EXPECT_EQ(headless::invalidationCount(panel.handle()), 2);
    // Requests are merged; the parent paints before its child.
    EXPECT_EQ(headless::pumpPaints(), 2);
    EXPECT_EQ(panel.paints, 1);
    EXPECT_TRUE(panel.gotContext);
    EXPECT_EQ(only(log, "edit:PAINT"), Log{"edit:PAINT"});
    EXPECT_FALSE(headless::needsPaint(panel.handle()));
    EXPECT_EQ(headless::pumpPaints(), 0);
}

TEST_F(HeadlessTest, TheOpenBoxShowsItsTextSelected) {
    platform::LogicalFont logical;
    logical.height = 12;
    const platform::FontHandle font = platform::createFont(logical);
    box->setFont(font);
    box->show(10, 20, 70, 34);
    headless::pumpPaints();
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(headless::snapshot(host->handle(), &pixels, &width, &height));
    EXPECT_EQ(width, 400);
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; };
    EXPECT_EQ(at(11, 21), 0xFFFFFFu);  // the field, left of the centred text
    bool highlighted = false;
    for (int x = 10; x < 70; ++x) highlighted = highlighted || at(x, 27) == 0x0078D7u;
    EXPECT_TRUE(highlighted);
    box->destroy();
    platform::deleteFont(font);
}

TEST_F(HeadlessTest, RepaintRequestsFromAnotherThreadAreCounted) {
    std::thread other([&] {
        for (int i = 0; i < 1000; ++i) platform::invalidateWindow(editor->handle());
    });
    for (int i = 0; i < 100; ++i) headless::pumpPaints();
    other.join();
    EXPECT_EQ(headless::invalidationCount(editor->handle()), 1000);
}

}  // namespace
}  // namespace sprinz::test
