// sprinz: a command-line VST 2.4 host for the Sprinz effect linked into it,
// or for any effect binary given with --plugin.

#include <cstdio>
#include <string>
#include <vector>

#include <sprinz_version.h>

#include "audio_file.h"
#include "editor_command.h"
#include "editor_script.h"
#include "host.h"
#include "hosted_commands.h"
#include "info.h"
#include "options.h"
#include "platform/host_stdio.h"
#include "preset_command.h"
#include "demo/demo_effect.h"
#include "plugin/entry.h"
#include "plugin/granular_effect.h"
#include "render.h"
#include "validate.h"

namespace {

using namespace sprinz::tool;

// The built-in effect for rendering: nothing shows its editor there, so the
// skin and its pictures are not decoded.
vst::AEffect* VST_CALL renderPluginMain(vst::HostCallback host) {
    if (host == nullptr) return nullptr;
    if (host(nullptr, vst::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    sprinz::GranularEffect* effect = sprinz::createEffectInstance(host, false);
    return effect != nullptr ? effect->getAeffect() : nullptr;
}

const char kGeneralHelp[] =
    "usage: sprinz COMMAND [OPTIONS]\n"
    "       sprinz --help | --version\n"
    "\n"
    "sprinz is a command-line VST 2.4 host. It hosts the Sprinz granular effect\n"
    "built into it, or any VST 2.4 effect binary given with --plugin. info,\n"
    "render and validate also take an LV2 plug-in: its bundle folder (*.lv2) or\n"
    "its URI, found on LV2_PATH.\n"
    "\n"
    "Commands:\n"
    "  info     list what the effect announces: its record, names and versions,\n"
    "           parameters, programs and canDo answers\n"
    "  render   process a mono or stereo audio file through the effect\n"
    "  png      decode a PNG file or a built-in picture with the plug-in's decoder\n"
    "  skin     interpret the built-in skin or a skin script and list the result\n"
    "  editor   open the effect's editor in a window, run a gesture script\n"
    "           against it and save a screenshot\n"
    "  preset   save the effect's program or bank as an .fxp or .fxb file, or\n"
    "           show what such a file holds\n"
    "  validate check the effect, or any VST 2.4 effect binary, the way a\n"
    "           demanding host would\n"
    "  help     show this text, or with a command name that command's options\n"
    "\n"
    "Run 'sprinz COMMAND --help' for the options of a command.\n"
    "\n"
    "Exit status: 0 on success; 1 when a render breaks off while reading or\n"
    "writing, or a preset file cannot be written; 2 for bad options, an\n"
    "unreadable or unsupported input, an unknown program or parameter, a bad\n"
    "preset file, or a plug-in that does not load.\n";

const char kInfoHelp[] =
    "usage: sprinz info [--plugin PATH]\n"
    "\n"
    "Starts the effect (VSTPluginMain, effOpen), prints one fact per line and\n"
    "closes it. Each line starts with its key: plugin, magic, uniqueID, version,\n"
    "inputs, outputs, programs, parameters, flags, initialDelay, effectName,\n"
    "vendorString, productString, vendorVersion, category, vstVersion, tailSize,\n"
    "currentProgram; then 'parameter INDEX name TEXT label TEXT display TEXT' for\n"
    "each parameter, 'program INDEX NAME' for each program and 'canDo TEXT ANSWER'\n"
    "for each capability a host asks about. Texts are in double quotes.\n"
    "\n"
    "Options:\n"
    "  --plugin PATH   load the VST 2.4 plug-in binary at PATH instead of the\n"
    "                  built-in Sprinz, or an LV2 plug-in by bundle folder or\n"
    "                  URI\n"
    "  -h, --help      show this text\n"
    "\n"
    "For an LV2 plug-in the lines are plugin, format, identifier, name, vendor,\n"
    "version, inputs, outputs, latency, tail, parameters, programs (its\n"
    "presets), editor (yes where it has an X11 UI); then 'parameter INDEX id\n"
    "SYMBOL name TEXT unit TEXT minimum N maximum N default N steps N [toggle]\n"
    "[notAutomatable] display TEXT' for each control input and 'program INDEX\n"
    "NAME' for each preset.\n";

const char kRenderHelp[] =
    "usage: sprinz render IN OUT [OPTIONS]\n"
    "\n"
    "Processes the mono or stereo file IN through the effect and writes OUT with\n"
    "IN's sample rate and channel count. OUT is written under a temporary name\n"
    "beside it and renamed when complete, so a failed render leaves no partial\n"
    "file. The host sets the sample rate, the block size, the program and the\n"
    "--set values in that order, then the bypass, switches the effect on and\n"
    "processes block by block. A mono file reaches the effect's first input and\n"
    "leaves its first output; the second pins are reported as not connected.\n"
    "With --preset, a bank file loads before --program (which then picks one of\n"
    "its programs; without it the bank's current program plays), a program file\n"
    "loads into the program that --program picks; --set comes last.\n";

const char kRenderOptionsHelp[] =
    "\n"
    "Options:\n"
    "  --program N|NAME  select a program by number (from 0) or by name (case\n"
    "                    ignored); default 0\n"
    "  --set NAME=TEXT   type TEXT into the parameter NAME (case ignored), in the\n"
    "                    parameter's own units, e.g. --set Size=45 or\n"
    "                    --set \"Hi Qual=on\"; repeatable, applied in order\n"
    "  --seed N          start the built-in effect's random generator from N\n"
    "                    (0 to 18446744073709551615) so that a render repeats\n"
    "                    exactly; not with --plugin\n"
    "  --block N         frames per processing call, 1 to 65536; default 512\n"
    "  --format F        OUT's samples: pcm16, pcm24, float or double; default:\n"
    "                    IN's where OUT's type holds them. Double samples are\n"
    "                    processed in double precision, all others in single\n"
    "  --bypass          ask the effect to bypass itself\n"
    "  --preset FILE     load the program (.fxp) or bank (.fxb) file FILE; see\n"
    "                    'sprinz preset --help'\n"
    "  --force           load a --preset file made for another effect\n"
    "  --plugin PATH     host the VST 2.4 plug-in binary at PATH instead of the\n"
    "                    built-in Sprinz, or an LV2 plug-in by bundle folder or\n"
    "                    URI: it starts at IN's rate with --block as its longest\n"
    "                    block, then --program picks one of its presets and --set\n"
    "                    takes a parameter's name or symbol and a number (a unit\n"
    "                    after it allowed) or a scale point's label; processing\n"
    "                    is in single precision, and --preset and --bypass are\n"
    "                    for VST 2.4 plug-ins only\n"
    "  -h, --help        show this text\n";

const char kPresetHelp[] =
    "usage: sprinz preset save OUT.fxp|OUT.fxb [--program N|NAME] [--set NAME=TEXT]...\n"
    "                          [--plugin PATH]\n"
    "       sprinz preset show FILE [--force] [--plugin PATH]\n"
    "\n"
    "save starts the effect, selects the program, types in the --set values and\n"
    "writes OUT: the current program when OUT ends in .fxp, the whole bank when\n"
    "it ends in .fxb. The file holds the effect's chunk (kinds FPCh and FBCh)\n"
    "when the effect announces program chunks or hands one out when asked, as\n"
    "Sprinz does, and its parameter values otherwise (kinds FxCk and FxBk).\n"
    "OUT is written under a temporary name and renamed when complete.\n"
    "\n"
    "show loads FILE into a fresh instance of the effect and prints one fact per\n"
    "line: file, kind, formatVersion, uniqueID, effectVersion, the parameter or\n"
    "program count, currentProgram (version 2 banks), name (program files),\n"
    "chunkSize (chunk kinds); then 'program INDEX NAME' and 'parameter INDEX\n"
    "name TEXT display TEXT label TEXT' for the program loaded, or for every\n"
    "program of a bank, as the effect displays them.\n"
    "\n"
    "A program file loads into the current program; a bank fills its programs\n"
    "and then selects its current program (version 2) or program 0. A file that\n"
    "is damaged, is made for another effect, does not fit the effect's\n"
    "parameters or programs, or holds a chunk the effect refuses is reported in\n"
    "one line with exit status 2, and nothing of it is loaded. A file that\n"
    "cannot be written ends save with exit status 1.\n"
    "\n"
    "Options:\n"
    "  --program N|NAME  save: select a program by number (from 0) or by name\n"
    "                    (case ignored) first; default the effect's current one\n"
    "  --set NAME=TEXT   save: type TEXT into the parameter NAME (case ignored)\n"
    "                    of that program; repeatable, applied in order\n"
    "  --force           show: load a file made for another effect all the same\n"
    "  --plugin PATH     host the VST 2.4 plug-in binary at PATH instead of the\n"
    "                    built-in Sprinz, or an LV2 plug-in by bundle folder or\n"
    "                    URI: it starts at IN's rate with --block as its longest\n"
    "                    block, then --program picks one of its presets and --set\n"
    "                    takes a parameter's name or symbol and a number (a unit\n"
    "                    after it allowed) or a scale point's label; processing\n"
    "                    is in single precision, and --preset and --bypass are\n"
    "                    for VST 2.4 plug-ins only\n"
    "  -h, --help        show this text\n";

const char kPngHelp[] =
    "usage: sprinz png FILE [--out OUT.png]\n"
    "       sprinz png --resource NAME [--plugin PATH] [--out OUT.png]\n"
    "\n"
    "Decodes FILE, or the built-in picture NAME (a PNG_FILE resource such as\n"
    "ORVA_BG), with the plug-in's own PNG decoder and prints one line:\n"
    "'FILE: W x H' when it decodes, 'FILE: error N' with the decoder's error\n"
    "code when it does not (exit status 1).\n"
    "\n"
    "Options:\n"
    "  --out OUT.png     write the decoded picture as an 8-bit RGBA PNG\n"
    "  --resource NAME   read the picture resource NAME instead of a file\n"
    "  --plugin PATH     with --resource: read it from that plug-in DLL's own\n"
    "                    resources (Windows DLLs)\n"
    "  -h, --help        show this text\n";

const char kSkinHelp[] =
    "usage: sprinz skin [--script FILE] [--draw OUT.png]\n"
    "\n"
    "Interprets the built-in skin, or the skin script FILE, and prints what\n"
    "resulted: size, pages, start page, page frames, background, each resource\n"
    "with its name and type, each control with its type, page and rectangle, the\n"
    "number of lines read and, when a line ended the script early, that line.\n"
    "A script file takes its pictures ('PngResource TYPE NAME ...') from NAME.png\n"
    "and its bitmap fonts from the folder the script is in. Exit status 1 when no\n"
    "skin results.\n"
    "\n"
    "Options:\n"
    "  --script FILE   interpret FILE instead of the built-in skin\n"
    "  --draw OUT.png  draw the page background and every frame of every picture\n"
    "                  into OUT.png, for looking at\n"
    "  -h, --help      show this text\n";

const char kEditorHelp[] =
    "usage: sprinz editor [--plugin PATH | --demo] [--script FILE] [--shot OUT.png] [--log]\n"
    "\n"
    "Opens the effect's editor the way hosts do: asks its size (effEditGetRect),\n"
    "makes a top-level window with a client area of that size, opens the editor\n"
    "in it (effEditOpen) and runs a message loop, with effEditIdle from a timer.\n"
    "Then runs the script's actions in order, saves the screenshot and closes\n"
    "the editor. Input reaches the editor as the window system delivers it: on\n"
    "Windows as real input (the pointer placed with SetCursorPos, buttons and\n"
    "keys sent with SendInput, the window in front) where the point is on the\n"
    "screen and over the window, else as messages posted to the window under\n"
    "the point. On Linux, with an X display, the window is a real X window and\n"
    "input goes through the X server (XTEST, after moving the pointer), except\n"
    "where the point is off the screen: there the window under the last press\n"
    "gets the motion as a sent event. Without a display the tool falls back on\n"
    "its in-process window model, where only the built-in effects show their\n"
    "editors (a plug-in binary such as the Linux Sprinz.so needs the display,\n"
    "and its effEditOpen answers 0 without one, which fails the command).\n"
    "\n"
    "Options:\n"
    "  --plugin PATH    host the VST 2.4 plug-in binary at PATH instead of the\n"
    "                   built-in Sprinz; it must announce an editor\n"
    "  --demo           host the built-in demonstration effect, whose skin uses\n"
    "                   every control type over three pages\n"
    "  --script FILE    run the actions in FILE ('-' reads standard input)\n"
    "  --shot OUT.png   save what the window shows at the end\n"
    "  --log            print every callback the effect makes to the host, one\n"
    "                   per line: 'automate INDEX VALUE', 'beginEdit INDEX',\n"
    "                   'endEdit INDEX', and the others by name; and as\n"
    "                   'hostKey NAME' every key that reaches the host's message\n"
    "                   loop, one a host could take as a shortcut (keys typed\n"
    "                   into an open text box do not); and 'input ROUTE' when\n"
    "                   the way input reaches the editor changes: system input,\n"
    "                   posted messages, sent events or in-process model\n"
    "  -h, --help       show this text\n"
    "\n";

int fail(int status, const std::string& error) {
    std::fprintf(stderr, "sprinz: %s\n", error.c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    platform::useBinaryStdout();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const BuiltInEffect builtIn{&VSTPluginMain, &sprinz::setRandomSeed};
    // validate parses its own options.
    if (!args.empty() && args[0] == "validate")
        return runValidate(std::vector<std::string>(args.begin() + 1, args.end()), builtIn);
    if (args.size() == 2 && args[0] == "help" && args[1] == "validate") {
        std::fputs(kValidateHelp, stdout);
        return kExitOk;
    }
    CommandLine line;
    const std::string error = parseCommandLine(args, line);
    if (!error.empty()) return fail(kExitBadInput, error);

    if (line.version) {
        std::printf("sprinz %s\n", SPRINZ_VERSION_TEXT);
        return kExitOk;
    }
    if (line.help) {
        if (line.command == Command::Info) std::fputs(kInfoHelp, stdout);
        else if (line.command == Command::Render)
            std::printf("%s\n%s%s", kRenderHelp, audioFileHelp(), kRenderOptionsHelp);
        else if (line.command == Command::Png) std::fputs(kPngHelp, stdout);
        else if (line.command == Command::Skin) std::fputs(kSkinHelp, stdout);
        else if (line.command == Command::Editor) std::printf("%s%s", kEditorHelp, kEditorScriptHelp);
        else if (line.command == Command::Preset) std::fputs(kPresetHelp, stdout);
        else std::fputs(kGeneralHelp, stdout);
        return kExitOk;
    }

    std::string failure;
    if (line.command == Command::Info) {
        std::string report;
        const int status = isHostedPlugin(line.info.plugin) ? runHostedInfo(*line.info.plugin, report, failure)
                                                            : runInfo(line.info, builtIn, report, failure);
        if (status != kExitOk) return fail(status, failure);
        std::fputs(report.c_str(), stdout);
        return std::fflush(stdout) == 0 ? kExitOk : fail(kExitFailed, "cannot write the report");
    }
    if (line.command == Command::Png || line.command == Command::Skin) {
        std::string report;
        const int status = line.command == Command::Png ? runPng(line.png, report, failure)
                                                        : runSkin(line.skin, report, failure);
        std::fputs(report.c_str(), stdout);
        std::fflush(stdout);
        return failure.empty() ? status : fail(status, failure);
    }
    if (line.command == Command::Editor) {
        // The demo carries no random source to seed.
        const BuiltInEffect demo{&DemoPluginMain, nullptr};
        const int status = runEditor(line.editor, line.editor.demo ? demo : builtIn, failure);
        return status == kExitOk ? kExitOk : fail(status, failure);
    }
    if (line.command == Command::Preset) {
        if (line.preset.action == PresetOptions::Action::Save) {
            const int status = runPresetSave(line.preset, builtIn, failure);
            return status == kExitOk ? kExitOk : fail(status, failure);
        }
        std::string report;
        const int status = runPresetShow(line.preset, builtIn, report, failure);
        if (status != kExitOk) return fail(status, failure);
        std::fputs(report.c_str(), stdout);
        return std::fflush(stdout) == 0 ? kExitOk : fail(kExitFailed, "cannot write the report");
    }
    const BuiltInEffect renderOnly{&renderPluginMain, &sprinz::setRandomSeed};
    const int status = isHostedPlugin(line.render.plugin) ? runHostedRender(line.render, failure)
                                                          : runRender(line.render, renderOnly, failure);
    return status == kExitOk ? kExitOk : fail(status, failure);
}
