// The module's view on a real X server: embedded in a host's X window at
// its fixed size, idled through the frame's run loop, removed and attached
// again, as a Linux host does.
#include <gtest/gtest.h>

#include "hosted_plugin.h"
#include "vst3_host_objects.h"
#include "x11/x_session.h"

namespace {

using sprinz::x11_test::XView;

TEST(Vst3X11, ViewEmbedsInTheHostsWindowAndLeavesNothingBehind) {
    SPRINZ_NEED_DISPLAY();
    XView x;
    ASSERT_TRUE(x.ok());
    const xcb_window_t host = x.makeWindow(400, 300);
    const int filesBefore = sprinz::x11_test::openFileCount();
    {
        std::string error;
        auto plugin = sprinz::tool::openVst3Plugin(SPRINZ_VST3_MODULE, error);
        ASSERT_NE(plugin, nullptr) << error;
        void* parent = reinterpret_cast<void*>(static_cast<std::uintptr_t>(host));
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(plugin->openEditor(parent)) << round;
            for (int k = 0; k < 5; ++k) plugin->idleEditor();
            x.sync();
            const auto children = x.children(host);
            ASSERT_EQ(children.size(), 1u) << round;
            EXPECT_TRUE(x.mapped(children[0]));
            int width = 0, height = 0;
            ASSERT_TRUE(x.size(children[0], &width, &height));
            EXPECT_EQ(width, 332);
            EXPECT_EQ(height, 202);
            plugin->closeEditor();
            x.sync();
            EXPECT_TRUE(x.children(host).empty()) << round;
        }
    }
    EXPECT_EQ(sprinz::x11_test::openFileCount(), filesBefore);
    EXPECT_EQ(sprinz::tool::vst3host::liveHostObjects(), 0);
    x.destroy(host);
}

}  // namespace
