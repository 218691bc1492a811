#include "editor_script.h"

#include <cerrno>
#include <cstdlib>

#include "platform/window_messages.h"

namespace sprinz::tool {

const char kEditorScriptHelp[] =
    "Script actions, one per line (X and Y in editor pixels; '#' starts a\n"
    "comment line):\n"
    "  down X Y [shift] [ctrl]  press the left button at X, Y\n"
    "  up X Y                   release it\n"
    "  move X Y [shift]         move the pointer (a drag while a button is held)\n"
    "  rdown X Y, rup X Y       press and release the right button\n"
    "  key NAME                 press and release a key: Enter, Escape, Tab,\n"
    "                           Space, Backspace, Delete, Left, Right, Home, End\n"
    "                           or a single character\n"
    "  type TEXT                type the rest of the line\n"
    "  set NAME VALUE           the host's setParameter with a normalised VALUE\n"
    "                           (0 to 1) for the parameter NAME (case ignored)\n"
    "  program N|NAME           select a program\n"
    "  wait MS                  run the message loop for MS milliseconds\n"
    "  close, open              close the editor, open it again\n"
    "  shot FILE                save what the window shows as a PNG file\n"
    "  pixel X Y                print 'pixel X Y RRGGBB', the colour shown there\n"
    "  print                    print 'INDEX NAME TEXT' for every parameter, the\n"
    "                           text with its unit label, e.g. '1 Size 50 ms'\n"
    "Every action is followed by the message loop until nothing is pending.\n";

namespace {

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The line after its first word and the blanks that follow it.
std::string rest(const std::string& line) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    return line.substr(i);
}

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool parseInt(const std::string& text, long low, long high, int& value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high) return false;
    value = static_cast<int>(v);
    return true;
}

struct KeyName {
    const char* name;
    unsigned key;
};
// The first name of a key is the one reports use.
constexpr KeyName kKeys[] = {
    {"Enter", platform::vk::kReturn}, {"Return", platform::vk::kReturn}, {"Escape", platform::vk::kEscape},
    {"Esc", platform::vk::kEscape},   {"Tab", platform::vk::kTab},       {"Space", platform::vk::kSpace},
    {"Backspace", platform::vk::kBack}, {"Delete", platform::vk::kDelete}, {"Left", platform::vk::kLeft},
    {"Right", platform::vk::kRight},  {"Home", platform::vk::kHome},     {"End", platform::vk::kEnd},
};

struct MouseWord {
    const char* word;
    ActionKind kind;
};
constexpr MouseWord kMouseWords[] = {{"down", ActionKind::Down},       {"up", ActionKind::Up},
                                     {"move", ActionKind::Move},       {"rdown", ActionKind::RightDown},
                                     {"rup", ActionKind::RightUp},     {"pixel", ActionKind::Pixel}};

// Positions are 16-bit in mouse messages.
constexpr long kMostCoordinate = 32767;

// Fills `action` from one line with at least one word; answers "" or why not.
std::string parseLine(const std::string& line, const std::vector<std::string>& w, Action& action) {
    const std::string verb = lower(w[0]);
    for (const MouseWord& m : kMouseWords) {
        if (verb != m.word) continue;
        action.kind = m.kind;
        if (w.size() < 3 || !parseInt(w[1], -kMostCoordinate, kMostCoordinate, action.x) ||
            !parseInt(w[2], -kMostCoordinate, kMostCoordinate, action.y))
            return verb + " needs X and Y, whole numbers from -32767 to 32767";
        for (std::size_t i = 3; i < w.size(); ++i) {
            const std::string modifier = lower(w[i]);
            bool& flag = modifier == "shift" ? action.shift : action.control;
            if ((modifier != "shift" && modifier != "ctrl") || m.kind == ActionKind::Pixel)
                return verb + " takes only 'shift' and 'ctrl' after X and Y, not '" + w[i] + "'";
            if (flag) return "'" + modifier + "' given twice";
            flag = true;
        }
        return "";
    }
    if (verb == "key") {
        if (w.size() != 2) return "key needs one key name";
        if (w[1].size() == 1) {
            action.kind = ActionKind::Type;
            action.text = w[1];
            return "";
        }
        action.kind = ActionKind::Key;
        for (const KeyName& k : kKeys) {
            if (lower(w[1]) == lower(k.name)) {
                action.key = k.key;
                return "";
            }
        }
        return "unknown key '" + w[1] + "'";
    }
    if (verb == "type" || verb == "program" || verb == "shot") {
        action.kind = verb == "type" ? ActionKind::Type : verb == "program" ? ActionKind::Program : ActionKind::Shot;
        action.text = rest(line);
        if (action.text.empty()) return verb + " needs " + (verb == "type" ? "a text" : verb == "program" ? "a program number or name" : "a file name");
        return "";
    }
    if (verb == "set") {
        action.kind = ActionKind::Set;
        if (w.size() < 3) return "set needs a parameter name and a value";
        const std::string& number = w.back();
        errno = 0;
        char* end = nullptr;
        action.value = std::strtod(number.c_str(), &end);
        if (errno != 0 || *end != '\0' || !(action.value >= 0.0 && action.value <= 1.0))
            return "set needs a normalised value from 0 to 1, not '" + number + "'";
        for (std::size_t i = 1; i + 1 < w.size(); ++i) action.text += (i > 1 ? " " : "") + w[i];
        return "";
    }
    if (verb == "wait") {
        action.kind = ActionKind::Wait;
        if (w.size() != 2 || !parseInt(w[1], 0, kMostWait, action.milliseconds))
            return "wait needs milliseconds, a whole number from 0 to " + std::to_string(kMostWait);
        return "";
    }
    const struct {
        const char* word;
        ActionKind kind;
    } plain[] = {{"close", ActionKind::Close}, {"open", ActionKind::Open}, {"print", ActionKind::Print}};
    for (const auto& p : plain) {
        if (verb != p.word) continue;
        action.kind = p.kind;
        if (w.size() != 1) return verb + " takes nothing after it";
        return "";
    }
    return "unknown action '" + w[0] + "'";
}

}  // namespace

std::string keyName(unsigned key) {
    for (const KeyName& k : kKeys)
        if (k.key == key) return k.name;
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, static_cast<char>(key));
    return std::to_string(key);
}

std::string parseEditorScript(const std::string& script, std::vector<Action>& actions) {
    actions.clear();
    std::size_t start = 0;
    int number = 0;
    while (start < script.size()) {
        std::size_t end = script.find('\n', start);
        if (end == std::string::npos) end = script.size();
        std::string line = script.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> w = words(line);
        if (w.empty() || w[0][0] == '#') continue;
        Action action;
        action.line = number;
        const std::string error = parseLine(line, w, action);
        if (!error.empty()) return "line " + std::to_string(number) + ": " + error;
        actions.push_back(action);
    }
    return "";
}

}  // namespace sprinz::tool
