#include "validate_checks.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace sprinz::tool {

namespace {

constexpr int kOpenCloseCycles = 500;
constexpr int kSideBySide = 8;
// An effect with more parameters or programs than this is checked on the
// first ones only, to keep a run short.
constexpr vst::Int32 kMaxChecked = 256;
constexpr double kValueTolerance = 1e-5;

vst::Int32 checkedCount(vst::Int32 count) { return count < 0 ? 0 : (count > kMaxChecked ? kMaxChecked : count); }

std::string fourChars(vst::Int32 id) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((static_cast<std::uint32_t>(id) >> shift) & 0xFF);
        if (c < 32 || c > 126) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%08x", static_cast<unsigned>(id));
            return hex;
        }
        text += c;
    }
    return text;
}

// A value for parameter `p` of instance or program `k`, spread over 0..1.
float patternValue(int k, int p) { return static_cast<float>((k * 7 + p * 3) % 11) / 10.0f; }

const char* const kCanDoQuestions[] = {
    "sendVstEvents", "sendVstMidiEvent", "receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo",
    "offline", "plugAsChannelInsert", "plugAsSend", "mixDryWet", "noRealTime", "multipass", "metapass",
    "1in1out", "1in2out", "2in1out", "2in2out", "midiProgramNames", "conformsToWindowRules", "bypass",
    "no such capability"};

}  // namespace

std::string parameterName(Instance& instance, vst::Int32 index) {
    std::string ignored;
    return "parameter " + std::to_string(index) + " '" +
           instance.text(vst::effGetParamName, index, kParamNameBytes, ignored) + "'";
}

void processNoise(Instance& instance, AudioBuffers& buffers, std::uint32_t& noise, int frames) {
    vst::AEffect& e = instance.effect();
    buffers.prepare(instance.inputs(), instance.outputs(), frames);
    buffers.fillNoise(noise, frames);
    if (e.processReplacing != nullptr) e.processReplacing(&e, buffers.in(), buffers.out(), frames);
    else if (instance.hasDouble()) e.processDoubleReplacing(&e, buffers.inDouble(), buffers.outDouble(), frames);
    else if (e.process != nullptr) e.process(&e, buffers.in(), buffers.out(), frames);
}

CheckResult checkIdentity(const ValidateTarget& target) {
    std::string error;
    std::unique_ptr<Instance> instance = Instance::create(target, error);
    if (!instance) return failed(error);
    vst::AEffect& e = instance->effect();
    if (e.numInputs < 0 || e.numInputs > 64)
        return failed("numInputs is " + std::to_string(e.numInputs) + ", not 0 to 64");
    if (e.numOutputs < 1 || e.numOutputs > 64)
        return failed("numOutputs is " + std::to_string(e.numOutputs) + ", not 1 to 64");
    if (e.numParams < 0 || e.numParams > 100000)
        return failed("numParams is " + std::to_string(e.numParams));
    if (e.numPrograms < 0 || e.numPrograms > 100000)
        return failed("numPrograms is " + std::to_string(e.numPrograms));
    if (e.setParameter == nullptr || e.getParameter == nullptr)
        return failed("the record lacks setParameter or getParameter");
    if ((e.flags & vst::effFlagsCanReplacing) == 0)
        return failed("the flags lack effFlagsCanReplacing, which VST 2.4 hosts rely on");
    if (e.processReplacing == nullptr) return failed("effFlagsCanReplacing is set but processReplacing is null");
    if ((e.flags & vst::effFlagsCanDoubleReplacing) != 0 && e.processDoubleReplacing == nullptr)
        return failed("effFlagsCanDoubleReplacing is set but processDoubleReplacing is null");
    if (e.uniqueID == 0) return failed("the unique ID is 0; hosts tell effects and their presets apart by it");
    if (e.initialDelay < 0) return failed("initialDelay is " + std::to_string(e.initialDelay));

    std::string fault;
    const std::string name = instance->text(vst::effGetEffectName, 0, kEffectNameBytes, fault);
    const std::string vendor = instance->text(vst::effGetVendorString, 0, kVendorBytes, fault);
    instance->text(vst::effGetProductString, 0, kProductBytes, fault);
    instance->text(vst::effGetProgramName, 0, kProgramNameBytes, fault);
    for (vst::Int32 p = 0; p < checkedCount(e.numPrograms) && fault.empty(); ++p)
        instance->text(vst::effGetProgramNameIndexed, p, kProgramNameBytes, fault);
    for (vst::Int32 i = 0; i < e.numInputs && fault.empty(); ++i)
        instance->text(vst::effGetInputProperties, i, kPinPropertiesBytes, fault);
    for (vst::Int32 i = 0; i < e.numOutputs && fault.empty(); ++i)
        instance->text(vst::effGetOutputProperties, i, kPinPropertiesBytes, fault);
    if (!fault.empty()) return failed(fault);

    const vst::IntPtr category = instance->dispatch(vst::effGetPlugCategory);
    if (category < 0 || category > 11)
        return failed("effGetPlugCategory answered " + std::to_string(static_cast<long long>(category)));
    const vst::IntPtr version = instance->dispatch(vst::effGetVstVersion);
    if (version < 0) return failed("effGetVstVersion answered " + std::to_string(static_cast<long long>(version)));
    for (const char* question : kCanDoQuestions) {
        std::string text = question;
        const vst::IntPtr answer = instance->dispatch(vst::effCanDo, 0, 0, &text[0]);
        if (answer < -1 || answer > 1)
            return failed("effCanDo \"" + text + "\" answered " + std::to_string(static_cast<long long>(answer)) +
                          ", not -1, 0 or 1");
    }
    return passed("'" + name + "' by '" + vendor + "', " + fourChars(e.uniqueID) + ", " +
                  std::to_string(e.numInputs) + " in, " + std::to_string(e.numOutputs) + " out, " +
                  std::to_string(e.numParams) + " parameters, " + std::to_string(e.numPrograms) + " programs");
}

CheckResult checkOpenClose(const ValidateTarget& target) {
    AudioBuffers buffers;
    std::uint32_t noise = 7;
    vst::Int32 params = -1, programs = -1, inputs = -1, outputs = -1;
    for (int cycle = 0; cycle < kOpenCloseCycles; ++cycle) {
        std::string error;
        std::unique_ptr<Instance> instance = Instance::create(target, error);
        const std::string when = "cycle " + std::to_string(cycle + 1) + ": ";
        if (!instance) return failed(when + error);
        vst::AEffect& e = instance->effect();
        if (cycle == 0) {
            params = e.numParams;
            programs = e.numPrograms;
            inputs = e.numInputs;
            outputs = e.numOutputs;
        } else if (e.numParams != params || e.numPrograms != programs || e.numInputs != inputs ||
                   e.numOutputs != outputs) {
            return failed(when + "the record announces other counts than the first instance's");
        }
        instance->start();
        processNoise(*instance, buffers, noise, 256);
        const std::string where = buffers.firstNonFinite(256, !instance->hasReplacing());
        if (!where.empty()) return failed(when + "NaN or infinity out of finite input (" + where + ")");
    }
    return passed();
}

CheckResult checkInstances(const ValidateTarget& target) {
    std::vector<std::unique_ptr<Instance>> instances;
    std::vector<std::vector<float>> expected;
    for (int k = 0; k < kSideBySide; ++k) {
        std::string error;
        instances.push_back(Instance::create(target, error));
        if (!instances.back()) return failed("instance " + std::to_string(k + 1) + ": " + error);
        Instance& in = *instances.back();
        vst::AEffect& e = in.effect();
        if (e.numPrograms > 0) in.dispatch(vst::effSetProgram, 0, k % e.numPrograms);
        std::vector<float> values;
        for (vst::Int32 p = 0; p < checkedCount(e.numParams); ++p) {
            in.setParameter(p, patternValue(k, p));
            values.push_back(in.getParameter(p));
        }
        expected.push_back(values);
        in.start(k % 2 == 0 ? 44100.0f : 48000.0f, 512);
    }
    AudioBuffers buffers;
    std::uint32_t noise = 11;
    for (int block = 0; block < 40; ++block)
        for (std::size_t k = 0; k < instances.size(); ++k) {
            processNoise(*instances[k], buffers, noise, 512);
            const std::string where = buffers.firstNonFinite(512, !instances[k]->hasReplacing());
            if (!where.empty())
                return failed("instance " + std::to_string(k + 1) + ": NaN or infinity out of finite input (" +
                              where + ")");
        }
    for (std::size_t k = 0; k < instances.size(); ++k) {
        Instance& in = *instances[k];
        vst::AEffect& e = in.effect();
        if (e.numPrograms > 0 && in.dispatch(vst::effGetProgram) != static_cast<vst::IntPtr>(k % e.numPrograms))
            return failed("instance " + std::to_string(k + 1) + " lost its program to another instance");
        for (vst::Int32 p = 0; p < checkedCount(e.numParams); ++p)
            if (std::fabs(in.getParameter(p) - expected[k][static_cast<std::size_t>(p)]) > kValueTolerance)
                return failed("instance " + std::to_string(k + 1) + ": " + parameterName(in, p) +
                              " changed while other instances were set");
    }
    // Closed in an order other than the one they were made in.
    for (std::size_t k = 1; k < instances.size(); k += 2) instances[k].reset();
    instances.clear();
    return passed();
}

CheckResult checkParameters(const ValidateTarget& target) {
    std::string error;
    std::unique_ptr<Instance> instance = Instance::create(target, error);
    if (!instance) return failed(error);
    Instance& in = *instance;
    const vst::Int32 count = checkedCount(in.effect().numParams);
    const float values[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (vst::Int32 p = 0; p < count; ++p) {
        std::string fault;
        in.text(vst::effGetParamName, p, kParamNameBytes, fault);
        in.text(vst::effGetParamLabel, p, kParamLabelBytes, fault);
        if (!fault.empty()) return failed(fault);
        const std::string who = parameterName(in, p);
        const float original = in.getParameter(p);
        for (float v : values) {
            in.setParameter(p, v);
            const float back = in.getParameter(p);
            if (!std::isfinite(back) || back < 0.0f || back > 1.0f)
                return failed(who + ": set " + std::to_string(v) + ", reads back " + std::to_string(back));
            if (std::fabs(back - v) > kValueTolerance) {
                // A parameter may snap to its steps, but the step it snaps to must hold.
                in.setParameter(p, back);
                const float again = in.getParameter(p);
                if (std::fabs(again - back) > kValueTolerance)
                    return failed(who + ": set " + std::to_string(v) + ", reads back " + std::to_string(back) +
                                  ", which set again reads back " + std::to_string(again));
            }
            const std::string display = in.text(vst::effGetParamDisplay, p, kParamDisplayBytes, fault);
            if (!fault.empty()) return failed(fault);
            // Typed back, the effect's own display text gives the same display.
            in.setParameter(p, v < 0.5f ? 1.0f : 0.0f);
            std::string typed = display;
            if (in.dispatch(vst::effString2Parameter, p, 0, &typed[0]) != 0) {
                const std::string shown = in.text(vst::effGetParamDisplay, p, kParamDisplayBytes, fault);
                if (!fault.empty()) return failed(fault);
                if (shown != display)
                    return failed(who + ": its display '" + display + "' typed back through effString2Parameter "
                                  "displays '" + shown + "'");
            }
        }
        in.setParameter(p, original);
    }
    return passed();
}

CheckResult checkHostileCalls(const ValidateTarget& target) {
    std::string error;
    std::unique_ptr<Instance> instance = Instance::create(target, error);
    if (!instance) return failed(error);
    SeededChoices choices(target.seedValue);
    HostileCaller caller(instance->effect());
    std::string fault;
    for (int i = 0; i < kHostileCalls; ++i)
        if (!caller.step(choices, fault))
            return failed(fault + " (seed " + std::to_string(target.seedValue) + ", call " +
                          std::to_string(caller.calls()) + ")");
    // After all that, an ordinary host's set-up must give working audio again.
    caller.settle();
    vst::AEffect& e = instance->effect();
    for (vst::Int32 p = 0; p < e.numParams; ++p) instance->setParameter(p, 0.5f);
    if (e.numPrograms > 0) instance->dispatch(vst::effSetProgram, 0, 0);
    AudioBuffers buffers;
    std::uint32_t noise = 5;
    std::string where;
    for (int block = 0; block < 5 * 44100 / 512; ++block) {
        processNoise(*instance, buffers, noise, 512);
        where = buffers.firstNonFinite(512, !instance->hasReplacing());
    }
    if (!where.empty())
        return failed("after " + std::to_string(kHostileCalls) + " calls (seed " + std::to_string(target.seedValue) +
                      ") and an ordinary set-up, finite input still gives NaN or infinity (" + where + ")");
    return passed(std::to_string(kHostileCalls) + " calls, seed " + std::to_string(target.seedValue));
}

namespace {

struct ProgramState {
    std::string name;
    std::vector<float> values;
};

// Every program's name and parameter values, read by switching to it.
std::vector<ProgramState> readPrograms(Instance& in) {
    std::vector<ProgramState> programs;
    vst::AEffect& e = in.effect();
    const vst::IntPtr current = in.dispatch(vst::effGetProgram);
    const vst::Int32 count = e.numPrograms > 0 ? checkedCount(e.numPrograms) : 1;
    for (vst::Int32 k = 0; k < count; ++k) {
        if (e.numPrograms > 0) in.dispatch(vst::effSetProgram, 0, k);
        ProgramState s;
        std::string ignored;
        s.name = in.text(vst::effGetProgramName, 0, kProgramNameBytes, ignored);
        for (vst::Int32 p = 0; p < checkedCount(e.numParams); ++p) s.values.push_back(in.getParameter(p));
        programs.push_back(s);
    }
    if (e.numPrograms > 0) in.dispatch(vst::effSetProgram, 0, current);
    return programs;
}

// "" when both hold the same programs, else the first difference.
std::string comparePrograms(Instance& in, const std::vector<ProgramState>& a, const std::vector<ProgramState>& b) {
    for (std::size_t k = 0; k < a.size() && k < b.size(); ++k) {
        if (a[k].name != b[k].name)
            return "program " + std::to_string(k) + " is named '" + b[k].name + "', not '" + a[k].name + "'";
        for (std::size_t p = 0; p < a[k].values.size() && p < b[k].values.size(); ++p)
            if (!(std::fabs(a[k].values[p] - b[k].values[p]) <= kValueTolerance))
                return "program " + std::to_string(k) + ", " + parameterName(in, static_cast<vst::Int32>(p)) +
                       " is " + std::to_string(b[k].values[p]) + ", not " + std::to_string(a[k].values[p]);
    }
    return "";
}

// Parameter changes and program switches, then a program to end on.
void changeState(Instance& in) {
    vst::AEffect& e = in.effect();
    const vst::Int32 programs = e.numPrograms > 0 ? (e.numPrograms < 4 ? e.numPrograms : 4) : 1;
    for (vst::Int32 k = 0; k < programs; ++k) {
        if (e.numPrograms > 0) in.dispatch(vst::effSetProgram, 0, k);
        for (vst::Int32 p = 0; p < checkedCount(e.numParams); ++p) in.setParameter(p, patternValue(k + 3, p));
        std::string name = "Checked " + std::to_string(k);
        in.dispatch(vst::effSetProgramName, 0, 0, &name[0]);
    }
    if (e.numPrograms > 1) in.dispatch(vst::effSetProgram, 0, 1);
}

struct RatePair {
    float save;
    float load;
};

}  // namespace

CheckResult checkState(const ValidateTarget& target) {
    const RatePair pairs[] = {{44100.0f, 44100.0f}, {44100.0f, 96000.0f}, {192000.0f, 22050.0f}};
    bool anyChunk = false;
    bool bytesDiffer = false;
    for (const RatePair& rates : pairs) {
        const std::string at = rates.save == rates.load
                                   ? std::string()
                                   : " (saved at " + std::to_string(static_cast<int>(rates.save)) + " Hz, loaded at " +
                                         std::to_string(static_cast<int>(rates.load)) + " Hz)";
        std::string error;
        std::unique_ptr<Instance> source = Instance::create(target, error);
        if (!source) return failed(error);
        source->start(rates.save);
        changeState(*source);
        const std::vector<ProgramState> saved = readPrograms(*source);
        const vst::IntPtr current = source->dispatch(vst::effGetProgram);
        const std::vector<std::uint8_t> bank = source->chunk(false);
        const std::vector<std::uint8_t> program = source->chunk(true);
        if (bank.empty() && program.empty()) {
            if ((source->effect().flags & vst::effFlagsProgramChunks) != 0)
                return failed("the flags announce program chunks but effGetChunk gives none");
            continue;
        }
        anyChunk = true;
        for (int preset = 0; preset < 2; ++preset) {
            const std::vector<std::uint8_t>& chunk = preset ? program : bank;
            if (chunk.empty()) continue;
            const std::string kind = preset ? "program chunk" : "bank chunk";
            std::unique_ptr<Instance> copy = Instance::create(target, error);
            if (!copy) return failed(error);
            copy->start(rates.load);
            if (preset) copy->dispatch(vst::effSetProgram, 0, current);
            std::vector<std::uint8_t> bytes = chunk;
            copy->dispatch(vst::effSetChunk, preset, static_cast<vst::IntPtr>(bytes.size()), bytes.data());
            const std::vector<std::uint8_t> back = copy->chunk(preset != 0);
            std::vector<ProgramState> loaded = readPrograms(*copy);
            std::vector<ProgramState> want = saved;
            if (preset) {  // only the current program travels
                want = {saved[static_cast<std::size_t>(current >= 0 ? current : 0) % saved.size()]};
                copy->dispatch(vst::effSetProgram, 0, current);
                loaded = {readPrograms(*copy)[static_cast<std::size_t>(current >= 0 ? current : 0) % saved.size()]};
            }
            const std::string difference = comparePrograms(*copy, want, loaded);
            if (!difference.empty()) return failed(kind + " loaded into a fresh instance" + at + ": " + difference);
            if (back != chunk) bytesDiffer = true;
            AudioBuffers buffers;
            std::uint32_t noise = 3;
            for (int block = 0; block < 20; ++block) processNoise(*copy, buffers, noise, 512);
            const std::string where = buffers.firstNonFinite(512, !copy->hasReplacing());
            if (!where.empty()) return failed("after the " + kind + at + " loaded, NaN or infinity out (" + where + ")");
        }
    }
    if (!anyChunk) return passed("no chunks: the state travels as parameters");
    // Some effects stamp their chunks; what the chunk holds came back.
    if (bytesDiffer) return passed("a chunk loaded and saved again differs in its bytes; names and values agree");
    return passed();
}

const std::vector<CheckEntry>& validateChecks() {
    static const std::vector<CheckEntry> checks = {
        {"identity", &checkIdentity, false},     {"open-close", &checkOpenClose, false},
        {"instances", &checkInstances, false},   {"parameters", &checkParameters, false},
        {"hostile-calls", &checkHostileCalls, false}, {"audio", &checkAudio, false},
        {"processing", &checkProcessing, false}, {"bypass", &checkBypass, false},
        {"state", &checkState, false},           {"threads", &checkThreads, true},
        {"editor", &checkEditor, false},
    };
    return checks;
}

}  // namespace sprinz::tool
