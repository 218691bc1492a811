// Real keyboard input on Windows: keys injected into the system's input
// reach an open text-entry box through the thread keyboard hook and never
// the host's message loop; once the box is closed the loop gets them again.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "test_windows.h"
#include "ui/window/keyboard_hook.h"

namespace sprinz::test {
namespace {

// A host's message loop for a while: every message is taken, key messages
// are counted as the host's, then translated and dispatched.
int runHostLoop(DWORD milliseconds) {
    int hostKeys = 0;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_KEYDOWN) ++hostKeys;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    }
    return hostKeys;
}

void pressKey(WORD key) {
    INPUT input[2] = {};
    input[0].type = INPUT_KEYBOARD;
    input[0].ki.wVk = key;
    input[1] = input[0];
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

class Win32InputTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A shown top-level window with the keyboard focus, as a host's.
        host = std::make_unique<RecordingWindow>(&log, "host", kTopLevelStyle | platform::style::kVisible, 400, 300);
        ASSERT_NE(host->create(nullptr), nullptr);
        HWND window = reinterpret_cast<HWND>(host->handle());
        SetForegroundWindow(window);
        SetActiveWindow(window);
        editor = std::make_unique<FakeEditor>(&log);
        ASSERT_NE(editor->create(host->handle()), nullptr);
        effect.texts[0] = "1";
        box = std::make_unique<LoggingBox>(&log, &effect, editor.get());
        box->setParameterIndex(0);
        runHostLoop(200);
    }
    void TearDown() override {
        box.reset();
        editor.reset();
        host.reset();
    }

    Log log;
    FakeEffect effect{&log};
    std::unique_ptr<RecordingWindow> host;
    std::unique_ptr<FakeEditor> editor;
    std::unique_ptr<LoggingBox> box;
};

TEST_F(Win32InputTest, KeysGoToTheOpenBoxAndBackToTheHostAfterwards) {
    box->show(10, 20, 90, 40);
    ASSERT_TRUE(keyboardHookInstalled());
    pressKey('Q');  // a typical host shortcut
    pressKey('7');
    EXPECT_EQ(runHostLoop(300), 0);
    char text[64];
    platform::windowText(box->handle(), text, sizeof text);
    EXPECT_STREQ(text, "q7");

    pressKey(VK_RETURN);
    runHostLoop(300);
    EXPECT_EQ(effect.written, std::vector<std::string>{"q7"});
    EXPECT_FALSE(box->exists());
    EXPECT_FALSE(keyboardHookInstalled());

    pressKey('Q');
    EXPECT_EQ(runHostLoop(300), 1);
}

}  // namespace
}  // namespace sprinz::test
