#include "render.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "audio_file.h"
#include "audio_pump.h"
#include "preset_command.h"
#include "progress.h"
#include "temporary_output.h"

namespace sprinz::tool {

namespace {

void callProcess(vst::AEffect& e, float** in, float** out, vst::Int32 frames) {
    if ((e.flags & vst::effFlagsCanReplacing) != 0 && e.processReplacing != nullptr)
        e.processReplacing(&e, in, out, frames);
    else if (e.process != nullptr)
        e.process(&e, in, out, frames);  // accumulates into the cleared outputs
}

void callProcess(vst::AEffect& e, double** in, double** out, vst::Int32 frames) {
    e.processDoubleReplacing(&e, in, out, frames);
}

template <typename Sample>
int processFile(EffectHost& host, AudioReader& reader, AudioWriter& writer, const RenderOptions& options,
                ProgressBar& progress, std::string& error) {
    vst::AEffect& e = host.effect();
    const ProcessBlock<Sample> process = [&](Sample** in, Sample** out, int frames, std::string&) {
        callProcess(e, in, out, static_cast<vst::Int32>(frames));
        progress.advance(frames);
        return true;
    };
    return pumpAudio<Sample>(reader, writer, {e.numInputs, e.numOutputs}, options.block, process, options.input,
                             options.output, error);
}

}  // namespace

int runRender(const RenderOptions& options, const BuiltInEffect& builtIn, std::string& error) {
    std::string why;
    std::unique_ptr<AudioReader> reader = openAudioReader(options.input, why);
    if (!reader) {
        error = "cannot read " + options.input + ": " + why;
        return kExitBadInput;
    }
    const AudioInfo& info = reader->info();
    if (info.channels < 1 || info.channels > 2) {
        error = options.input + " has " + std::to_string(info.channels) +
                " channels; sprinz renders mono and stereo files only";
        return kExitBadInput;
    }
    TemporaryOutput output(options.output);
    std::unique_ptr<AudioWriter> writer =
        createAudioWriter(output.path(), options.output, info, options.format, why);
    if (!writer) {
        error = "cannot write " + options.output + ": " + why;
        return kExitBadInput;
    }

    EffectHost host;
    host.setConnectedPins(info.channels);
    if (!host.load(builtIn, options.plugin, options.seed, error)) return kExitBadInput;
    vst::AEffect& e = host.effect();
    if (e.numOutputs < 1) {
        error = "the effect has no outputs";
        return kExitBadInput;
    }
    // Double output is processed in double precision where the effect can.
    bool useDouble = writer->format() == SampleFormat::Double;
    if (useDouble &&
        ((e.flags & vst::effFlagsCanDoubleReplacing) == 0 || e.processDoubleReplacing == nullptr)) {
        if (options.format) {
            error = "the effect cannot process double precision; choose another --format";
            return kExitBadInput;
        }
        useDouble = false;
    }

    // Every name is looked up before anything changes.
    int program = 0;
    if (options.program) {
        program = host.findProgram(*options.program, error);
        if (program < 0) return kExitBadInput;
    }
    std::vector<int> parameters;
    for (const ParameterText& set : options.sets) {
        const int index = host.findParameter(set.name);
        if (index < 0) {
            error = "the effect has no parameter named '" + set.name + "'";
            return kExitBadInput;
        }
        parameters.push_back(index);
    }
    PresetFile preset;
    if (options.preset && !readPresetFor(host, *options.preset, options.force, preset, error)) return kExitBadInput;

    host.dispatch(vst::effSetSampleRate, 0, 0, nullptr, static_cast<float>(info.sampleRate));
    host.dispatch(vst::effSetBlockSize, 0, options.block);
    // A bank comes before --program, which picks one of its programs; a
    // program file goes into the program --program picks.
    const bool bank = options.preset && isBank(preset.kind);
    if (bank && !loadPreset(host, preset, *options.preset, error)) return kExitBadInput;
    if (e.numPrograms > 0 && (!bank || options.program)) host.dispatch(vst::effSetProgram, 0, program);
    if (options.preset && !bank && !loadPreset(host, preset, *options.preset, error)) return kExitBadInput;
    for (std::size_t i = 0; i < options.sets.size(); ++i) {
        std::string text = options.sets[i].text;  // the request takes a writable text
        if (host.dispatch(vst::effString2Parameter, parameters[i], 0, text.data()) == 0) {
            error = "the effect did not take '" + options.sets[i].text + "' for " + options.sets[i].name;
            return kExitBadInput;
        }
    }
    if (options.bypass) host.dispatch(vst::effSetBypass, 0, 1);
    host.setMains(true);

    ProgressBar progress(info.frames,
                         platform::stderrIsTerminal() && info.frames > kProgressMinSeconds * info.sampleRate);
    const int status = useDouble ? processFile<double>(host, *reader, *writer, options, progress, error)
                                 : processFile<float>(host, *reader, *writer, options, progress, error);
    progress.finish();
    if (status != kExitOk) return status;
    host.close();
    reader.reset();  // Windows cannot replace a file that is still open, should OUT be IN
    return finishOutput(*writer, output, options.output, error);
}

}  // namespace sprinz::tool
