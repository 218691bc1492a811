// On Windows the skin window keeps a timer of its own: a write from another
// thread is shown once the window's thread has run its message loop for a
// while, even when the host sends no idle at all.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "controls/image_pot.h"
#include "editor_fixture.h"

namespace sprinz::editor_test {
namespace {

using EditorTimerTest = EditorFixture;

TEST_F(EditorTimerTest, TheWindowsTimerRefreshesAfterAWriteFromAnotherThread) {
    openEditor();
    std::thread([&] { plugin.set(kSize, 0.3f); }).join();
    EXPECT_TRUE(editor->isDirty());
    // The message loop a host runs; nothing else clears the mark.
    const DWORD start = GetTickCount();
    while (editor->isDirty() && GetTickCount() - start < 5000) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        Sleep(5);
    }
    EXPECT_FALSE(editor->isDirty());
    paint();
    EXPECT_EQ(as<ZImgPot>(kSizePotIndex)->lastFrame(), 27);

    // Closed, the window and its timer are gone: the mark stays.
    closeEditor();
    std::thread([&] { plugin.set(kSize, 0.6f); }).join();
    const DWORD closed = GetTickCount();
    while (GetTickCount() - closed < 200) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        Sleep(5);
    }
    EXPECT_TRUE(editor->isDirty());
}

}  // namespace
}  // namespace sprinz::editor_test
