// The window layer on the platform's windows: creation, the procedure and
// its catch, destruction with the focus, capture changes, messages handed
// up to the parent, the class name, and subclassed system windows.
#include <gtest/gtest.h>

#include <memory>

#include "test_windows.h"
#include "ui/window/message_words.h"
#include "ui/window/window_class_name.h"
#include "ui/window/window_procedure.h"

namespace sprinz::test {
namespace {

namespace wm = platform::wm;
using platform::style::kChild;
using platform::style::kVisible;

class WindowLayerTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        host = std::make_unique<RecordingWindow>(&log, "host", kTopLevelStyle, 400, 300);
        ASSERT_NE(host->create(nullptr), nullptr);
        log.clear();
    }
    void TearDown() override {
        child.reset();
        host.reset();
    }
    RecordingWindow& makeChild(std::uint32_t style = kChild | kVisible) {
        child = std::make_unique<RecordingWindow>(&log, "child", style, 50, 40);
        return *child;
    }

    Log log;
    std::unique_ptr<RecordingWindow> host;
    std::unique_ptr<RecordingWindow> child;
};

TEST_F(WindowLayerTest, CreationTiesTheObjectFromNcCreateAndRunsCreateBeforeReturning) {
    RecordingWindow& w = makeChild();
    const platform::WindowHandle handle = w.create(host->handle());
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(w.handle(), handle);
    EXPECT_EQ(w.handleAtNcCreate, handle);
    EXPECT_EQ(w.handleAtCreate, handle);
    EXPECT_EQ(platform::windowUserData(handle), static_cast<Window*>(&w));
    // The object hears of its window from WM_NCCREATE on, then the
    // client-area size and WM_CREATE, in that order.
    const Log created = only(log, "child:");
    ASSERT_GE(created.size(), 3u);
    EXPECT_EQ(created[0], "child:NCCREATE");
    EXPECT_EQ(created[1], "child:NCCALCSIZE");
    EXPECT_EQ(created[2], "child:CREATE");
    EXPECT_EQ(platform::parentWindow(handle), host->handle());
}

TEST_F(WindowLayerTest, MessagesBeforeNcCreateGetTheDefaultProcessing) {
    // A top-level window is asked for its size limits before WM_NCCREATE;
    // there is no object yet to receive that.
    RecordingWindow top(&log, "top", kTopLevelStyle, 200, 100);
    ASSERT_NE(top.create(nullptr), nullptr);
    const Log seen = only(log, "top:");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "top:NCCREATE");
}

TEST_F(WindowLayerTest, CreateMakesNoSecondWindowAndRemakesADestroyedOne) {
    RecordingWindow& w = makeChild();
    const platform::WindowHandle first = w.create(host->handle());
    log.clear();
    EXPECT_EQ(w.create(host->handle()), first);
    EXPECT_TRUE(log.empty());

    EXPECT_TRUE(w.destroy());
    EXPECT_EQ(w.handle(), nullptr);
    EXPECT_FALSE(platform::isWindow(first));
    const platform::WindowHandle second = w.create(host->handle());
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(platform::isWindow(second));
}

TEST_F(WindowLayerTest, FailedCreationLeavesNoHandle) {
    RecordingWindow& w = makeChild();
    w.failCreate = true;
    EXPECT_EQ(w.create(host->handle()), nullptr);
    EXPECT_EQ(w.handle(), nullptr);
    EXPECT_EQ(only(log, "child:CREATE").size(), 1u);
    // A later attempt tries again.
    w.failCreate = false;
    EXPECT_NE(w.create(host->handle()), nullptr);
}

TEST_F(WindowLayerTest, AThrowingHandlerAnswersMinusOneAndTheWindowLivesOn) {
    RecordingWindow& w = makeChild();
    ASSERT_NE(w.create(host->handle()), nullptr);
    w.throwOnUserMessage = true;
    EXPECT_EQ(platform::sendMessage(w.handle(), wm::kUser + 5, 1, 2), -1);
    EXPECT_TRUE(w.exists());
    w.throwOnUserMessage = false;
    EXPECT_EQ(platform::sendMessage(w.handle(), wm::kUser + 5, 1, 2), 0);
}

TEST_F(WindowLayerTest, DestroyingTheFocusedWindowTakesTheFocusFirst) {
    RecordingWindow& w = makeChild();
    ASSERT_NE(w.create(host->handle()), nullptr);
    platform::setFocus(w.handle());
    ASSERT_EQ(platform::focusWindow(), w.handle());
    log.clear();
    EXPECT_TRUE(w.destroy());
    const Log order = only(log, "child:");
    const auto position = [&](const std::string& entry) {
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (order[i] == entry) return static_cast<int>(i);
        }
        return -1;
    };
    ASSERT_GE(position("child:KILLFOCUS"), 0);
    EXPECT_LT(position("child:KILLFOCUS"), position("child:DESTROY"));
    EXPECT_LT(position("child:DESTROY"), position("child:NCDESTROY"));
    EXPECT_NE(platform::focusWindow(), w.handle());
}

TEST_F(WindowLayerTest, ChildrenAreDestroyedWithTheirParent) {
    RecordingWindow& w = makeChild();
    ASSERT_NE(w.create(host->handle()), nullptr);
    RecordingWindow inner(&log, "inner", kChild | kVisible, 10, 10);
    ASSERT_NE(inner.create(w.handle()), nullptr);
    log.clear();
    EXPECT_TRUE(w.destroy());
    EXPECT_FALSE(inner.exists());
    Log destroys;
    for (const std::string& e : log) {
        if (e.find("DESTROY") != std::string::npos) destroys.push_back(e);
    }
    EXPECT_EQ(destroys, (Log{"child:DESTROY", "inner:DESTROY", "inner:NCDESTROY", "child:NCDESTROY"}));
}

TEST_F(WindowLayerTest, ReleasingTheCaptureReportsTheChangeBeforeReturning) {
    RecordingWindow& w = makeChild();
    ASSERT_NE(w.create(host->handle()), nullptr);
    platform::setCapture(w.handle());
    EXPECT_EQ(platform::captureWindow(), w.handle());
    log.clear();
    platform::releaseCapture();
    EXPECT_EQ(only(log, "child:CAPTURECHANGED"), Log{"child:CAPTURECHANGED"});
    EXPECT_EQ(w.last[wm::kCaptureChanged].lParam, 0);
    EXPECT_EQ(platform::captureWindow(), nullptr);
}

TEST_F(WindowLayerTest, ACaptureTakenAwayNamesTheNewHolder) {
    RecordingWindow& w = makeChild();
    ASSERT_NE(w.create(host->handle()), nullptr);
    platform::setCapture(w.handle());
    log.clear();
    platform::setCapture(host->handle());
    EXPECT_EQ(only(log, "child:CAPTURECHANGED"), Log{"child:CAPTURECHANGED"});
    EXPECT_EQ(w.last[wm::kCaptureChanged].lParam, handleParam(host->handle()));
    platform::releaseCapture();
}

TEST_F(WindowLayerTest, AChildHandsCommandsAndAppMessagesToItsParent) {
    RecordingWindow& w = makeChild();
    ASSERT_NE(w.create(host->handle()), nullptr);
    const platform::WParam command = joinWParam(7, platform::en::kKillFocus);
    platform::sendMessage(w.handle(), wm::kCommand, command, 0x1234);
    EXPECT_EQ(only(log, "host:COMMAND"), Log{"host:COMMAND"});
    EXPECT_EQ(host->last[wm::kCommand].wParam, command);
    EXPECT_EQ(host->last[wm::kCommand].lParam, 0x1234);

    log.clear();
    platform::sendMessage(w.handle(), wm::kApp + 3, 5, 6);
    EXPECT_EQ(log, Log{"host:0x8003"});
    EXPECT_EQ(host->last[wm::kApp + 3].wParam, 5u);
    EXPECT_EQ(host->last[wm::kApp + 3].lParam, 6);

    // Private messages of the class stay with the window.
    log.clear();
    platform::sendMessage(w.handle(), wm::kUser + 1, 5, 6);
    EXPECT_EQ(log, Log{"child:0x0401"});
}

TEST_F(WindowLayerTest, WithoutAParentCommandsGetTheDefaultProcessing) {
    platform::sendMessage(host->handle(), wm::kApp + 1, 1, 2);
    EXPECT_EQ(log, Log{"host:0x8001"});
}

TEST_F(WindowLayerTest, DestroyingTheObjectDestroysItsWindow) {
    RecordingWindow& w = makeChild();
    const platform::WindowHandle handle = w.create(host->handle());
    ASSERT_NE(handle, nullptr);
    child.reset();
    EXPECT_FALSE(platform::isWindow(handle));
}

TEST(WindowClassName, TwoPointersAsWideHexadecimal) {
    char name[kWindowClassNameSize];
    formatWindowClassName(name, reinterpret_cast<const void*>(0x1234), reinterpret_cast<const void*>(0xABCDEF));
    const std::string pad(sizeof(void*) * 2 - 4, '0');
    EXPECT_EQ(std::string(name), "ZWinClass_" + pad + "1234_" + pad.substr(2) + "ABCDEF");
    formatWindowClassName(name, nullptr, reinterpret_cast<const void*>(~std::uintptr_t{0}));
    EXPECT_EQ(std::string(name),
              "ZWinClass_" + std::string(sizeof(void*) * 2, '0') + "_" + std::string(sizeof(void*) * 2, 'F'));
}

TEST_F(WindowLayerTest, EveryObjectNamesTheSameClassOfThisModule) {
    char expected[kWindowClassNameSize];
    formatWindowClassName(expected, platform::moduleHandle(), reinterpret_cast<const void*>(&windowProcedure));
    RecordingWindow other(&log, "other", kChild | kVisible, 10, 10);
    EXPECT_STREQ(host->className(), expected);
    EXPECT_STREQ(other.className(), expected);
    // Both windows of the once-registered class can be made.
    RecordingWindow second(&log, "second", kTopLevelStyle, 50, 50);
    EXPECT_NE(second.create(nullptr), nullptr);
    EXPECT_NE(other.create(second.handle()), nullptr);
}

class SubclassTest : public WindowLayerTest {};

TEST_F(SubclassTest, MessagesPassThroughTheObjectToTheClassProcedure) {
    RecordingEdit edit(&log, "edit");
    const platform::WindowHandle handle = edit.create(host->handle());
    ASSERT_NE(handle, nullptr);
    // Creation went to the class's own procedure only.
    EXPECT_EQ(only(log, "edit:"), Log{"edit:afterSubclass"});
    EXPECT_EQ(platform::windowUserData(handle), static_cast<Window*>(&edit));

    log.clear();
    EXPECT_TRUE(platform::setWindowText(handle, "hello"));
    EXPECT_EQ(only(log, "edit:SETTEXT"), Log{"edit:SETTEXT"});
    char text[16];
    EXPECT_EQ(platform::windowText(handle, text, sizeof text), 5);
    EXPECT_STREQ(text, "hello");
}

TEST_F(SubclassTest, TheEditControlReportsFocusChangesToItsParent) {
    RecordingEdit edit(&log, "edit");
    ASSERT_NE(edit.create(host->handle()), nullptr);
    platform::setFocus(edit.handle());
    log.clear();
    platform::setFocus(host->handle());
    const Log commands = only(log, "host:COMMAND");
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(highWord(host->last[wm::kCommand].wParam), platform::en::kKillFocus);
    EXPECT_EQ(host->last[wm::kCommand].lParam, handleParam(edit.handle()));
}

TEST_F(SubclassTest, DestroyingTheObjectGivesTheWindowBackAndDestroysIt) {
    auto edit = std::make_unique<RecordingEdit>(&log, "edit");
    const platform::WindowHandle handle = edit->create(host->handle());
    ASSERT_NE(handle, nullptr);
    edit.reset();
    EXPECT_FALSE(platform::isWindow(handle));
}

}  // namespace
}  // namespace sprinz::test
