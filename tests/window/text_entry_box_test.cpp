// The text-entry box on the platform's edit control: opening, Enter,
// Escape, focus loss, the length limit, and the keyboard hook's life.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/drawing.h"
#include "test_windows.h"
#include "ui/window/keyboard_hook.h"

namespace sprinz::test {
namespace {

namespace wm = platform::wm;
namespace vk = platform::vk;

constexpr int kSize = 2;  // the parameter the box is for

class TextEntryBoxTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        host = std::make_unique<RecordingWindow>(&log, "host", kTopLevelStyle, 400, 300);
        ASSERT_NE(host->create(nullptr), nullptr);
        editor = std::make_unique<FakeEditor>(&log);
        ASSERT_NE(editor->create(host->handle()), nullptr);
        effect.texts[kSize] = "50";
        platform::LogicalFont logical;
        logical.height = 14;
        logical.weight = platform::kFontWeightNormal;
        font = platform::createFont(logical);
        box = std::make_unique<LoggingBox>(&log, &effect, editor.get());
        box->setParameterIndex(kSize);
        box->setFont(font);
        log.clear();
    }
    void TearDown() override {
        box.reset();
        editor.reset();
        host.reset();
        platform::deleteFont(font);
        EXPECT_FALSE(keyboardHookInstalled());
    }

    void open() { box->show(10, 20, 70, 34); }
    void type(const std::string& text) {
        for (char c : text) platform::sendMessage(box->handle(), wm::kChar, static_cast<unsigned char>(c), 1);
    }
    void press(unsigned key) { platform::sendMessage(box->handle(), wm::kKeyDown, key, 1); }
    std::string boxText() {
        char text[300];
        platform::windowText(box->handle(), text, sizeof text);
        return text;
    }
    // What the plug-in was asked and when the editor's repaints stopped and
    // resumed, in order.
    Log effectAndRepaints() const {
        Log out;
        for (const std::string& e : log) {
            if (e.rfind("effect:", 0) == 0 || e == "editor:suspend" || e == "editor:resume") out.push_back(e);
        }
        return out;
    }

    Log log;
    FakeEffect effect{&log};
    std::unique_ptr<RecordingWindow> host;
    std::unique_ptr<FakeEditor> editor;
    std::unique_ptr<LoggingBox> box;
    platform::FontHandle font = nullptr;
};

TEST_F(TextEntryBoxTest, ShowOpensTheValueWhollySelectedWithTheFocus) {
    EXPECT_FALSE(keyboardHookInstalled());
    open();
    ASSERT_TRUE(box->exists());
    EXPECT_EQ(platform::parentWindow(box->handle()), editor->handle());
    EXPECT_EQ(boxText(), "50");
    std::uint32_t start = 99, end = 99;
    platform::sendMessage(box->handle(), platform::em::kGetSel, reinterpret_cast<platform::WParam>(&start),
                          reinterpret_cast<platform::LParam>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 2u);
    EXPECT_EQ(platform::focusWindow(), box->handle());
    EXPECT_EQ(platform::sendMessage(box->handle(), wm::kGetFont, 0, 0), reinterpret_cast<platform::LParam>(font));
    EXPECT_TRUE(editor->suspended);
    EXPECT_TRUE(keyboardHookInstalled());
    EXPECT_FALSE(box->cancelled());
}

TEST_F(TextEntryBoxTest, EnterCommitsTheTypedTextOnceAndCloses) {
    open();
    type("75");  // replaces the selected value
    press(vk::kReturn);
    EXPECT_EQ(effectAndRepaints(), (Log{"editor:suspend", "effect:report 2", "effect:write 2 75", "effect:report 2",
                                        "editor:resume"}));
    EXPECT_STREQ(box->text(), "75");
    EXPECT_FALSE(box->exists());
    EXPECT_EQ(box->handle(), nullptr);
    EXPECT_FALSE(keyboardHookInstalled());
    EXPECT_FALSE(editor->suspended);
}

TEST_F(TextEntryBoxTest, EscapeClosesWithoutCommittingAndTheNextOpeningCommitsAgain) {
    open();
    type("99");
    press(vk::kEscape);
    EXPECT_EQ(effectAndRepaints(), (Log{"editor:suspend", "editor:resume"}));
    EXPECT_TRUE(box->cancelled());
    EXPECT_FALSE(box->exists());
    EXPECT_FALSE(keyboardHookInstalled());

    log.clear();
    open();
    EXPECT_FALSE(box->cancelled());
    EXPECT_EQ(boxText(), "50");
    press(vk::kReturn);
    EXPECT_EQ(effect.written, std::vector<std::string>{"50"});
}

TEST_F(TextEntryBoxTest, AClickOnTheEditorCommitsBeforeTheClickIsHandled) {
    open();
    type("33");
    platform::sendMessage(editor->handle(), wm::kLButtonDown, 0, 0x00050004);
    Log order;
    for (const std::string& e : log) {
        if (e.rfind("effect:write", 0) == 0 || e.rfind("editor:click", 0) == 0 || e == "editor:SETFOCUS") {
            order.push_back(e);
        }
    }
    EXPECT_EQ(order, (Log{"effect:write 2 33", "editor:SETFOCUS", "editor:click 4,5"}));
    EXPECT_FALSE(box->exists());
    EXPECT_FALSE(keyboardHookInstalled());
}

TEST_F(TextEntryBoxTest, OnlyTheFirst255CharactersAreCommitted) {
    open();
    platform::setWindowText(box->handle(), std::string(300, '7').c_str());
    press(vk::kReturn);
    ASSERT_EQ(effect.written.size(), 1u);
    EXPECT_EQ(effect.written[0], std::string(255, '7'));
}

TEST_F(TextEntryBoxTest, TypingStopsAtTheEdgeOfTheBox) {
    // The box does not scroll, so it takes only the characters that fit.
    open();
    type(std::string(300, '7'));
    const std::string shown = boxText();
    EXPECT_GE(shown.size(), 2u);
    EXPECT_LT(shown.size(), 60u);
    press(vk::kReturn);
    EXPECT_EQ(effect.written, std::vector<std::string>{shown});
}

TEST_F(TextEntryBoxTest, WithoutAParameterTheTextIsReadButNothingIsWritten) {
    box->setParameterIndex(-1);
    open();
    EXPECT_EQ(boxText(), "");
    type("5");
    press(vk::kReturn);
    EXPECT_STREQ(box->text(), "5");
    EXPECT_TRUE(only(log, "effect:").empty());
    EXPECT_FALSE(box->exists());
}

TEST_F(TextEntryBoxTest, ClosingTheEditorWithTheBoxOpenClosesItAndResumes) {
    open();
    type("12");
    editor->destroy();
    EXPECT_FALSE(box->exists());
    EXPECT_FALSE(keyboardHookInstalled());
    EXPECT_FALSE(editor->suspended);
}

TEST_F(TextEntryBoxTest, ABoxThatCannotBeMadeChangesNothing) {
    FakeEditor closed(&log);  // its window was never made
    LoggingBox orphan(&log, &effect, &closed);
    orphan.setParameterIndex(kSize);
    orphan.show(0, 0, 10, 10);
    EXPECT_FALSE(orphan.exists());
    EXPECT_FALSE(keyboardHookInstalled());
    EXPECT_FALSE(closed.suspended);
    EXPECT_TRUE(log.empty());
}

TEST_F(TextEntryBoxTest, OneHookAtATimeAcrossTwoBoxes) {
    LoggingBox other(&log, &effect, editor.get());
    other.setParameterIndex(kSize);
    open();
    // Opening the second box takes the focus from the first, which commits
    // and closes (removing the hook); the second installs its own.
    other.show(100, 20, 160, 34);
    EXPECT_FALSE(box->exists());
    EXPECT_TRUE(other.exists());
    EXPECT_TRUE(keyboardHookInstalled());
    EXPECT_EQ(effect.written, std::vector<std::string>{"50"});
    platform::sendMessage(other.handle(), wm::kKeyDown, vk::kEscape, 1);
    EXPECT_FALSE(keyboardHookInstalled());
}

TEST_F(TextEntryBoxTest, TheHookSendsKeyEventsToTheFocusedBoxAndDropsThem) {
    open();
    log.clear();
    const platform::LParam down = 0x001E0001;
    EXPECT_EQ(keyboardHook(platform::kHookAction, 'A', down), 1);
    const platform::LParam up = static_cast<platform::LParam>(0xC01E0001u);
    EXPECT_EQ(keyboardHook(platform::kHookAction, 'A', up), 1);
    EXPECT_EQ(only(log, "box:KEY"), (Log{"box:KEYDOWN 65", "box:KEYUP 65"}));

    // Menu keys and events that are only looked at pass on untouched.
    log.clear();
    keyboardHook(platform::kHookAction, 'F', static_cast<platform::LParam>(platform::kKeyMenuMode | 1));
    keyboardHook(3, 'F', down);
    EXPECT_TRUE(only(log, "box:").empty());

    // Enter through the hook closes and commits.
    keyboardHook(platform::kHookAction, vk::kReturn, 0x001C0001);
    EXPECT_FALSE(box->exists());
    EXPECT_EQ(effect.written.size(), 1u);
}

TEST_F(TextEntryBoxTest, DestroyingAnOpenBoxObjectRemovesTheHook) {
    open();
    const platform::WindowHandle handle = box->handle();
    box.reset();
    EXPECT_FALSE(keyboardHookInstalled());
    EXPECT_FALSE(platform::isWindow(handle));
}

}  // namespace
}  // namespace sprinz::test
