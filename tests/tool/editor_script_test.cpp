// The gesture scripts of sprinz editor: what each line reads as, and the
// error for each mistake, with its line number.
#include <gtest/gtest.h>

#include "editor_script.h"
#include "platform/window_messages.h"

using namespace sprinz::tool;

namespace {

TEST(EditorScriptTest, EveryAction) {
    std::vector<Action> a;
    ASSERT_EQ(parseEditorScript("# a comment\r\n"
                                "down 15 -98 ctrl shift\r\n"
                                "\r\n"
                                "  MOVE\t400 7 shift\n"
                                "up 1 2\nrdown 3 4\nrup 5 6\n"
                                "key enter\nkey Q\nkey .\n"
                                "type  4.5 ms \n"
                                "set Hi   Qual 1\nset Size 0.25\n"
                                "program Helium\nwait 40\nclose\nopen\nshot out put.png\npixel 0 201\nprint",
                                a),
              "");
    ASSERT_EQ(a.size(), 18u);
    EXPECT_EQ(a[0].kind, ActionKind::Down);
    EXPECT_EQ(a[0].line, 2);
    EXPECT_EQ(a[0].x, 15);
    EXPECT_EQ(a[0].y, -98);
    EXPECT_TRUE(a[0].shift && a[0].control);
    EXPECT_EQ(a[1].kind, ActionKind::Move);
    EXPECT_EQ(a[1].line, 4);
    EXPECT_TRUE(a[1].shift);
    EXPECT_FALSE(a[1].control);
    EXPECT_EQ(a[2].kind, ActionKind::Up);
    EXPECT_EQ(a[3].kind, ActionKind::RightDown);
    EXPECT_EQ(a[4].kind, ActionKind::RightUp);
    EXPECT_EQ(a[5].kind, ActionKind::Key);
    EXPECT_EQ(a[5].key, platform::vk::kReturn);
    // A single character is typed with the keys that give it.
    EXPECT_EQ(a[6].kind, ActionKind::Type);
    EXPECT_EQ(a[6].text, "Q");
    EXPECT_EQ(a[7].text, ".");
    EXPECT_EQ(a[8].kind, ActionKind::Type);
    EXPECT_EQ(a[8].text, "4.5 ms ");  // after one gap, as written
    EXPECT_EQ(a[9].kind, ActionKind::Set);
    EXPECT_EQ(a[9].text, "Hi Qual");  // the last word is the value
    EXPECT_EQ(a[9].value, 1.0);
    EXPECT_EQ(a[10].value, 0.25);
    EXPECT_EQ(a[11].kind, ActionKind::Program);
    EXPECT_EQ(a[11].text, "Helium");
    EXPECT_EQ(a[12].kind, ActionKind::Wait);
    EXPECT_EQ(a[12].milliseconds, 40);
    EXPECT_EQ(a[13].kind, ActionKind::Close);
    EXPECT_EQ(a[14].kind, ActionKind::Open);
    EXPECT_EQ(a[15].kind, ActionKind::Shot);
    EXPECT_EQ(a[15].text, "out put.png");
    EXPECT_EQ(a[16].kind, ActionKind::Pixel);
    EXPECT_EQ(a[16].y, 201);
    EXPECT_EQ(a[17].kind, ActionKind::Print);
    EXPECT_EQ(a[17].line, 20);
}

TEST(EditorScriptTest, Errors) {
    const struct {
        const char* line;
        const char* error;
    } table[] = {
        {"jump 1 2", "unknown action 'jump'"},
        {"down 10", "down needs X and Y, whole numbers from -32767 to 32767"},
        {"up 1 2.5", "up needs X and Y"},
        {"move 1 32768", "move needs X and Y"},
        {"move 1 2 alt", "move takes only 'shift' and 'ctrl' after X and Y, not 'alt'"},
        {"down 1 2 shift shift", "'shift' given twice"},
        {"pixel 1 2 shift", "pixel takes only"},
        {"key", "key needs one key name"},
        {"key Hyper", "unknown key 'Hyper'"},
        {"type", "type needs a text"},
        {"program", "program needs a program number or name"},
        {"shot", "shot needs a file name"},
        {"set Size", "set needs a parameter name and a value"},
        {"set Size 1.5", "set needs a normalised value from 0 to 1, not '1.5'"},
        {"set Size -0.1", "not '-0.1'"},
        {"set Size nan", "not 'nan'"},
        {"set Size 0.5x", "not '0.5x'"},
        {"wait -1", "wait needs milliseconds, a whole number from 0 to 600000"},
        {"wait 600001", "wait needs milliseconds"},
        {"print now", "print takes nothing after it"},
        {"close 1", "close takes nothing after it"},
    };
    for (const auto& row : table) {
        std::vector<Action> actions;
        const std::string error = parseEditorScript(std::string("print\n\n") + row.line + "\nprint\n", actions);
        EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << row.line << ": " << error;
        EXPECT_NE(error.find(row.error), std::string::npos) << row.line << ": " << error;
    }
}

}  // namespace
