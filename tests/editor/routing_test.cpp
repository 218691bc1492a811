// Mouse routing of the skin window: hit testing with the edges, list order
// on overlap, pages, the capture held outside the window and its loss.
#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace sprinz::editor_test {
namespace {

class RoutingTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        openOwnSkin(kOwnSkin);
    }
    // Which parameter a click at (x, y) starts an edit of; -1 for none.
    int clickedParameter(int x, int y) {
        RecordingHost::clear();
        click(x, y);
        const Log log = RecordingHost::log();
        if (log.empty()) return -1;
        int index = -1;
        EXPECT_EQ(std::sscanf(log[0].c_str(), "begin %d", &index), 1) << log[0];
        EXPECT_EQ(log.back(), "end " + std::to_string(index));
        return index;
    }
};

TEST_F(RoutingTest, HitsIncludeTheRightAndBottomEdgesAndTheFirstControlWinsOnOverlap) {
    const struct {
        int x, y;
        int parameter;
    } cases[] = {
        {10, 10, kSize},  {52, 54, kSize},  // both corners, x + width and y + height included
        {9, 30, -1},      {30, 9, -1},      {30, 55, -1},
        {45, 30, kSize},                    // Size and Mix overlap: Size comes first
        {53, 30, kMix},   {82, 54, kMix},   {83, 30, -1},
        {120, 30, -1},                      // Grains is on page 2
        {192, 54, kPitch},                  // Pitch is on every page
    };
    for (const auto& c : cases) EXPECT_EQ(clickedParameter(c.x, c.y), c.parameter) << c.x << "," << c.y;
}

TEST_F(RoutingTest, PagesDecideWhatIsHitAndTheShownPageSurvivesReopening) {
    const struct {
        int page;
        int x, y;
        int parameter;
    } cases[] = {
        {2, 30, 30, -1}, {2, 120, 30, kGrains}, {2, 160, 30, kPitch},
        {0, 30, 30, kSize}, {0, 120, 30, kGrains}, {0, 160, 30, kPitch},  // page 0 shows every control
    };
    for (const auto& c : cases) {
        window->setPage(c.page);
        EXPECT_EQ(clickedParameter(c.x, c.y), c.parameter) << c.page << ": " << c.x << "," << c.y;
    }
    window->setPage(2);
    own->close();
    own->open(host.editorParent());
    EXPECT_EQ(window->currentPage(), 2);
    EXPECT_EQ(clickedParameter(120, 30), kGrains);
    EXPECT_EQ(clickedParameter(30, 30), -1);
}

TEST_F(RoutingTest, TheCapturedPotGetsEveryMoveAndTheReleaseWhereverThePointerIs) {
    press(20, 30);  // (10, 20) in the pot
    EXPECT_EQ(platform::captureWindow(), window->handle());
    move(-20, 30);   // left of the window: 40 px left, -0.1
    move(-20, -10);  // above it: 40 px up, +0.4
    move(60, 30);    // over the Mix pot, still Size's: 80 right and 40 down, -0.2
    release(500, 400);
    EXPECT_EQ(RecordingHost::log(), (Log{"begin 1", "automate 1 0.5000", "automate 1 0.4000", "automate 1 0.8000",
                                         "automate 1 0.6000", "end 1"}));
    EXPECT_NEAR(stored(kSize), 0.6, 1e-9);
    EXPECT_NEAR(stored(kMix), 0.5, 1e-9);
    EXPECT_NE(platform::captureWindow(), window->handle());
    EXPECT_EQ(window->capturedIndex(), -1);
}

TEST_F(RoutingTest, LosingTheCaptureOrTheFocusEndsTheDragOnce) {
    const struct {
        const char* how;
        void (*lose)(platform::WindowHandle other);
    } cases[] = {
        {"released", [](platform::WindowHandle) { platform::releaseCapture(); }},
        {"taken by another window", [](platform::WindowHandle other) { platform::setCapture(other); }},
        {"focus lost", [](platform::WindowHandle other) { platform::setFocus(other); }},
    };
    for (const auto& c : cases) {
        plugin.set(kSize, 0.5f);
        RecordingHost::clear();
        press(20, 30);
        move(20, 20);
        c.lose(host.handle());
        EXPECT_EQ(window->capturedIndex(), -1) << c.how;
        // Moves over the pot and the release no longer drag or end anything.
        move(20, 10);
        release(20, 10);
        EXPECT_EQ(RecordingHost::log(), (Log{"begin 1", "automate 1 0.5000", "automate 1 0.6000", "end 1"})) << c.how;
        EXPECT_NEAR(stored(kSize), 0.6, 1e-6) << c.how;
        platform::releaseCapture();
    }
}

}  // namespace
}  // namespace sprinz::editor_test
