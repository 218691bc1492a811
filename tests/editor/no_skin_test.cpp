// Built without the skin's resources: no skin loads, so the effect has no
// editor and hosts show their own parameter view.
#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace sprinz::editor_test {
namespace {

TEST(NoSkin, TheEffectAnnouncesNoEditorAndAnswersNoEditorRequest) {
    Plugin plugin;
    ASSERT_NE(plugin.effect(), nullptr);
    EXPECT_EQ(plugin.effect()->flags & vst::effFlagsHasEditor, 0);
    EXPECT_EQ(plugin.editor(), nullptr);
    vst::ERect* rect = nullptr;
    EXPECT_EQ(plugin.dispatch(vst::effEditGetRect, 0, 0, &rect), 0);
    EXPECT_EQ(rect, nullptr);
    HostWindow host;
    ASSERT_NE(host.create(nullptr), nullptr);
    EXPECT_EQ(plugin.dispatch(vst::effEditOpen, 0, 0, host.handle()), 0);
    // The effect itself works as before.
    plugin.set(kSize, 0.25f);
    EXPECT_FLOAT_EQ(plugin.get(kSize), 0.25f);
}

}  // namespace
}  // namespace sprinz::editor_test
