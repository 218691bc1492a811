// The command line: what parses, into what, and the error for each mistake.
#include <gtest/gtest.h>

#include "options.h"

using namespace sprinz::tool;

namespace {

std::string parse(std::vector<std::string> args, CommandLine& line) { return parseCommandLine(args, line); }

TEST(OptionsTest, RenderWithEveryOption) {
    CommandLine line;
    ASSERT_EQ(parse({"render", "in.wav", "--program", "Helium", "--set", "Size=45", "--set=Hi Qual=on",
                     "--seed", "18446744073709551615", "--block=64", "--format", "pcm24", "--bypass",
                     "out.flac", "--set", "Mix=a=b"},
                    line),
              "");
    EXPECT_EQ(line.command, Command::Render);
    EXPECT_FALSE(line.help);
    const RenderOptions& r = line.render;
    EXPECT_EQ(r.input, "in.wav");
    EXPECT_EQ(r.output, "out.flac");
    EXPECT_EQ(r.program, "Helium");
    ASSERT_EQ(r.sets.size(), 3u);
    EXPECT_EQ(r.sets[0].name, "Size");
    EXPECT_EQ(r.sets[0].text, "45");
    EXPECT_EQ(r.sets[1].name, "Hi Qual");
    EXPECT_EQ(r.sets[1].text, "on");
    EXPECT_EQ(r.sets[2].name, "Mix");
    EXPECT_EQ(r.sets[2].text, "a=b");  // only the first '=' splits
    EXPECT_EQ(r.seed, UINT64_MAX);
    EXPECT_EQ(r.block, 64);
    EXPECT_EQ(r.format, SampleFormat::Pcm24);
    EXPECT_TRUE(r.bypass);
    EXPECT_FALSE(r.plugin);
}

TEST(OptionsTest, Defaults) {
    CommandLine line;
    ASSERT_EQ(parse({"render", "a.wav", "b.wav"}, line), "");
    EXPECT_EQ(line.render.block, 512);
    EXPECT_FALSE(line.render.program || line.render.seed || line.render.format || line.render.plugin);
    EXPECT_FALSE(line.render.bypass);
    EXPECT_TRUE(line.render.sets.empty());

    ASSERT_EQ(parse({"info", "--plugin", "x.so"}, line), "");
    EXPECT_EQ(line.command, Command::Info);
    EXPECT_EQ(line.info.plugin, "x.so");

    // After "--" names may start with a dash; a lone "-" is a name anyway.
    ASSERT_EQ(parse({"render", "-", "--", "--odd.wav"}, line), "");
    EXPECT_EQ(line.render.input, "-");
    EXPECT_EQ(line.render.output, "--odd.wav");
}

TEST(OptionsTest, Editor) {
    CommandLine line;
    ASSERT_EQ(parse({"editor", "--plugin", "p.dll", "--script=-", "--shot", "s.png", "--log"}, line), "");
    EXPECT_EQ(line.command, Command::Editor);
    EXPECT_EQ(line.editor.plugin, "p.dll");
    EXPECT_EQ(line.editor.script, "-");
    EXPECT_EQ(line.editor.shot, "s.png");
    EXPECT_TRUE(line.editor.log);
    EXPECT_FALSE(line.skin.script);  // --script is the editor's here

    ASSERT_EQ(parse({"editor"}, line), "");
    EXPECT_FALSE(line.editor.plugin || line.editor.script || line.editor.shot || line.editor.log || line.editor.demo);

    ASSERT_EQ(parse({"editor", "--demo"}, line), "");
    EXPECT_TRUE(line.editor.demo);
}

TEST(OptionsTest, Help) {
    const struct {
        std::vector<std::string> args;
        Command command;
    } table[] = {
        {{"--help"}, Command::None},
        {{"-h"}, Command::None},
        {{"help"}, Command::None},
        {{"help", "render"}, Command::Render},
        {{"info", "--help"}, Command::Info},
        {{"help", "editor"}, Command::Editor},
        // Help wins over the mistakes around it.
        {{"render", "--block", "0", "-h", "--nonsense"}, Command::Render},
    };
    for (const auto& row : table) {
        CommandLine line;
        EXPECT_EQ(parse(row.args, line), "") << row.args.back();
        EXPECT_TRUE(line.help) << row.args.back();
        EXPECT_EQ(line.command, row.command) << row.args.back();
    }
}

TEST(OptionsTest, Errors) {
    const struct {
        std::vector<std::string> args;
        const char* error;  // a part of the message
    } table[] = {
        {{}, "no command given"},
        {{"play"}, "unknown command 'play'"},
        {{"help", "play"}, "no help for 'play'"},
        {{"render", "in.wav"}, "needs an input and an output file, got 1 file name"},
        {{"render", "a", "b", "c"}, "got 3 file names"},
        {{"render", "a", "b", "--frobnicate"}, "unknown option '--frobnicate' for render"},
        {{"render", "a", "b", "-x"}, "unknown option '-x'"},
        {{"info", "file.wav"}, "info takes no file names"},
        {{"info", "--seed", "1"}, "unknown option '--seed' for info"},
        {{"render", "a", "b", "--block"}, "--block needs a value"},
        {{"render", "a", "b", "--block", "0"}, "--block must be a whole number from 1 to 65536, not '0'"},
        {{"render", "a", "b", "--block", "65537"}, "not '65537'"},
        {{"render", "a", "b", "--block", "12k"}, "not '12k'"},
        {{"render", "a", "b", "--block", "-5"}, "not '-5'"},
        {{"render", "a", "b", "--block=", "a"}, "not ''"},
        {{"render", "a", "b", "--seed", "-1"}, "--seed must be a whole number"},
        {{"render", "a", "b", "--seed", "18446744073709551616"}, "not '18446744073709551616'"},
        {{"render", "a", "b", "--seed", " 5"}, "not ' 5'"},
        {{"render", "a", "b", "--format", "mp3"},
         "--format must be pcm16, pcm24, float or double, not 'mp3'"},
        {{"render", "a", "b", "--format", "PCM16"}, "not 'PCM16'"},
        {{"render", "a", "b", "--set", "Size"}, "--set needs NAME=TEXT, not 'Size'"},
        {{"render", "a", "b", "--set", "=45"}, "not '=45'"},
        {{"render", "a", "b", "--set", "Size="}, "not 'Size='"},
        {{"render", "a", "b", "--program", ""}, "--program needs a program number or name"},
        {{"render", "a", "b", "--plugin="}, "--plugin needs the path"},
        {{"render", "a", "b", "--bypass=1"}, "--bypass takes no value"},
        {{"render", "a", "b", "--block", "8", "--block", "8"}, "--block given twice"},
        {{"render", "a", "b", "--bypass", "--bypass"}, "--bypass given twice"},
        {{"render", "a", "b", "--seed", "1", "--plugin", "p.so"}, "--seed seeds only the built-in Sprinz"},
        {{"render", "--plugin", "p.so", "a", "b", "--seed=0"}, "cannot be used with --plugin"},
        {{"editor", "script.txt"}, "editor takes no file names, got 'script.txt'"},
        {{"editor", "--shot"}, "--shot needs a value"},
        {{"editor", "--shot="}, "--shot needs a value"},
        {{"editor", "--log=yes"}, "--log takes no value"},
        {{"editor", "--demo", "--plugin", "p.dll"}, "--demo and --plugin name two effects; give one"},
        {{"render", "--demo", "a.wav", "b.wav"}, "unknown option '--demo' for render"},
        {{"editor", "--draw", "x.png"}, "unknown option '--draw' for editor"},
        {{"skin", "--shot", "x.png"}, "unknown option '--shot' for skin"},
    };
    for (const auto& row : table) {
        CommandLine line;
        std::string joined;
        for (const std::string& a : row.args) joined += a + " ";
        const std::string error = parse(row.args, line);
        EXPECT_NE(error.find(row.error), std::string::npos) << "args: " << joined << "\nerror: " << error;
    }
}

TEST(OptionsTest, Preset) {
    CommandLine line;
    ASSERT_EQ(parse({"preset", "save", "b.fxb", "--program", "Helium", "--set", "Size=45", "--set=Mix=20",
                     "--plugin", "p.so"},
                    line),
              "");
    EXPECT_EQ(line.command, Command::Preset);
    EXPECT_EQ(line.preset.action, PresetOptions::Action::Save);
    EXPECT_EQ(line.preset.file, "b.fxb");
    EXPECT_EQ(line.preset.program, "Helium");
    ASSERT_EQ(line.preset.sets.size(), 2u);
    EXPECT_EQ(line.preset.sets[1].name, "Mix");
    EXPECT_EQ(line.preset.plugin, "p.so");
    EXPECT_TRUE(line.render.sets.empty());

    ASSERT_EQ(parse({"preset", "show", "a.fxp", "--force"}, line), "");
    EXPECT_EQ(line.preset.action, PresetOptions::Action::Show);
    EXPECT_TRUE(line.preset.force);

    ASSERT_EQ(parse({"render", "a.wav", "b.wav", "--preset", "x.fxb", "--force", "--program", "2"}, line), "");
    EXPECT_EQ(line.render.preset, "x.fxb");
    EXPECT_TRUE(line.render.force);
    EXPECT_EQ(line.render.program, "2");

    const struct {
        std::vector<std::string> args;
        const char* error;
    } table[] = {
        {{"preset"}, "preset needs save or show"},
        {{"preset", "load", "x.fxp"}, "preset needs save or show, not 'load'"},
        {{"preset", "save"}, "preset save needs one file name, got 0"},
        {{"preset", "show", "a.fxp", "b.fxp"}, "preset show needs one file name, got 2"},
        {{"preset", "save", "x.fxp", "--force"}, "--force is for preset show and render --preset"},
        {{"preset", "show", "x.fxp", "--set", "Mix=1"}, "preset show takes no --program or --set"},
        {{"preset", "show", "x.fxp", "--seed", "1"}, "unknown option '--seed' for preset"},
        {{"render", "a", "b", "--force"}, "--force loads a --preset file for another effect"},
        {{"render", "a", "b", "--preset="}, "--preset needs the path"},
        {{"info", "--preset", "x.fxp"}, "unknown option '--preset' for info"},
    };
    for (const auto& row : table) {
        const std::string error = parse(row.args, line);
        EXPECT_NE(error.find(row.error), std::string::npos) << row.args[0] << "...: " << error;
    }
}

}  // namespace
