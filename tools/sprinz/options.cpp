#include "options.h"

#include <cstring>

namespace sprinz::tool {

namespace {

// Which commands take an option.
enum : unsigned { kInfo = 1, kRender = 2, kPng = 4, kSkin = 8, kEditor = 16, kPreset = 32 };

struct Option {
    const char* name;
    bool takesValue;
    unsigned commands;
};

const Option kOptions[] = {
    {"--program", true, kRender | kPreset}, {"--set", true, kRender | kPreset},
    {"--preset", true, kRender}, {"--force", false, kRender | kPreset},
    {"--seed", true, kRender},
    {"--block", true, kRender},   {"--format", true, kRender}, {"--bypass", false, kRender},
    {"--plugin", true, kInfo | kRender | kPng | kEditor | kPreset},
    {"--out", true, kPng},        {"--resource", true, kPng},
    {"--script", true, kSkin | kEditor}, {"--draw", true, kSkin},
    {"--shot", true, kEditor},    {"--log", false, kEditor},
    {"--demo", false, kEditor},
};

unsigned commandBit(Command c) {
    switch (c) {
    case Command::Info: return kInfo;
    case Command::Render: return kRender;
    case Command::Png: return kPng;
    case Command::Skin: return kSkin;
    case Command::Editor: return kEditor;
    case Command::Preset: return kPreset;
    default: return 0;
    }
}

const Option* findOption(const std::string& name) {
    for (const Option& o : kOptions)
        if (name == o.name) return &o;
    return nullptr;
}

std::optional<SampleFormat> formatNamed(const std::string& name) {
    for (SampleFormat f :
         {SampleFormat::Pcm16, SampleFormat::Pcm24, SampleFormat::Float, SampleFormat::Double})
        if (name == sampleFormatName(f)) return f;
    return std::nullopt;
}

const char* commandName(Command c) {
    switch (c) {
    case Command::Info: return "info";
    case Command::Png: return "png";
    case Command::Skin: return "skin";
    case Command::Editor: return "editor";
    case Command::Preset: return "preset";
    default: return "render";
    }
}

struct CommandWord {
    const char* word;
    Command command;
};
const CommandWord kCommands[] = {
    {"info", Command::Info}, {"render", Command::Render}, {"png", Command::Png}, {"skin", Command::Skin},
    {"editor", Command::Editor}, {"preset", Command::Preset}};

Command commandNamed(const std::string& word) {
    for (const CommandWord& c : kCommands)
        if (word == c.word) return c.command;
    return Command::None;
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// Stores one option's value; answers "" or the error.
std::string applyOption(const std::string& name, const std::string& value, std::vector<std::string>& seen,
                        CommandLine& line) {
    RenderOptions& r = line.render;
    if (name != "--set") {
        for (const std::string& s : seen)
            if (s == name) return name + " given twice";
        seen.push_back(name);
    }
    if (name == "--plugin") {
        if (value.empty()) return "--plugin needs the path of a plug-in";
        if (line.command == Command::Info) line.info.plugin = value;
        else if (line.command == Command::Png) line.png.plugin = value;
        else if (line.command == Command::Editor) line.editor.plugin = value;
        else if (line.command == Command::Preset) line.preset.plugin = value;
        else r.plugin = value;
    } else if (name == "--out" || name == "--resource" || name == "--script" || name == "--draw" ||
               name == "--shot") {
        if (value.empty()) return name + " needs a value";
        if (name == "--out") line.png.out = value;
        else if (name == "--resource") line.png.resource = value;
        else if (name == "--script" && line.command == Command::Editor) line.editor.script = value;
        else if (name == "--script") line.skin.script = value;
        else if (name == "--shot") line.editor.shot = value;
        else line.skin.draw = value;
    } else if (name == "--log") {
        line.editor.log = true;
    } else if (name == "--demo") {
        line.editor.demo = true;
    } else if (name == "--program") {
        if (value.empty()) return "--program needs a program number or name";
        (line.command == Command::Preset ? line.preset.program : r.program) = value;
    } else if (name == "--set") {
        const std::size_t eq = value.find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == value.size())
            return "--set needs NAME=TEXT, not " + quoted(value);
        (line.command == Command::Preset ? line.preset.sets : r.sets)
            .push_back({value.substr(0, eq), value.substr(eq + 1)});
    } else if (name == "--preset") {
        if (value.empty()) return "--preset needs the path of an .fxp or .fxb file";
        r.preset = value;
    } else if (name == "--force") {
        (line.command == Command::Preset ? line.preset.force : r.force) = true;
    } else if (name == "--seed") {
        std::uint64_t seed = 0;
        if (!parseUnsigned(value, UINT64_MAX, seed))
            return "--seed must be a whole number from 0 to 18446744073709551615, not " + quoted(value);
        r.seed = seed;
    } else if (name == "--block") {
        std::uint64_t block = 0;
        if (!parseUnsigned(value, kMaxBlock, block) || block == 0)
            return "--block must be a whole number from 1 to " + std::to_string(kMaxBlock) + ", not " +
                   quoted(value);
        r.block = static_cast<int>(block);
    } else if (name == "--format") {
        r.format = formatNamed(value);
        if (!r.format) return "--format must be pcm16, pcm24, float or double, not " + quoted(value);
    } else if (name == "--bypass") {
        r.bypass = true;
    }
    return "";
}

// `preset save FILE` or `preset show FILE`, and the options each takes.
std::string checkPresetLine(const std::vector<std::string>& positional, PresetOptions& preset) {
    if (positional.empty() || (positional[0] != "save" && positional[0] != "show"))
        return "preset needs save or show" + (positional.empty() ? std::string() : ", not " + quoted(positional[0]));
    const bool save = positional[0] == "save";
    if (positional.size() != 2)
        return std::string("preset ") + positional[0] + " needs one file name, got " +
               std::to_string(positional.size() - 1);
    preset.action = save ? PresetOptions::Action::Save : PresetOptions::Action::Show;
    preset.file = positional[1];
    if (save && preset.force) return "--force is for preset show and render --preset";
    if (!save && (preset.program || !preset.sets.empty()))
        return "preset show takes no --program or --set; it shows the file as it loads";
    return "";
}

std::string parseCommandOptions(const std::vector<std::string>& args, CommandLine& line) {
    // Help wins over every other mistake on the line.
    for (std::size_t i = 1; i < args.size() && args[i] != "--"; ++i)
        if (args[i] == "--help" || args[i] == "-h") {
            line.help = true;
            return "";
        }
    std::vector<std::string> positional;
    std::vector<std::string> seen;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const Option* option = findOption(name);
        if (option == nullptr || (option->commands & commandBit(line.command)) == 0)
            return "unknown option " + quoted(name) + " for " + commandName(line.command) +
                   "; see 'sprinz " + commandName(line.command) + " --help'";
        std::string value;
        if (!option->takesValue) {
            if (eq != std::string::npos) return name + " takes no value";
        } else if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return name + " needs a value";
        }
        const std::string error = applyOption(name, value, seen, line);
        if (!error.empty()) return error;
    }
    if (line.editor.demo && line.editor.plugin) return "--demo and --plugin name two effects; give one";
    if (line.command == Command::Info || line.command == Command::Skin || line.command == Command::Editor) {
        if (!positional.empty())
            return std::string(commandName(line.command)) + " takes no file names, got " + quoted(positional[0]);
        return "";
    }
    if (line.command == Command::Png) {
        PngOptions& png = line.png;
        if (png.resource) {
            if (!positional.empty()) return "png takes a file or --resource NAME, not both";
        } else if (positional.size() != 1) {
            return "png needs one PNG file (or --resource NAME)";
        } else {
            png.file = positional[0];
        }
        if (png.plugin && !png.resource) return "--plugin names whose pictures --resource reads";
        return "";
    }
    if (line.command == Command::Preset) return checkPresetLine(positional, line.preset);
    if (positional.size() != 2)
        return "render needs an input and an output file, got " + std::to_string(positional.size()) +
               " file name" + (positional.size() == 1 ? "" : "s");
    line.render.input = positional[0];
    line.render.output = positional[1];
    if (line.render.seed && line.render.plugin)
        return "--seed seeds only the built-in Sprinz; it cannot be used with --plugin";
    if (line.render.force && !line.render.preset) return "--force loads a --preset file for another effect; give --preset";
    return "";
}

}  // namespace

bool parseUnsigned(const std::string& text, std::uint64_t max, std::uint64_t& value) {
    if (text.empty()) return false;
    std::uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (v > (max - digit) / 10) return false;
        v = v * 10 + digit;
    }
    value = v;
    return true;
}

std::string parseCommandLine(const std::vector<std::string>& args, CommandLine& line) {
    line = CommandLine();
    if (args.empty()) return "no command given; see 'sprinz --help'";
    const std::string& first = args[0];
    if (first == "--help" || first == "-h") {
        line.help = true;
        return "";
    }
    if (first == "--version") {
        line.version = true;
        return "";
    }
    if (first == "help") {
        line.help = true;
        if (args.size() > 2) return "help takes at most one command name";
        if (args.size() == 2) {
            line.command = commandNamed(args[1]);
            if (line.command == Command::None)
                return "no help for " + quoted(args[1]) + "; the commands are info, render, png, skin, editor and preset";
        }
        return "";
    }
    line.command = commandNamed(first);
    if (line.command == Command::None) return "unknown command " + quoted(first) + "; see 'sprinz --help'";
    return parseCommandOptions(args, line);
}

}  // namespace sprinz::tool
