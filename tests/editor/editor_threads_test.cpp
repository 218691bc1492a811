// The editor open on its own thread while a host automates every parameter
// from a second and processes audio on a third. Writes from those threads
// must never reach the window: they mark the editor dirty, and the window's
// thread repaints at its next idle or timer tick. Under ThreadSanitizer any
// access to the window from the other threads shows as a race; closing and
// reopening the editor meanwhile is where such an access would land on a
// window being destroyed.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "controls/image_pot.h"
#include "editor_fixture.h"
#include "platform/headless/window_headless.h"

namespace sprinz::editor_test {
namespace {

namespace headless = platform::headless;

constexpr int kParameters = 9;

TEST(EditorThreadsTest, AutomationAndAudioOnOtherThreadsLeaveTheWindowToItsOwnThread) {
    Plugin plugin;
    ASSERT_NE(plugin.effect(), nullptr);
    plugin.dispatch(vst::effMainsChanged, 0, 1);
    HostWindow host(true);
    ASSERT_NE(host.create(nullptr), nullptr);
    PluginEditor* editor = plugin.editor();
    ASSERT_NE(editor, nullptr);
    SkinWindow* window = editor->skinWindow();
    plugin.dispatch(vst::effEditOpen, 0, 0, host.handle());
    ASSERT_TRUE(platform::isWindow(window->handle()));
    headless::pumpPaints();

    std::atomic<bool> stop{false};
    std::atomic<int> writes{0};
    std::thread automation([&] {
        for (int round = 0; !stop.load(std::memory_order_relaxed) || round < 200; ++round) {
            for (int index = 0; index < kParameters; ++index)
                plugin.set(index, static_cast<float>((round * 7 + index * 3) % 11) / 10.0f);
            writes.fetch_add(1, std::memory_order_relaxed);
            if (round > 200000) break;
        }
    });
    bool finite = true;
    std::thread audio([&] {
        std::vector<float> in(256), outL(256), outR(256);
        for (int i = 0; i < 256; ++i) in[i] = std::sin(static_cast<float>(i) * 0.05f) * 0.8f;
        float* ins[2] = {in.data(), in.data()};
        float* outs[2] = {outL.data(), outR.data()};
        for (int block = 0; !stop.load(std::memory_order_relaxed) || block < 200; ++block) {
            plugin.effect()->processReplacing(plugin.effect(), ins, outs, 256);
            for (int i = 0; i < 256; ++i)
                if (!std::isfinite(outL[i]) || !std::isfinite(outR[i])) finite = false;
            if (block > 200000) break;
        }
    });

    // The window's thread: idles as a host does, lets the window's timer
    // run, paints, and now and then closes and reopens the editor.
    std::uint32_t ticks = 0;
    int refreshes = 0;
    for (int step = 0; step < 600; ++step) {
        const bool dirty = editor->isDirty();
        ticks += 41;
        editor->idleAt(ticks);
        if (dirty && !editor->isDirty()) ++refreshes;
        headless::fireTimers();
        headless::pumpPaints();
        if (step % 100 == 99) {
            plugin.dispatch(vst::effEditClose);
            EXPECT_FALSE(platform::isWindow(window->handle()));
            plugin.dispatch(vst::effEditOpen, 0, 0, host.handle());
            ASSERT_TRUE(platform::isWindow(window->handle()));
        }
    }
    stop.store(true);
    automation.join();
    audio.join();
    EXPECT_TRUE(finite);
    EXPECT_GT(writes.load(), 0);
    EXPECT_GT(refreshes, 0);

    // Once the other threads are done, the last write shows after one idle:
    // Size at 0.3 is frame 27 of the pot's strip.
    std::thread last([&] { plugin.set(kSize, 0.3f); });
    last.join();
    const int before = headless::invalidationCount(window->handle());
    EXPECT_TRUE(editor->isDirty());
    editor->idleAt(ticks + 41);
    EXPECT_EQ(headless::invalidationCount(window->handle()), before + 1);
    headless::pumpPaints();
    auto* pot = dynamic_cast<ZImgPot*>(window->skin()->controls()[kSizePotIndex].get());
    ASSERT_NE(pot, nullptr);
    EXPECT_EQ(pot->lastFrame(), 27);
    plugin.dispatch(vst::effEditClose);
}

}  // namespace
}  // namespace sprinz::editor_test
