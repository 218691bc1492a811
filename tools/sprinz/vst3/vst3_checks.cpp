// The VST 3 checks of `sprinz validate`, beyond the ones every format
// gets: what the format's own conformance tests look at. Each opens the
// plug-in afresh and, at its end, finds every host object given back.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "editor_parent.h"
#include "vst3_plugin.h"

namespace sprinz::tool {

namespace {

using namespace sprinz::vst3;
using namespace vst3host;

std::unique_ptr<Vst3Plugin> openPlugin(const FormatCheckContext& context, std::string& error) {
    auto plugin = std::make_unique<Vst3Plugin>();
    if (!plugin->open(context.plugin, error)) return nullptr;
    return plugin;
}

// A check's verdict, failed instead when host objects are still held.
CheckResult released(CheckResult result) {
    if (result.verdict != CheckResult::Verdict::Fail && liveHostObjects() != 0)
        return failed(std::to_string(liveHostObjects()) + " host objects still referenced by the plug-in");
    return result;
}

#define OPEN_OR_FAIL(plugin)                                  \
    std::string openError;                                    \
    auto plugin = openPlugin(context, openError);             \
    if (!(plugin)) return failed(openError)

CheckResult factoryAndClasses(const FormatCheckContext& context) {
    OPEN_OR_FAIL(plugin);
    IPluginFactory* factory = plugin->factory();
    PFactoryInfo info{};
    if (factory->getFactoryInfo(&info) != kResultOk) return failed("getFactoryInfo failed");
    if (info.vendor[0] == '\0') return failed("the factory names no vendor");
    const std::int32_t classes = factory->countClasses();
    if (classes < 1) return failed("the factory has no classes");
    IPluginFactory2* factory2 = queryInterface<IPluginFactory2>(factory);
    IPluginFactory3* factory3 = queryInterface<IPluginFactory3>(factory);
    std::string fault;
    for (std::int32_t i = 0; i < classes && fault.empty(); ++i) {
        PClassInfo one{};
        if (factory->getClassInfo(i, &one) != kResultOk) {
            fault = "getClassInfo(" + std::to_string(i) + ") failed";
            break;
        }
        PClassInfo2 two{};
        if (factory2 != nullptr && factory2->getClassInfo2(i, &two) == kResultOk &&
            (std::memcmp(two.cid, one.cid, 16) != 0 || std::strncmp(two.name, one.name, 64) != 0))
            fault = "class " + std::to_string(i) + ": getClassInfo2 disagrees with getClassInfo";
        PClassInfoW three{};
        if (fault.empty() && factory3 != nullptr && factory3->getClassInfoUnicode(i, &three) == kResultOk) {
            std::string name;
            for (int k = 0; k < 64 && three.name[k] != 0; ++k) name += static_cast<char>(three.name[k]);
            if (std::memcmp(three.cid, one.cid, 16) != 0 || name != std::string(one.name, strnlen(one.name, 64)))
                fault = "class " + std::to_string(i) + ": getClassInfoUnicode disagrees with getClassInfo";
        }
    }
    if (fault.empty() && factory->getClassInfo(classes, nullptr) == kResultOk)
        fault = "getClassInfo accepts a null record";
    if (fault.empty()) {
        // An unknown class and an unknown interface are refused, with null.
        Tuid nobody{};
        void* object = reinterpret_cast<void*>(1);
        if (factory->createInstance(nobody, IComponent::iid.bytes, &object) == kResultOk || object != nullptr)
            fault = "createInstance makes an unknown class";
        PClassInfo one{};
        factory->getClassInfo(0, &one);
        object = reinterpret_cast<void*>(1);
        if (fault.empty() && (factory->createInstance(one.cid, IPlugFrame::iid.bytes, &object) == kResultOk ||
                              object != nullptr))
            fault = "createInstance answers for an interface the class has not";
        if (object != nullptr && object != reinterpret_cast<void*>(1)) static_cast<FUnknown*>(object)->release();
    }
    if (factory2 != nullptr) factory2->release();
    if (factory3 != nullptr) factory3->release();
    if (!fault.empty()) return failed(fault);
    const bool two = factory2 != nullptr, three = factory3 != nullptr;
    plugin.reset();
    return released(passed(std::to_string(classes) + " class(es), factories 1" + (two ? ", 2" : "") +
                           (three ? ", 3" : "")));
}

int channelsOf(SpeakerArrangement a) {
    int n = 0;
    for (; a != 0; a &= a - 1) ++n;
    return n;
}

CheckResult busArrangements(const FormatCheckContext& context) {
    OPEN_OR_FAIL(plugin);
    IComponent* component = plugin->component();
    IAudioProcessor* processor = plugin->processor();
    for (std::int32_t direction : {kInput, kOutput}) {
        const std::int32_t buses = component->getBusCount(kAudio, direction);
        for (std::int32_t b = 0; b < buses; ++b) {
            BusInfo bus{};
            SpeakerArrangement arrangement = 0;
            if (component->getBusInfo(kAudio, direction, b, bus) != kResultOk ||
                processor->getBusArrangement(direction, b, arrangement) != kResultOk)
                return failed("bus " + std::to_string(b) + " has no info or arrangement");
            if (bus.channelCount != channelsOf(arrangement))
                return failed("bus " + std::to_string(b) + ": " + std::to_string(bus.channelCount) +
                              " channels in its info, " + std::to_string(channelsOf(arrangement)) +
                              " in its arrangement");
        }
        BusInfo none{};
        if (component->getBusInfo(kAudio, direction, buses, none) == kResultOk)
            return failed("getBusInfo answers for a bus past the last");
    }
    // Every arrangement the processor accepts is the one it reports, and the
    // bus info follows it.
    const SpeakerArrangement tries[] = {speaker::kMono, speaker::kStereo, 0x3F /* 5.1 */};
    std::string accepted;
    for (SpeakerArrangement in : tries) {
        for (SpeakerArrangement out : tries) {
            SpeakerArrangement ins[1] = {in}, outs[1] = {out};
            if (processor->setBusArrangements(ins, 1, outs, 1) != kResultTrue) continue;
            SpeakerArrangement nowIn = 0, nowOut = 0;
            processor->getBusArrangement(kInput, 0, nowIn);
            processor->getBusArrangement(kOutput, 0, nowOut);
            BusInfo bus{};
            component->getBusInfo(kAudio, kOutput, 0, bus);
            if (nowIn != in || nowOut != out || bus.channelCount != channelsOf(out))
                return failed("an accepted arrangement is not the one reported afterwards");
            accepted += " " + std::to_string(channelsOf(in)) + "-" + std::to_string(channelsOf(out));
        }
    }
    SpeakerArrangement stereo = speaker::kStereo;
    processor->setBusArrangements(&stereo, 1, &stereo, 1);
    plugin.reset();
    return released(passed("accepted (in-out channels):" + accepted));
}

CheckResult parameterConsistency(const FormatCheckContext& context) {
    OPEN_OR_FAIL(plugin);
    IEditController* controller = plugin->controller();
    const std::int32_t count = controller->getParameterCount();
    std::vector<ParamID> ids;
    int programChanges = 0;
    ParameterInfo program{};
    for (std::int32_t i = 0; i < count; ++i) {
        ParameterInfo info{};
        if (controller->getParameterInfo(i, info) != kResultOk) return failed("getParameterInfo(" + std::to_string(i) + ") failed");
        const std::string what = "parameter " + std::to_string(info.id);
        for (ParamID seen : ids)
            if (seen == info.id) return failed(what + " appears twice");
        ids.push_back(info.id);
        if (info.stepCount < 0) return failed(what + ": negative step count");
        if (!(info.defaultNormalizedValue >= 0.0 && info.defaultNormalizedValue <= 1.0))
            return failed(what + ": default outside 0..1");
        if (info.flags & ParameterInfo::kIsProgramChange) {
            ++programChanges;
            program = info;
        }
        for (int k = 0; k <= 8; ++k) {
            const double v = info.stepCount > 0 ? std::round(k / 8.0 * info.stepCount) / info.stepCount : k / 8.0;
            String128 text{};
            if (controller->getParamStringByValue(info.id, v, text) != kResultOk) return failed(what + ": no text");
            double back = -1.0;
            if (controller->getParamValueByString(info.id, text, back) != kResultOk)
                return failed(what + ": its own text \"" + fromString128(text) + "\" does not read back");
            String128 again{};
            controller->getParamStringByValue(info.id, back, again);
            if (fromString128(again) != fromString128(text))
                return failed(what + ": \"" + fromString128(text) + "\" reads back as \"" + fromString128(again) + "\"");
            const double plain = controller->normalizedParamToPlain(info.id, v);
            if (std::fabs(controller->plainParamToNormalized(info.id, plain) - v) > 1e-6)
                return failed(what + ": plain and normalised values are not inverse");
        }
    }
    ParameterInfo past{};
    if (controller->getParameterInfo(count, past) == kResultOk) return failed("getParameterInfo answers past the last");
    if (programChanges > 1) return failed("more than one program-change parameter");
    std::string note = std::to_string(count) + " parameters";
    if (programChanges == 1) {
        IUnitInfo* units = queryInterface<IUnitInfo>(controller);
        if (units == nullptr) return failed("a program-change parameter without IUnitInfo");
        UnitInfo unit{};
        ProgramListInfo list{};
        std::string fault;
        bool found = false;
        for (std::int32_t u = 0; u < units->getUnitCount(); ++u)
            if (units->getUnitInfo(u, unit) == kResultOk && unit.id == program.unitId) found = true;
        if (!found || unit.programListId == kNoProgramListId) fault = "the program parameter's unit has no program list";
        found = false;
        for (std::int32_t l = 0; fault.empty() && l < units->getProgramListCount(); ++l)
            if (units->getProgramListInfo(l, list) == kResultOk && list.id == unit.programListId) found = true;
        if (fault.empty() && !found) fault = "the unit's program list is not listed";
        if (fault.empty() && list.programCount != program.stepCount + 1)
            fault = std::to_string(list.programCount) + " programs, but the program parameter has " +
                    std::to_string(program.stepCount + 1) + " steps";
        for (std::int32_t p = 0; fault.empty() && p < list.programCount; ++p) {
            String128 name{};
            if (units->getProgramName(list.id, p, name) != kResultOk || name[0] == 0)
                fault = "program " + std::to_string(p) + " has no name";
            String128 shown{};
            controller->getParamStringByValue(program.id, list.programCount > 1 ? p / double(list.programCount - 1) : 0.0,
                                              shown);
            if (fault.empty() && fromString128(shown) != fromString128(name))
                fault = "program " + std::to_string(p) + " shows as \"" + fromString128(shown) + "\"";
        }
        units->release();
        if (!fault.empty()) return failed(fault);
        note += ", a program list of " + std::to_string(list.programCount);
    }
    plugin.reset();
    return released(passed(note));
}

std::vector<std::uint8_t> stateOf(IComponent* component) {
    auto* stream = MemoryStream::create();
    std::vector<std::uint8_t> bytes;
    if (component->getState(stream) == kResultOk) bytes = stream->bytes();
    stream->release();
    return bytes;
}

std::vector<std::uint8_t> stateOf(IEditController* controller) {
    auto* stream = MemoryStream::create();
    std::vector<std::uint8_t> bytes;
    if (controller->getState(stream) == kResultOk) bytes = stream->bytes();
    stream->release();
    return bytes;
}

CheckResult stateRoundTrips(const FormatCheckContext& context) {
    OPEN_OR_FAIL(a);
    std::string error;
    auto b = openPlugin(context, error);
    if (!b) return failed(error);
    // Something other than the start-up state on a.
    for (int i = 0; i < a->parameterCount(); ++i) {
        const HostedParameter p = a->parameter(i);
        a->setValue(i, p.minimum + (p.maximum - p.minimum) * 0.3);
    }
    if (a->programCount() > 1) a->selectProgram(1);
    const auto component = stateOf(a->component());
    const auto controller = stateOf(a->controller());
    if (component.empty()) return failed("the component saves no state");
    const auto before = stateOf(b->component());
    // Damaged streams first: none may change b.
    std::string refused;
    for (int damage = 0; damage < 3; ++damage) {
        std::vector<std::uint8_t> bytes = component;
        if (damage == 0) bytes.resize(bytes.size() / 2);
        if (damage == 1) bytes.clear();
        if (damage == 2)
            for (std::uint8_t& x : bytes) x = 0xFF;
        auto* stream = MemoryStream::create(bytes);
        const bool taken = b->component()->setState(stream) == kResultOk;
        stream->release();
        if (stateOf(b->component()) != before && !taken)
            return failed("a refused component state changed the plug-in");
        if (!taken) refused += damage == 0 ? " short" : damage == 1 ? " empty" : " garbage";
        if (taken) {  // accepted: put b back
            auto* back = MemoryStream::create(before);
            b->component()->setState(back);
            back->release();
        }
    }
    auto* stream = MemoryStream::create(component);
    if (b->component()->setState(stream) != kResultOk) {
        stream->release();
        return failed("the component refuses its own state");
    }
    stream->seek(0, IBStream::kIBSeekSet, nullptr);
    b->controller()->setComponentState(stream);
    stream->release();
    if (!controller.empty()) {
        auto* c = MemoryStream::create(controller);
        const bool ok = b->controller()->setState(c) == kResultOk;
        c->release();
        if (!ok) return failed("the controller refuses its own state");
    }
    if (stateOf(b->component()) != component) return failed("the component's state differs after a round trip");
    if (stateOf(b->controller()) != controller) return failed("the controller's state differs after a round trip");
    for (int i = 0; i < a->parameterCount(); ++i)
        if (a->value(i) != b->value(i)) return failed("parameter " + a->parameter(i).name + " differs after a round trip");
    a.reset();
    b.reset();
    return released(passed(std::to_string(component.size()) + "+" + std::to_string(controller.size()) +
                           " bytes; refused:" + (refused.empty() ? " none" : refused)));
}

// One process call on the processor with the given frames and flags.
bool processRaw(IAudioProcessor* processor, int ins, int outs, int frames, std::uint64_t silence,
                std::vector<float>& buffer, bool buffers = true) {
    std::vector<float*> in(static_cast<std::size_t>(ins)), out(static_cast<std::size_t>(outs));
    buffer.assign(static_cast<std::size_t>((ins + outs) * (frames > 0 ? frames : 1)), 0.0f);
    for (int c = 0; c < ins; ++c) in[static_cast<std::size_t>(c)] = buffer.data() + c * (frames > 0 ? frames : 1);
    for (int c = 0; c < outs; ++c)
        out[static_cast<std::size_t>(c)] = buffer.data() + (ins + c) * (frames > 0 ? frames : 1);
    AudioBusBuffers inBus{}, outBus{};
    inBus.numChannels = ins;
    inBus.silenceFlags = silence;
    inBus.channelBuffers32 = in.data();
    outBus.numChannels = outs;
    outBus.channelBuffers32 = out.data();
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = frames;
    data.numInputs = buffers ? 1 : 0;
    data.numOutputs = buffers ? 1 : 0;
    data.inputs = buffers ? &inBus : nullptr;
    data.outputs = buffers ? &outBus : nullptr;
    if (processor->process(data) != kResultOk) return false;
    for (float x : buffer)
        if (!std::isfinite(x)) return false;
    return true;
}

CheckResult silenceAndEmptyBlocks(const FormatCheckContext& context) {
    OPEN_OR_FAIL(plugin);
    if (!plugin->activate(44100.0, 512)) return failed("activation failed");
    IAudioProcessor* processor = plugin->processor();
    const int ins = plugin->inputChannels(), outs = plugin->outputChannels();
    std::vector<float> buffer;
    if (!processRaw(processor, ins, outs, 512, ~std::uint64_t{0}, buffer)) return failed("silent input flagged as such");
    if (!processRaw(processor, ins, outs, 0, 0, buffer)) return failed("a block of 0 frames");
    if (!processRaw(processor, ins, outs, 0, 0, buffer, false)) return failed("0 frames without buses (a parameter flush)");
    if (!processRaw(processor, ins, outs, 1, 0, buffer)) return failed("a block of 1 frame");
    if (!processRaw(processor, ins, outs, 512, 0, buffer)) return failed("a block after them");
    plugin->deactivate();
    plugin.reset();
    return released(passed("silence flags, 0 frames with and without buses, 1 frame"));
}

CheckResult activationCycles(const FormatCheckContext& context) {
    OPEN_OR_FAIL(plugin);
    IComponent* component = plugin->component();
    IAudioProcessor* processor = plugin->processor();
    const int ins = plugin->inputChannels(), outs = plugin->outputChannels();
    std::vector<float> buffer;
    const double rates[] = {44100.0, 48000.0, 96000.0, 22050.0};
    for (int cycle = 0; cycle < 20; ++cycle) {
        ProcessSetup setup{kRealtime, kSample32, 256 << (cycle % 3), rates[cycle % 4]};
        if (processor->setupProcessing(setup) != kResultOk) return failed("setupProcessing refused");
        if (component->setActive(true) != kResultOk) return failed("setActive(true) refused");
        for (int k = 0; k < 3; ++k) {  // suspend and resume within one activation
            processor->setProcessing(true);
            if (!processRaw(processor, ins, outs, 256, 0, buffer))
                return failed("processing in cycle " + std::to_string(cycle) + " failed or went non-finite");
            processor->setProcessing(false);
        }
        if (component->setActive(false) != kResultOk) return failed("setActive(false) refused");
        component->setActive(false);  // twice: harmless
    }
    plugin.reset();
    return released(passed("20 activations at four rates, three processing runs each"));
}

CheckResult viewCycles(const FormatCheckContext& context) {
    OPEN_OR_FAIL(plugin);
    IEditController* controller = plugin->controller();
    IPlugView* probe = controller->createView("editor");
    if (probe == nullptr) return released(skipped("the plug-in has no view"));
    probe->release();
    for (int k = 0; k < 10; ++k) {
        IPlugView* view = controller->createView("editor");
        if (view == nullptr) return failed("createView failed the " + std::to_string(k + 1) + "th time");
        ViewRect rect{};
        if (view->getSize(&rect) != kResultOk || rect.right <= rect.left || rect.bottom <= rect.top)
            return failed("the view has no size");
#if defined(_WIN32)
        const char* native = kPlatformTypeHWND;
#else
        const char* native = kPlatformTypeX11EmbedWindowID;
#endif
        if (view->isPlatformTypeSupported(native) != kResultTrue) return failed(std::string("no ") + native + " view");
        if (view->removed() == kResultOk) return failed("removed() succeeds before attached()");
        if (view->attached(nullptr, native) == kResultOk) return failed("attached() to no parent succeeds");
        auto* frame = PlugFrame::create();
        view->setFrame(frame);
        view->setFrame(nullptr);
        frame->release();
        view->release();
    }
    // Attached and removed again in a real window, where there is one.
    std::string why;
    std::unique_ptr<EditorParent> parent =
        context.makeEditorParent != nullptr ? context.makeEditorParent("sprinz validate", 400, 300, why) : nullptr;
    if (parent == nullptr) {
        plugin.reset();
        return released(passed("10 views made and released; no window for attach cycles (" + why + ")"));
    }
    for (int k = 0; k < 5; ++k) {
        if (!plugin->openEditor(parent->nativeHandle())) return failed("attach " + std::to_string(k + 1) + " failed");
        for (int i = 0; i < 3; ++i) {
            plugin->idleEditor();
            parent->pump(10);
        }
        plugin->closeEditor();
        parent->pump(10);
    }
    plugin.reset();
    return released(passed("10 views made and released, 5 attach and remove cycles in a window"));
}

}  // namespace

std::vector<FormatCheck> Vst3Plugin::formatChecks() const {
    return {
        {"vst3-factory", factoryAndClasses, false},
        {"vst3-buses", busArrangements, false},
        {"vst3-parameters", parameterConsistency, false},
        {"vst3-state", stateRoundTrips, false},
        {"vst3-silence", silenceAndEmptyBlocks, false},
        {"vst3-activation", activationCycles, false},
        {"vst3-views", viewCycles, false},
    };
}

}  // namespace sprinz::tool
