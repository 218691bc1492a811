// The editor of the shipped skin as a host drives it: its size, the page it
// composes (background, footer, controls), the idle refresh rule, closing
// and reopening, and many editors made and destroyed.
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/image_pot.h"
#include "editor_fixture.h"
#include "platform/drawing.h"

namespace sprinz::editor_test {
namespace {

using EditorTest = EditorFixture;

TEST_F(EditorTest, TheRectangleIsTheSkinWithTheFooterAndTheEffectAnnouncesAnEditor) {
    EXPECT_NE(plugin.effect()->flags & vst::effFlagsHasEditor, 0);
    vst::ERect* rect = nullptr;
    EXPECT_EQ(plugin.dispatch(vst::effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, 202);
    EXPECT_EQ(rect->right, 332);
}

TEST_F(EditorTest, OpeningComposesTheBackgroundAndTheControlsDrawTheirValues) {
    openEditor();
    ASSERT_EQ(canvas().width(), 332);
    ASSERT_EQ(canvas().height(), 202);
    ASSERT_NE(window->skin()->background(), nullptr);
    const Image* picture = background();

    // Away from every control the canvas is the background itself.
    int compared = 0;
    for (int y = 0; y < 190; ++y) {
        for (int x = 0; x < 332; ++x) {
            bool covered = false;
            for (const auto& c : window->skin()->controls())
                covered = covered || (x >= c->x() && x < c->x() + c->width() && y >= c->y() && y < c->y() + c->height());
            if (covered) continue;
            ASSERT_EQ(pixel(x, y), picture->pixel(x, y) & 0xFFFFFFu) << x << "," << y;
            ++compared;
        }
    }
    EXPECT_GT(compared, 332 * 190 / 2);

    // Every pot shows the frame of its default over the background, and the
    // knob is really there.
    for (int i = 0; i < 8; ++i) {
        ZImgPot* pot = as<ZImgPot>(i);
        ASSERT_NE(pot, nullptr);
        const ZImageResource& frames = strip(pot->width() == 36 ? "smallpot" : "bigpot");
        const int frame = ZImgPot::frameFor(plugin.granular().steppedValue(pot->parameter()), 91);
        EXPECT_EQ(pot->lastFrame(), frame);
        EXPECT_EQ(pixelsOf(*pot), potPicture(frames, frame, picture, pot->x(), pot->y())) << "pot " << i;
        EXPECT_NE(pixelsOf(*pot), potPicture(frames, -1, picture, pot->x(), pot->y())) << "pot " << i;
    }
    // Size 35 ms, half way: frame 45.
    EXPECT_EQ(as<ZImgPot>(kSizePotIndex)->lastFrame(), 45);
}

TEST_F(EditorTest, TheFooterIsBlackWithGreyCreditsLeftAndANoticeRight) {
    openEditor();
    int leftmost = 332, rightmost = -1, full = 0;
    std::vector<bool> inked(332, false);
    for (int y = 190; y < 202; ++y) {
        for (int x = 0; x < 332; ++x) {
            const std::uint32_t p = pixel(x, y);
            if (p == 0) continue;
            const unsigned r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Grey text on black: no channel beyond the text's 127.
            ASSERT_TRUE(r <= 127 && g <= 127 && b <= 127) << std::hex << p << " at " << std::dec << x << "," << y;
            if (p == 0x7F7F7Fu) ++full;
            inked[x] = true;
            leftmost = std::min(leftmost, x);
            rightmost = std::max(rightmost, x);
        }
    }
    EXPECT_GT(full, 0);
    // The text box runs from 2 to 330.
    EXPECT_GE(leftmost, 2);
    EXPECT_LE(leftmost, 8);
    EXPECT_LT(rightmost, 330);
    EXPECT_GE(rightmost, 322);
    // Two texts: a wide black gap between the credits and the notice.
    int gap = 0, widest = 0;
    for (int x = leftmost; x <= rightmost; ++x) {
        gap = inked[x] ? 0 : gap + 1;
        widest = std::max(widest, gap);
    }
    EXPECT_GE(widest, 12);
}

TEST_F(EditorTest, IdleRefreshesOnlyWhenDirtyAndMoreThan40msAfterTheLastRefresh) {
    openEditor();
    // Each step: whether the mark is set first, the tick count, whether the
    // idle call refreshed (a refresh clears the mark).
    const struct {
        bool mark;
        std::uint32_t ticks;
        bool refreshes;
    } steps[] = {
        {true, 40, false},           {true, 41, true},         // from the start, 0
        {true, 81, false},           {true, 82, true},
        {false, 5000, false},        {false, 0xFFFFFFF0u, false},  // clear: never
        {true, 0xFFFFFFF0u, true},                             // the refresh is now at 0xFFFFFFF0
        {true, 0x18, false},         {true, 0x19, true},       // 40 and 41 across the wrap
        {true, 0x19 + 100000, true},
    };
    for (const auto& s : steps) {
        if (s.mark) editor->markDirty();
        const bool wasDirty = editor->isDirty();
        editor->idleAt(s.ticks);
        EXPECT_EQ(wasDirty && !editor->isDirty(), s.refreshes) << std::hex << s.ticks;
        if (!s.refreshes) {
            EXPECT_EQ(editor->isDirty(), s.mark) << std::hex << s.ticks;
        }
    }
}

TEST_F(EditorTest, ReopeningShowsTheSamePageWithTheValuesHeldThen) {
    openEditor();
    const platform::WindowHandle first = window->handle();
    const int page = window->currentPage();
    // A second open makes no second window.
    plugin.dispatch(vst::effEditOpen, 0, 0, host.editorParent());
    EXPECT_EQ(window->handle(), first);

    closeEditor();
    EXPECT_FALSE(platform::isWindow(first));
    EXPECT_EQ(window->canvas(), nullptr);
    EXPECT_EQ(editor->skinWindow(), window);  // the window object and its skin stay
    plugin.set(kSize, 0.3f);  // from 0.5
    plugin.set(kHiQual, 1.0f);  // from off

    openEditor();
    EXPECT_EQ(window->currentPage(), page);
    ZImgPot* pot = as<ZImgPot>(kSizePotIndex);
    EXPECT_EQ(pot->lastFrame(), 27);
    EXPECT_EQ(pixelsOf(*pot), potPicture(strip("bigpot"), 27, background(), pot->x(), pot->y()));
    const Control& hiQual = control(kSwitchIndex);
    EXPECT_EQ(pixelsOf(hiQual), potPicture(strip("highqual"), 1, background(), hiQual.x(), hiQual.y()));
}

TEST(EditorLifetime, EditorsAndInstancesComeAndGoInEveryOrder) {
    SPRINZ_EDITOR_NEEDS_DISPLAY();
    HostWindow host;
    ASSERT_NE(host.create(nullptr), nullptr);
    // Wine keeps no count of a process's graphics objects, so the drawing
    // layer's own count stands in for it on both systems.
    const int drawingObjects = platform::liveDrawingObjects();
    std::vector<platform::WindowHandle> seen;
    auto open = [&](Plugin& p) {
        p.dispatch(vst::effEditOpen, 0, 0, host.editorParent());
        seen.push_back(p.editor()->skinWindow()->handle());
        ASSERT_TRUE(platform::isWindow(seen.back()));
    };
    for (int round = 0; round < 8; ++round) {
        auto a = std::make_unique<Plugin>();
        auto b = std::make_unique<Plugin>();
        open(*a);
        open(*b);
        EXPECT_NE(a->editor()->skinWindow()->handle(), b->editor()->skinWindow()->handle());
        if (round % 2 == 0) {
            a->dispatch(vst::effEditClose);
            open(*a);
            b->dispatch(vst::effEditClose);
        }
        // Instances deleted with their editors open, in either order.
        if (round % 4 < 2) {
            a.reset();
            b.reset();
        } else {
            b.reset();
            a.reset();
        }
    }
    for (platform::WindowHandle w : seen) EXPECT_FALSE(platform::isWindow(w));
    EXPECT_EQ(platform::liveDrawingObjects(), drawingObjects);
}

}  // namespace
}  // namespace sprinz::editor_test
