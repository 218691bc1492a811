// The shipped editor on a real X server: the child window it makes in the
// host's, what the server shows, the gestures of the common editor tests
// sent as real input (XTEST) with the same expected values, the text box
// edited with real keys and with the keys a host passes on, open and close
// cycles that leave nothing behind, and no display or a server that dies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/editor_fixture.h"
#include "platform/host_window.h"
#include "x_session.h"

namespace sprinz::x11_test {
namespace {

using editor_test::kBackground;
using editor_test::kHiQualSwitch;
using editor_test::kSizePot;
using editor_test::kSizeValue;
using editor_test::Log;
using editor_test::Place;
using editor_test::Plugin;
using editor_test::RecordingHost;
using platform::MouseAction;
namespace vk = platform::vk;

constexpr int kSize = 1;
constexpr int kHiQual = 7;

xcb_window_t idOf(platform::WindowHandle window) {
    return static_cast<xcb_window_t>(reinterpret_cast<std::uintptr_t>(window));
}

// Sets DISPLAY for the scope of a test, and puts the old one back.
class DisplayScope {
public:
    explicit DisplayScope(const char* display) {
        const char* old = std::getenv("DISPLAY");
        had_ = old != nullptr;
        if (had_) old_ = old;
        if (display != nullptr)
            setenv("DISPLAY", display, 1);
        else
            unsetenv("DISPLAY");
    }
    ~DisplayScope() {
        if (had_)
            setenv("DISPLAY", old_.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }

private:
    bool had_ = false;
    std::string old_;
};

// A block of audio through the effect: true when all of it came out finite.
bool processesAudio(const Plugin& plugin) {
    constexpr int kFrames = 512;
    std::vector<float> left(kFrames), right(kFrames), outLeft(kFrames), outRight(kFrames);
    for (int i = 0; i < kFrames; ++i) left[i] = right[i] = static_cast<float>(0.5 * std::sin(i * 0.05));
    float* in[] = {left.data(), right.data()};
    float* out[] = {outLeft.data(), outRight.data()};
    vst::AEffect* e = plugin.effect();
    for (int block = 0; block < 8; ++block) e->processReplacing(e, in, out, kFrames);
    for (int i = 0; i < kFrames; ++i) {
        if (!std::isfinite(outLeft[i]) || !std::isfinite(outRight[i])) return false;
    }
    return true;
}

class X11EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        SPRINZ_NEED_DISPLAY();
        ASSERT_NE(plugin.effect(), nullptr);
        plugin.dispatch(vst::effSetProgram, 0, 2);  // every range half way, Hi Qual off
        host = platform::createHostWindow("sprinz x11 test", 332, 202);
        ASSERT_NE(host, nullptr);
        ASSERT_STREQ(platform::hostInputRoute(), "system input");  // a real window, not the model
        platform::setHostTimer(host, 20, &X11EditorTest::tick, this);
    }
    void TearDown() override {
        plugin.dispatch(vst::effEditClose);
        if (host != nullptr) platform::destroyHostWindow(host);
    }
    static void tick(void* self) { static_cast<X11EditorTest*>(self)->plugin.dispatch(vst::effEditIdle); }

    void openEditor() {
        ASSERT_EQ(plugin.dispatch(vst::effEditOpen, 0, 0, host), 1);
        settle();
        RecordingHost::clear();
    }
    void settle() { platform::runHostLoop(host, 0); }
    void mouse(MouseAction action, int x, int y, bool shift = false, bool control = false) {
        platform::sendHostMouse(host, action, x, y, shift, control);
        settle();
    }
    void click(int x, int y, bool control = false) {
        mouse(MouseAction::LeftDown, x, y, false, control);
        mouse(MouseAction::LeftUp, x, y, false, control);
    }
    void key(unsigned k) {
        platform::sendHostKey(host, k);
        settle();
    }
    void type(const char* text) {
        platform::typeHostText(host, text);
        settle();
    }
    double stored(int parameter) const { return plugin.granular().storedValue(parameter); }
    const Canvas* canvas() const { return plugin.editor()->skinWindow()->canvas(); }
    bool boxOpen() const { return plugin.editor()->skinWindow()->suspended(); }

    Plugin plugin;
    platform::WindowHandle host = nullptr;
};

TEST_F(X11EditorTest, OpensOneMappedChildOfTheHostWindowThatShowsTheCanvas) {
    vst::ERect* rect = nullptr;
    ASSERT_EQ(plugin.dispatch(vst::effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 332);
    EXPECT_EQ(rect->bottom - rect->top, 202);
    openEditor();
    XView x;
    ASSERT_TRUE(x.ok());
    std::vector<xcb_window_t> children = x.children(idOf(host));
    ASSERT_EQ(children.size(), 1u);
    const xcb_window_t editor = children[0];
    int width = 0, height = 0;
    ASSERT_TRUE(x.size(editor, &width, &height));
    EXPECT_EQ(width, 332);
    EXPECT_EQ(height, 202);
    EXPECT_TRUE(x.mapped(editor));

    // The server's pixels are the canvas's, the footer included.
    std::vector<std::uint32_t> shown;
    ASSERT_TRUE(platform::hostSnapshot(host, &shown, &width, &height));
    ASSERT_NE(canvas(), nullptr);
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(canvas()->width()) * canvas()->height());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) differing += shown[i] != (canvas()->pixels()[i] & 0xFFFFFFu);
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(shown[5 * 332 + 5], 0x212833u);

    // Automation reaches the screen at the next idle.
    plugin.set(kHiQual, 1.0f);
    settle();
    std::vector<std::uint32_t> after;
    ASSERT_TRUE(platform::hostSnapshot(host, &after, &width, &height));
    EXPECT_NE(after, shown);

    // A second open makes no second window; the size stays.
    EXPECT_EQ(plugin.dispatch(vst::effEditOpen, 0, 0, host), 1);
    EXPECT_EQ(x.children(idOf(host)).size(), 1u);
    ASSERT_EQ(plugin.dispatch(vst::effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->bottom, 202);
    plugin.dispatch(vst::effEditClose);
    EXPECT_TRUE(x.children(idOf(host)).empty());
    EXPECT_FALSE(x.exists(editor));
}

// The drag law of the common suite, through the pointer: up 0.1 per ten
// pixels, a tenth with Shift, right at a quarter of the rate; a move off
// the screen still reaches the pot that the press grabbed.
TEST_F(X11EditorTest, PotDragsThroughTheServerFollowTheDragLaw) {
    openEditor();
    struct Move {
        int dx, dy;
        bool shift;
        double value;
    };
    const struct {
        float start;
        std::vector<Move> moves;
    } cases[] = {
        {0.5f, {{0, -10, false, 0.6}}},
        {0.6f, {{0, -150, false, 1.0}, {0, 10, false, 0.9}}},
        {0.5f, {{0, -100, true, 0.6}}},
        {0.5f, {{40, 0, false, 0.6}, {-400, 0, false, 0.0}}},
    };
    for (const auto& c : cases) {
        plugin.set(kSize, c.start);
        Place p = kSizePot;
        mouse(MouseAction::LeftDown, p.x, p.y);
        for (const Move& m : c.moves) {
            p.x += m.dx;
            p.y += m.dy;
            mouse(MouseAction::Move, p.x, p.y, m.shift);
            EXPECT_NEAR(stored(kSize), m.value, 1e-6) << "from " << c.start;
        }
        mouse(MouseAction::LeftUp, p.x, p.y);
    }
    // One edit per press, every step reported; Ctrl-click resets; a right
    // click does nothing.
    plugin.set(kSize, 0.5f);
    RecordingHost::clear();
    mouse(MouseAction::LeftDown, kSizePot.x, kSizePot.y);
    mouse(MouseAction::Move, kSizePot.x, kSizePot.y - 10);
    mouse(MouseAction::Move, kSizePot.x, kSizePot.y - 20);
    mouse(MouseAction::LeftUp, kSizePot.x, kSizePot.y - 20);
    EXPECT_EQ(RecordingHost::log(),
              (Log{"begin 1", "automate 1 0.5000", "automate 1 0.6000", "automate 1 0.7000", "end 1"}));
    plugin.set(kSize, 0.8f);
    RecordingHost::clear();
    click(kSizePot.x, kSizePot.y, true);
    EXPECT_EQ(RecordingHost::log(), (Log{"begin 1", "automate 1 0.8000", "automate 1 0.5000", "end 1"}));
    RecordingHost::clear();
    mouse(MouseAction::RightDown, kSizePot.x, kSizePot.y);
    mouse(MouseAction::RightUp, kSizePot.x, kSizePot.y);
    EXPECT_TRUE(RecordingHost::log().empty());
    EXPECT_NEAR(stored(kSize), 0.5, 1e-9);
}

TEST_F(X11EditorTest, SwitchClicksThroughTheServerAlternate) {
    openEditor();
    for (float value : {1.0f, 0.0f}) {
        RecordingHost::clear();
        click(kHiQualSwitch.x, kHiQualSwitch.y);
        EXPECT_EQ(plugin.get(kHiQual), value);
        EXPECT_EQ(RecordingHost::log().size(), 4u);
    }
}

// The read-out's box with keys from the keyboard: caret moves, Backspace
// and Delete; Enter, a click elsewhere, the keyboard going to another
// window and closing the editor commit; Escape does not.
TEST_F(X11EditorTest, TheTextBoxEditsWithRealKeys) {
    openEditor();
    xcb_window_t elsewhere = 0;
    XView x;
    ASSERT_TRUE(x.ok());
    elsewhere = x.makeWindow(50, 50);
    enum class End { Enter, Escape, ClickAway, FocusAway, Close };
    const struct {
        const char* name;
        std::vector<unsigned> keys;  // after typing `first`; 0 types `then`
        const char* first;
        const char* then;
        End end;
        double value;
    } cases[] = {
        // "5", Left, "2" -> "25"; Right, "0" -> "250"; Home, Delete -> "50";
        // End, Backspace -> "5"; Home, "2" -> "25".
        {"editing", {vk::kLeft, '2', vk::kRight, '0', vk::kHome, vk::kDelete, vk::kEnd, vk::kBack, vk::kHome, '2'},
         "5", "", End::Enter, 0.3},
        {"escape", {}, "12", "", End::Escape, 0.3},
        {"click away", {}, "20", "", End::ClickAway, 0.2},
        {"focus away", {}, "45", "", End::FocusAway, 0.7},
        {"close", {}, "15", "", End::Close, 0.1},
    };
    for (const auto& c : cases) {
        click(kSizeValue.x, kSizeValue.y);
        ASSERT_TRUE(boxOpen()) << c.name;
        std::vector<std::uint32_t> shown;
        int width = 0, height = 0;
        ASSERT_TRUE(platform::hostSnapshot(host, &shown, &width, &height));
        EXPECT_EQ(shown[143 * 332 + 13], 0xFFFFFFu) << c.name;  // the box is up, white
        type(c.first);
        for (unsigned k : c.keys) {
            if ((k >= '0' && k <= '9')) {
                const char text[2] = {static_cast<char>(k), '\0'};
                type(text);
            } else {
                key(k);
            }
        }
        switch (c.end) {
            case End::Enter: key(vk::kReturn); break;
            case End::Escape: key(vk::kEscape); break;
            case End::ClickAway: click(kBackground.x, kBackground.y); break;
            case End::FocusAway:
                x.focus(elsewhere);
                settle();
                break;
            case End::Close:
                plugin.dispatch(vst::effEditClose);
                openEditor();
                break;
        }
        EXPECT_FALSE(boxOpen()) << c.name;
        EXPECT_NEAR(stored(kSize), c.value, 1e-9) << c.name;
        x.focus(idOf(host));
    }
}

// effEditKeyDown and effEditKeyUp: taken while the box is open, left to
// the host otherwise.
TEST_F(X11EditorTest, KeysFromTheHostGoToTheOpenBoxOnly) {
    openEditor();
    EXPECT_EQ(plugin.dispatch(vst::effEditKeyDown, 'q', 0), 0);
    EXPECT_EQ(plugin.dispatch(vst::effEditKeyDown, 0, vst::VKEY_RETURN), 0);
    click(kSizeValue.x, kSizeValue.y);
    ASSERT_TRUE(boxOpen());
    const struct {
        int character;
        int key;
    } keys[] = {{'5', 0}, {0, vst::VKEY_LEFT}, {'2', 0}, {0, vst::VKEY_END}, {'9', 0}, {0, vst::VKEY_BACK}};
    for (const auto& k : keys) {
        EXPECT_EQ(plugin.dispatch(vst::effEditKeyDown, k.character, k.key), 1) << k.character << " " << k.key;
        EXPECT_EQ(plugin.dispatch(vst::effEditKeyUp, k.character, k.key), 1);
    }
    EXPECT_EQ(plugin.dispatch(vst::effEditKeyDown, 0, vst::VKEY_ENTER), 1);
    settle();
    EXPECT_FALSE(boxOpen());
    EXPECT_NEAR(stored(kSize), 0.3, 1e-9);  // "25"
    EXPECT_EQ(plugin.dispatch(vst::effEditKeyDown, 0, vst::VKEY_ESCAPE), 0);
}

TEST_F(X11EditorTest, TwoHundredOpenAndCloseCyclesLeaveNoWindowAndNoConnection) {
    XView x;
    ASSERT_TRUE(x.ok());
    const xcb_window_t parent = x.makeWindow(400, 300);
    std::vector<xcb_window_t> made;
    int files = -1;
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(plugin.dispatch(vst::effEditOpen, 0, 0, reinterpret_cast<void*>(std::uintptr_t{parent})), 1);
        plugin.dispatch(vst::effEditIdle);
        const std::vector<xcb_window_t> children = x.children(parent);
        ASSERT_EQ(children.size(), 1u) << i;
        made.push_back(children[0]);
        plugin.dispatch(vst::effEditClose);
        if (i == 0) files = openFileCount();
    }
    EXPECT_TRUE(x.children(parent).empty());
    EXPECT_EQ(openFileCount(), files);
    int left = 0;
    for (xcb_window_t w : made) left += x.exists(w);
    EXPECT_EQ(left, 0);
    x.destroy(parent);
}

TEST_F(X11EditorTest, AParentThatTheHostDestroyedFirstIsHarmless) {
    XView x;
    ASSERT_TRUE(x.ok());
    const xcb_window_t parent = x.makeWindow(400, 300);
    plugin.dispatch(vst::effEditIdle);  // before any open
    ASSERT_EQ(plugin.dispatch(vst::effEditOpen, 0, 0, reinterpret_cast<void*>(std::uintptr_t{parent})), 1);
    plugin.dispatch(vst::effEditIdle);
    x.destroy(parent);
    plugin.dispatch(vst::effEditIdle);
    plugin.dispatch(vst::effEditClose);
    plugin.dispatch(vst::effEditClose);
    // A window that is no window (any more) opens nothing.
    EXPECT_EQ(plugin.dispatch(vst::effEditOpen, 0, 0, reinterpret_cast<void*>(std::uintptr_t{parent})), 0);
    openEditor();
    EXPECT_EQ(XView().children(idOf(host)).size(), 1u);
}

TEST(X11EditorWithoutServer, WithoutADisplayTheEditorIsAnnouncedButDoesNotOpen) {
    DisplayScope none(nullptr);
    Plugin plugin;
    ASSERT_NE(plugin.effect(), nullptr);
    EXPECT_NE(plugin.effect()->flags & vst::effFlagsHasEditor, 0);
    vst::ERect* rect = nullptr;
    ASSERT_EQ(plugin.dispatch(vst::effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right, 332);
    EXPECT_EQ(rect->bottom, 202);
    plugin.dispatch(vst::effEditIdle);
    EXPECT_EQ(plugin.dispatch(vst::effEditOpen, 0, 0, reinterpret_cast<void*>(std::uintptr_t{0x400001})), 0);
    plugin.dispatch(vst::effEditIdle);
    plugin.dispatch(vst::effEditClose);
    EXPECT_EQ(plugin.dispatch(vst::effEditKeyDown, 'a', 0), 0);
    plugin.dispatch(vst::effMainsChanged, 0, 1);
    EXPECT_TRUE(processesAudio(plugin));
}

TEST(X11EditorWithoutServer, AServerThatDiesLeavesTheAudioRunningAndTheNextOpenAnswersZero) {
    PrivateServer server;
    if (!server.running()) GTEST_SKIP() << "no Xvfb to start";
    DisplayScope scope(server.display().c_str());
    XView x;
    ASSERT_TRUE(x.ok());
    const xcb_window_t parent = x.makeWindow(400, 300);
    Plugin plugin;
    Plugin second;  // closed at once, with nothing read from the dead server
    ASSERT_NE(plugin.effect(), nullptr);
    ASSERT_NE(second.effect(), nullptr);
    plugin.dispatch(vst::effMainsChanged, 0, 1);
    void* parentId = reinterpret_cast<void*>(std::uintptr_t{parent});
    ASSERT_EQ(plugin.dispatch(vst::effEditOpen, 0, 0, parentId), 1);
    ASSERT_EQ(second.dispatch(vst::effEditOpen, 0, 0, parentId), 1);
    plugin.dispatch(vst::effEditIdle);
    second.dispatch(vst::effEditIdle);
    server.kill();
    second.set(kSize, 0.2f);
    second.dispatch(vst::effEditClose);
    EXPECT_TRUE(processesAudio(plugin));
    plugin.set(kSize, 0.9f);  // a repaint asked of a window on no server
    for (int i = 0; i < 3; ++i) plugin.dispatch(vst::effEditIdle);
    plugin.dispatch(vst::effEditClose);
    EXPECT_EQ(plugin.dispatch(vst::effEditOpen, 0, 0, reinterpret_cast<void*>(std::uintptr_t{parent})), 0);
    plugin.dispatch(vst::effEditIdle);
    plugin.dispatch(vst::effEditClose);
    EXPECT_TRUE(processesAudio(plugin));
}

}  // namespace
}  // namespace sprinz::x11_test
