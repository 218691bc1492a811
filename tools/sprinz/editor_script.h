// The gesture scripts of `sprinz editor`: one action per line.
#pragma once

#include <string>
#include <vector>

namespace sprinz::tool {

enum class ActionKind { Down, Up, Move, RightDown, RightUp, Key, Type, Set, Program, Wait, Close, Open, Shot, Pixel, Print };

struct Action {
    ActionKind kind = ActionKind::Print;
    int line = 0;  // in the script, from 1
    int x = 0, y = 0;
    bool shift = false;
    bool control = false;
    unsigned key = 0;  // a virtual-key code
    int milliseconds = 0;
    double value = 0.0;
    std::string text;  // typed text, a parameter name, a program or a file
    int index = -1;    // the parameter or program `text` names, once resolved
};

constexpr int kMostWait = 600000;

// Reads the lines of a script; blank lines and lines starting with '#'
// are skipped. Answers "" or "line N: what is wrong".
std::string parseEditorScript(const std::string& script, std::vector<Action>& actions);

// A key's name as the script writes it: "Enter", "Q", "7", else the
// virtual-key code in decimal.
std::string keyName(unsigned key);

// The help text's list of actions.
extern const char kEditorScriptHelp[];

}  // namespace sprinz::tool
