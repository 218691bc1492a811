// The command line: commands, options and their checks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio_file.h"
#include "editor_command.h"
#include "png_command.h"
#include "skin_command.h"

namespace sprinz::tool {

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // the render broke off (a read or write failed)
constexpr int kExitBadInput = 2;  // options, input files, names or the plug-in

constexpr int kDefaultBlock = 512;
constexpr int kMaxBlock = 65536;

enum class Command { None, Info, Render, Png, Skin, Editor, Preset };

struct ParameterText {
    std::string name;
    std::string text;
};

struct InfoOptions {
    std::optional<std::string> plugin;
};

struct RenderOptions {
    std::string input;
    std::string output;
    std::optional<std::string> program;  // an index or a name, resolved against the effect
    std::vector<ParameterText> sets;     // in the order given
    std::optional<std::uint64_t> seed;
    int block = kDefaultBlock;
    std::optional<SampleFormat> format;
    bool bypass = false;
    std::optional<std::string> plugin;
    std::optional<std::string> preset;  // a program or bank file loaded before the render
    bool force = false;                 // load a preset file for another effect
};

// `sprinz preset save FILE` and `sprinz preset show FILE`.
struct PresetOptions {
    enum class Action { Save, Show };
    Action action = Action::Show;
    std::string file;
    std::optional<std::string> program;  // save: an index or a name
    std::vector<ParameterText> sets;     // save: in the order given
    bool force = false;                  // show: a file for another effect
    std::optional<std::string> plugin;
};

struct CommandLine {
    Command command = Command::None;
    bool help = false;     // help for `command`, or the general help when None
    bool version = false;
    InfoOptions info;
    RenderOptions render;
    PngOptions png;
    SkinOptions skin;
    EditorOptions editor;
    PresetOptions preset;
};

// Fills `line` from the arguments after the program name; answers "" or a
// one-line error.
std::string parseCommandLine(const std::vector<std::string>& args, CommandLine& line);

// A whole number of at most `max`, digits only.
bool parseUnsigned(const std::string& text, std::uint64_t max, std::uint64_t& value);

}  // namespace sprinz::tool
