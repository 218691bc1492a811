// `sprinz render` through a hosted plug-in: the plug-in started at the
// file's sample rate with the block size as its largest block, then the
// program and the --set values, then the file block by block.
#include <algorithm>
#include <cctype>
#include <memory>

#include "audio_file.h"
#include "audio_pump.h"
#include "hosted_commands.h"
#include "platform/host_services.h"
#include "progress.h"
#include "temporary_output.h"

namespace sprinz::tool {

namespace {

bool sameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

int findProgram(HostedPlugin& p, const std::string& wanted, std::string& error) {
    std::uint64_t number = 0;
    if (parseUnsigned(wanted, 1u << 30, number)) {
        if (number < static_cast<std::uint64_t>(p.programCount())) return static_cast<int>(number);
        error = "the plug-in has " + std::to_string(p.programCount()) + " programs; there is no program " + wanted;
        return -1;
    }
    for (int k = 0; k < p.programCount(); ++k)
        if (sameText(p.programName(k), wanted)) return k;
    error = "the plug-in has no program named '" + wanted + "'";
    return -1;
}

// By name, else by the format's id (an LV2 symbol, say).
int findParameter(HostedPlugin& p, const std::string& wanted) {
    for (int i = 0; i < p.parameterCount(); ++i)
        if (sameText(p.parameter(i).name, wanted)) return i;
    for (int i = 0; i < p.parameterCount(); ++i)
        if (sameText(p.parameter(i).id, wanted)) return i;
    return -1;
}

}  // namespace

int runHostedRender(const RenderOptions& options, std::string& error) {
    // The option parser has refused --seed with --plugin already.
    if (options.preset) {
        error = "--preset loads .fxp and .fxb files into VST 2.4 plug-ins only; use --program for this plug-in's presets";
        return kExitBadInput;
    }
    if (options.bypass) {
        error = "--bypass works with VST 2.4 plug-ins only";
        return kExitBadInput;
    }
    std::string why;
    std::unique_ptr<AudioReader> reader = openAudioReader(options.input, why);
    if (!reader) {
        error = "cannot read " + options.input + ": " + why;
        return kExitBadInput;
    }
    const AudioInfo info = reader->info();
    if (info.channels < 1 || info.channels > 2) {
        error = options.input + " has " + std::to_string(info.channels) +
                " channels; sprinz renders mono and stereo files only";
        return kExitBadInput;
    }
    std::unique_ptr<HostedPlugin> plugin = openHostedPlugin(*options.plugin, error);
    if (!plugin) return kExitBadInput;
    HostedPlugin& p = *plugin;
    if (p.outputChannels() < 1) {
        error = "the plug-in has no outputs";
        return kExitBadInput;
    }
    int program = -1;
    if (options.program && (program = findProgram(p, *options.program, error)) < 0) return kExitBadInput;
    std::vector<std::pair<int, double>> sets;
    for (const ParameterText& set : options.sets) {
        const int index = findParameter(p, set.name);
        if (index < 0) {
            error = "the plug-in has no parameter named '" + set.name + "'";
            return kExitBadInput;
        }
        const std::optional<double> v = p.textValue(index, set.text);
        if (!v) {
            error = "the plug-in did not take '" + set.text + "' for " + set.name;
            return kExitBadInput;
        }
        sets.emplace_back(index, *v);
    }
    TemporaryOutput output(options.output);
    std::unique_ptr<AudioWriter> writer = createAudioWriter(output.path(), options.output, info, options.format, why);
    if (!writer) {
        error = "cannot write " + options.output + ": " + why;
        return kExitBadInput;
    }
    if (!p.activate(static_cast<double>(info.sampleRate), options.block)) {
        error = "the plug-in cannot start at " + std::to_string(info.sampleRate) + " Hz with blocks of " +
                std::to_string(options.block) + " frames";
        return kExitBadInput;
    }
    if (program >= 0 && !p.selectProgram(program)) {
        error = "the plug-in did not load program " + *options.program;
        return kExitBadInput;
    }
    for (const auto& set : sets) p.setValue(set.first, set.second);

    ProgressBar progress(info.frames,
                         platform::stderrIsTerminal() && info.frames > kProgressMinSeconds * info.sampleRate);
    const ProcessBlock<float> process = [&](float** in, float** out, int frames, std::string& failure) {
        if (!p.process(in, out, frames)) {
            failure = "the plug-in refused to process a block";
            return false;
        }
        progress.advance(frames);
        return true;
    };
    // The plug-in gets the same blocks as the built-in effect does.
    const int status = pumpAudio<float>(*reader, *writer, {p.inputChannels(), p.outputChannels()}, options.block,
                                        process, options.input, options.output, error);
    if (status != kExitOk) return status;
    progress.finish();
    p.deactivate();
    plugin.reset();
    reader.reset();
    return finishOutput(*writer, output, options.output, error);
}

}  // namespace sprinz::tool
