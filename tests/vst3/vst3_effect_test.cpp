// The VST 3 plug-in driven in process as a host drives it.
#include <cmath>
#include <cstring>
#include <random>

#include "format/effect_instance.h"
#include "plugin/entry.h"
#include "ui/window/window.h"
#include "vst3_test_support.h"

namespace vst3_test {
namespace {

vst::IntPtr VST_CALL quietHost(vst::AEffect*, vst::Int32 opcode, vst::Int32, vst::IntPtr, void*, float) {
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

void fillNoise(std::vector<float>& l, std::vector<float>& r, std::uint32_t seed) {
    for (std::size_t i = 0; i < l.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        l[i] = static_cast<float>(static_cast<int>(seed >> 8) - (1 << 23)) / (1 << 23);
        r[i] = l[i] * 0.5f;
    }
}

struct Change {
    ParamID id;
    int offset;
    float value;  // representable in VST 2.4's float
};

// Sorted by offset within each parameter, as the format requires.
std::vector<std::vector<Change>> randomChanges(int blocks, int frames, std::mt19937& random) {
    std::vector<std::vector<Change>> all(blocks);
    for (auto& block : all) {
        const int n = static_cast<int>(random() % 6);
        for (int k = 0; k < n; ++k) {
            const bool program = random() % 10 == 0;
            const ParamID id = program ? kProgramParameterId : static_cast<ParamID>(random() % 9);
            const float value = program ? static_cast<float>(random() % 10) / 9.0f
                                        : static_cast<float>(random() % 1001) / 1000.0f;
            block.push_back({id, static_cast<int>(random() % (frames + 1)), value});
        }
        std::stable_sort(block.begin(), block.end(), [](const Change& a, const Change& b) {
            return a.id != b.id ? a.id < b.id : a.offset < b.offset;
        });
    }
    return all;
}

TEST_F(Vst3Test, SeededOutputEqualsTheVstEntryWithChangesAtRandomOffsets) {
    const int frames = 512, blocks = 120;
    std::mt19937 random(2024);
    const auto changes = randomChanges(blocks, frames, random);

    // Through the VST 3 entry.
    sprinz::format::EffectInstance::seedRandom(31);
    std::vector<float> viaVst3;
    {
        Plugin plugin;
        plugin.start(44100.0, frames);
        auto* inputs = host::ParameterChanges::create();
        Block block(frames);
        block.data.inputParameterChanges = inputs;
        for (int b = 0; b < blocks; ++b) {
            fillNoise(block.inL, block.inR, 77u + b);
            inputs->clear();
            for (const Change& c : changes[b]) ASSERT_TRUE(inputs->add(c.id, c.offset, c.value));
            ASSERT_EQ(plugin.processor->process(block.data), kResultOk);
            viaVst3.insert(viaVst3.end(), block.outL.begin(), block.outL.end());
            viaVst3.insert(viaVst3.end(), block.outR.begin(), block.outR.end());
        }
        inputs->release();
    }

    // Through the VST 2.4 entry, on the same pieces: each block split at
    // every offset, the changes due there applied in the queues' order.
    sprinz::setRandomSeed(31);
    vst::AEffect* e = VSTPluginMain(&quietHost);
    ASSERT_NE(e, nullptr);
    e->dispatcher(e, vst::effSetSampleRate, 0, 0, nullptr, 44100.0f);
    e->dispatcher(e, vst::effMainsChanged, 0, 0, nullptr, 0.0f);
    e->dispatcher(e, vst::effMainsChanged, 0, 1, nullptr, 0.0f);
    std::vector<float> viaVst2;
    std::vector<float> inL(frames), inR(frames), outL(frames), outR(frames);
    for (int b = 0; b < blocks; ++b) {
        fillNoise(inL, inR, 77u + b);
        std::vector<int> cuts{0, frames};
        for (const Change& c : changes[b]) cuts.push_back(c.offset);
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        std::vector<bool> applied(changes[b].size(), false);
        for (std::size_t k = 0; k < cuts.size(); ++k) {
            for (std::size_t i = 0; i < changes[b].size(); ++i) {
                const Change& c = changes[b][i];
                if (applied[i] || c.offset > cuts[k]) continue;
                applied[i] = true;
                if (c.id == kProgramParameterId)
                    e->dispatcher(e, vst::effSetProgram, 0, std::lround(c.value * 9.0), nullptr, 0.0f);
                else
                    e->setParameter(e, static_cast<vst::Int32>(c.id), c.value);
            }
            if (k + 1 == cuts.size()) break;
            const int from = cuts[k], n = cuts[k + 1] - cuts[k];
            float* in[2] = {inL.data() + from, inR.data() + from};
            float* out[2] = {outL.data() + from, outR.data() + from};
            e->processReplacing(e, in, out, n);
        }
        viaVst2.insert(viaVst2.end(), outL.begin(), outL.end());
        viaVst2.insert(viaVst2.end(), outR.begin(), outR.end());
    }
    e->dispatcher(e, vst::effClose, 0, 0, nullptr, 0.0f);

    ASSERT_EQ(viaVst3.size(), viaVst2.size());
    EXPECT_EQ(std::memcmp(viaVst3.data(), viaVst2.data(), viaVst2.size() * sizeof(float)), 0);
    double energy = 0.0;
    for (float s : viaVst3) energy += static_cast<double>(s) * s;
    EXPECT_GT(energy, 1.0);
}

TEST_F(Vst3Test, ParametersAreTheEffectsWithItsTexts) {
    Plugin plugin;
    auto fx = sprinz::format::EffectInstance::create(nullptr, false);
    ASSERT_EQ(plugin.controller->getParameterCount(), 10);
    for (int i = 0; i < 9; ++i) {
        ParameterInfo info{};
        ASSERT_EQ(plugin.controller->getParameterInfo(i, info), kResultOk);
        const auto expected = fx->parameterInfo(i);
        EXPECT_EQ(info.id, static_cast<ParamID>(i));
        EXPECT_EQ(host::fromString128(info.title), expected.name);
        EXPECT_EQ(host::fromString128(info.units), expected.label);
        EXPECT_EQ(info.stepCount, expected.steps);
        // The defaults are the values a new instance starts with.
        EXPECT_EQ(info.defaultNormalizedValue, fx->normalisedValue(i));
        EXPECT_TRUE(info.flags & ParameterInfo::kCanAutomate);
        EXPECT_EQ(plugin.controller->getParamNormalized(info.id), fx->normalisedValue(i));
        // Every text reads back to the value that shows it.
        for (int k = 0; k <= 20; ++k) {
            const double v = k / 20.0;
            String128 text{};
            ASSERT_EQ(plugin.controller->getParamStringByValue(info.id, v, text), kResultOk);
            EXPECT_EQ(host::fromString128(text), fx->valueText(i, fx->toReal(i, v))) << i;
            double back = -1.0;
            ASSERT_EQ(plugin.controller->getParamValueByString(info.id, text, back), kResultOk);
            String128 again{};
            plugin.controller->getParamStringByValue(info.id, back, again);
            EXPECT_EQ(host::fromString128(again), host::fromString128(text));
        }
        EXPECT_EQ(plugin.controller->normalizedParamToPlain(info.id, 0.25), fx->toReal(i, 0.25));
        EXPECT_EQ(plugin.controller->plainParamToNormalized(info.id, fx->toReal(i, 0.25)),
                  fx->toNormalised(i, fx->toReal(i, 0.25)));
    }
    ParameterInfo program{};
    ASSERT_EQ(plugin.controller->getParameterInfo(9, program), kResultOk);
    EXPECT_EQ(program.id, kProgramParameterId);
    EXPECT_TRUE(program.flags & ParameterInfo::kIsProgramChange);
    EXPECT_EQ(program.stepCount, 9);
    EXPECT_EQ(plugin.controller->getParameterInfo(10, program), kInvalidArgument);
    EXPECT_EQ(plugin.controller->getParameterInfo(-1, program), kInvalidArgument);
    String128 text{};
    EXPECT_EQ(plugin.controller->getParamStringByValue(77, 0.5, text), kInvalidArgument);
    EXPECT_EQ(plugin.controller->getParamStringByValue(0, std::nan(""), text), kInvalidArgument);
    EXPECT_EQ(plugin.controller->setParamNormalized(1, std::nan("")), kInvalidArgument);
    double v = 0.0;
    EXPECT_EQ(plugin.controller->getParamValueByString(0, nullptr, v), kInvalidArgument);
}

TEST_F(Vst3Test, ProgramListHoldsTheBankAndTheProgramParameterSelects) {
    Plugin plugin;
    auto fx = sprinz::format::EffectInstance::create(nullptr, false);
    auto* handler = host::ComponentHandler::create();
    plugin.controller->setComponentHandler(handler);
    ASSERT_EQ(plugin.units->getUnitCount(), 1);
    UnitInfo unit{};
    ASSERT_EQ(plugin.units->getUnitInfo(0, unit), kResultOk);
    EXPECT_EQ(unit.id, kRootUnitId);
    EXPECT_EQ(unit.parentUnitId, kNoParentUnitId);
    ASSERT_EQ(plugin.units->getProgramListCount(), 1);
    ProgramListInfo list{};
    ASSERT_EQ(plugin.units->getProgramListInfo(0, list), kResultOk);
    EXPECT_EQ(list.id, unit.programListId);
    ASSERT_EQ(list.programCount, 10);
    for (int p = 0; p < 10; ++p) {
        String128 name{};
        ASSERT_EQ(plugin.units->getProgramName(list.id, p, name), kResultOk);
        EXPECT_EQ(host::fromString128(name), fx->programName(p));
        String128 shown{};
        plugin.controller->getParamStringByValue(kProgramParameterId, p / 9.0, shown);
        EXPECT_EQ(host::fromString128(shown), fx->programName(p));
    }
    String128 name{};
    EXPECT_EQ(plugin.units->getProgramName(list.id, 10, name), kInvalidArgument);
    EXPECT_EQ(plugin.units->getProgramName(99, 0, name), kInvalidArgument);

    // Selecting a program brings its values at once; the host hears of it
    // with its next call that is not one changing values.
    fx->selectProgram(3);
    ASSERT_EQ(plugin.controller->setParamNormalized(kProgramParameterId, 3 / 9.0), kResultOk);
    EXPECT_EQ(plugin.controller->getParamNormalized(kProgramParameterId), 3 / 9.0);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(plugin.controller->getParamNormalized(i), fx->normalisedValue(i)) << i;
    EXPECT_TRUE(handler->edits().empty());
    plugin.controller->normalizedParamToPlain(0, 0.5);
    plugin.controller->normalizedParamToPlain(0, 0.5);
    const auto edits = handler->edits();
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].kind, 'r');
    EXPECT_EQ(static_cast<int>(edits[0].value), kParamValuesChanged);
    plugin.controller->setComponentHandler(nullptr);
    handler->release();
}

TEST_F(Vst3Test, StateIsTheBankAndBadStreamsChangeNothing) {
    Plugin a, b;
    a.controller->setParamNormalized(kProgramParameterId, 4 / 9.0);
    a.controller->setParamNormalized(1, 0.5);
    auto* saved = host::MemoryStream::create();
    ASSERT_EQ(a.component->getState(saved), kResultOk);
    auto fx = sprinz::format::EffectInstance::create(nullptr, false);
    ASSERT_EQ(saved->bytes().size(), fx->bankSize());

    auto* before = host::MemoryStream::create();
    b.component->getState(before);
    std::vector<std::uint8_t> shorter(saved->bytes().begin(), saved->bytes().end() - 1);
    std::vector<std::uint8_t> garbage(saved->bytes().size(), 0xFF);
    struct Case {
        const char* what;
        host::MemoryStream* stream;
    } cases[] = {
        {"empty", host::MemoryStream::create()},
        {"short", host::MemoryStream::create(shorter)},
        {"garbage", host::MemoryStream::create(garbage)},
        {"failing", host::MemoryStream::create(saved->bytes())},
    };
    cases[3].stream->failAfter(100);
    for (const Case& c : cases) {
        EXPECT_NE(b.component->setState(c.stream), kResultOk) << c.what;
        auto* now = host::MemoryStream::create();
        b.component->getState(now);
        EXPECT_EQ(now->bytes(), before->bytes()) << c.what;
        now->release();
        c.stream->release();
    }
    EXPECT_EQ(b.component->setState(nullptr), kInvalidArgument);
    EXPECT_EQ(a.component->getState(nullptr), kInvalidArgument);

    // A write that fails is reported.
    auto* full = host::MemoryStream::create();
    full->failAfter(10);
    EXPECT_NE(a.component->getState(full), kResultOk);
    full->release();

    // The host's stream may go on past the state: exactly the bank is read.
    std::vector<std::uint8_t> longer(saved->bytes());
    longer.insert(longer.end(), {1, 2, 3});
    auto* load = host::MemoryStream::create(longer);
    ASSERT_EQ(b.component->setState(load), kResultOk);
    EXPECT_EQ(load->position(), saved->bytes().size());
    // The controller's state brings back the current program; the bank's
    // values come with it.
    load->seek(0, IBStream::kIBSeekSet, nullptr);
    EXPECT_EQ(b.controller->setComponentState(load), kResultOk);
    auto* again = host::MemoryStream::create();
    b.component->getState(again);
    EXPECT_EQ(again->bytes(), saved->bytes());
    auto* controllerState = host::MemoryStream::create();
    ASSERT_EQ(a.controller->getState(controllerState), kResultOk);
    std::vector<std::uint8_t> truncated(controllerState->bytes().begin(), controllerState->bytes().end() - 1);
    auto* bad = host::MemoryStream::create(truncated);
    EXPECT_NE(b.controller->setState(bad), kResultOk);
    bad->release();
    EXPECT_EQ(b.controller->getParamNormalized(kProgramParameterId), 0.0);
    controllerState->seek(0, IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ(b.controller->setState(controllerState), kResultOk);
    EXPECT_EQ(b.controller->getParamNormalized(kProgramParameterId), 4 / 9.0);
    EXPECT_EQ(b.controller->getParamNormalized(1), a.controller->getParamNormalized(1));
    controllerState->release();
    for (auto* s : {saved, before, load, again}) s->release();
}

TEST_F(Vst3Test, BusesAreStereoOrMonoAsTheHostAsks) {
    Plugin plugin;
    EXPECT_EQ(plugin.component->getBusCount(kAudio, kInput), 1);
    EXPECT_EQ(plugin.component->getBusCount(kAudio, kOutput), 1);
    EXPECT_EQ(plugin.component->getBusCount(kEvent, kInput), 0);
    BusInfo bus{};
    ASSERT_EQ(plugin.component->getBusInfo(kAudio, kInput, 0, bus), kResultOk);
    EXPECT_EQ(bus.channelCount, 2);
    EXPECT_EQ(plugin.component->getBusInfo(kAudio, kInput, 1, bus), kInvalidArgument);
    EXPECT_EQ(plugin.component->getBusInfo(kEvent, kInput, 0, bus), kInvalidArgument);

    struct Case {
        SpeakerArrangement in, out;
        std::int32_t ins, outs;
        tresult expected;
    } cases[] = {
        {speaker::kStereo, speaker::kStereo, 1, 1, kResultTrue},
        {speaker::kMono, speaker::kStereo, 1, 1, kResultTrue},
        {speaker::kMono, speaker::kMono, 1, 1, kResultTrue},
        {0x3F, speaker::kStereo, 1, 1, kResultFalse},  // 5.1
        {speaker::kStereo, speaker::kStereo, 2, 1, kResultFalse},
        {speaker::kStereo, speaker::kStereo, 0, 1, kResultFalse},
    };
    for (const Case& c : cases) {
        SpeakerArrangement in[2] = {c.in, c.in}, out[1] = {c.out};
        EXPECT_EQ(plugin.processor->setBusArrangements(in, c.ins, out, c.outs), c.expected);
    }
    EXPECT_EQ(plugin.processor->setBusArrangements(nullptr, 1, nullptr, 1), kResultFalse);
    SpeakerArrangement arrangement = 0;
    plugin.processor->getBusArrangement(kInput, 0, arrangement);
    EXPECT_EQ(arrangement, speaker::kMono);
    plugin.component->getBusInfo(kAudio, kOutput, 0, bus);
    EXPECT_EQ(bus.channelCount, 1);

    // Mono in and out: one channel each, the same output as the effect's.
    plugin.start();
    SpeakerArrangement stereo = speaker::kStereo;
    EXPECT_EQ(plugin.processor->setBusArrangements(&stereo, 1, &stereo, 1), kResultFalse);  // while active
    Block block(256);
    block.inBus.numChannels = 1;
    block.outBus.numChannels = 1;
    std::fill(block.inL.begin(), block.inL.end(), 0.25f);
    block.outBus.silenceFlags = 1;
    ASSERT_EQ(plugin.processor->process(block.data), kResultOk);
    EXPECT_EQ(block.outBus.silenceFlags, 0u);
    for (float s : block.outL) ASSERT_TRUE(std::isfinite(s));
    EXPECT_EQ(block.outR, std::vector<float>(256, 0.0f));  // the second channel is not the host's
}

TEST_F(Vst3Test, WrongStatesAndBadArgumentsAreRefused) {
    Plugin plugin;
    Block block(64);
    EXPECT_EQ(plugin.processor->process(block.data), kNotInitialized);
    ProcessSetup bad{kRealtime, kSample32, 512, 0.0};
    EXPECT_EQ(plugin.processor->setupProcessing(bad), kInvalidArgument);
    bad = {kRealtime, 7, 512, 44100.0};
    EXPECT_EQ(plugin.processor->setupProcessing(bad), kInvalidArgument);
    EXPECT_EQ(plugin.processor->setProcessing(true), kResultFalse);
    EXPECT_EQ(plugin.component->initialize(plugin.application), kResultFalse);  // twice

    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(plugin.component->queryInterface(IPlugView::iid.bytes, &object), kNoInterface);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(plugin.component->queryInterface(nullptr, &object), kInvalidArgument);
    EXPECT_EQ(plugin.component->queryInterface(FUnknown::iid.bytes, nullptr), kInvalidArgument);
    // Every interface and its bases lead back to the one object.
    for (const Uid* iid : {&FUnknown::iid, &IPluginBase::iid, &IComponent::iid, &IAudioProcessor::iid,
                           &IEditController::iid, &IUnitInfo::iid}) {
        FUnknown* got = nullptr;
        ASSERT_EQ(plugin.component->queryInterface(iid->bytes, reinterpret_cast<void**>(&got)), kResultOk);
        auto* back = host::queryInterface<IComponent>(got);
        EXPECT_EQ(back, plugin.component);
        back->release();
        got->release();
    }

    plugin.start();
    // Zero frames carry parameter changes only; no buffers at all is fine then.
    auto* changes = host::ParameterChanges::create();
    changes->add(8, 0, 0.25);
    changes->add(kProgramParameterId, 5, 1.0);
    changes->add(4242, 0, 0.5);  // no such parameter
    ProcessData flush{};
    flush.numSamples = 0;
    flush.inputParameterChanges = changes;
    EXPECT_EQ(plugin.processor->process(flush), kResultOk);
    EXPECT_EQ(plugin.controller->getParamNormalized(kProgramParameterId), 1.0);
    changes->clear();
    changes->add(8, 0, 0.25);
    EXPECT_EQ(plugin.processor->process(flush), kResultOk);
    EXPECT_EQ(plugin.controller->getParamNormalized(8), 0.25);
    // Offsets out of the block come at its ends; NaN is ignored.
    block.data.inputParameterChanges = changes;
    changes->clear();
    changes->add(3, -40, 0.1);
    changes->add(3, 1000, 0.9);
    changes->add(5, 10, std::nan(""));
    EXPECT_EQ(plugin.processor->process(block.data), kResultOk);
    EXPECT_NEAR(plugin.controller->getParamNormalized(3), 0.9, 1e-6);
    block.data.numSamples = -1;
    EXPECT_EQ(plugin.processor->process(block.data), kInvalidArgument);
    block.data.numSamples = 64;
    block.data.symbolicSampleSize = kSample64;  // not what was set up
    EXPECT_EQ(plugin.processor->process(block.data), kInvalidArgument);
    block.data.symbolicSampleSize = kSample32;
    block.outBus.channelBuffers32 = nullptr;
    EXPECT_EQ(plugin.processor->process(block.data), kResultOk);
    changes->release();

    // Repeated activation and processing switches.
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(plugin.processor->setProcessing(false), kResultOk);
        EXPECT_EQ(plugin.component->setActive(false), kResultOk);
        EXPECT_EQ(plugin.component->setActive(true), kResultOk);
        EXPECT_EQ(plugin.processor->setProcessing(true), kResultOk);
    }
    EXPECT_GT(plugin.processor->getTailSamples(), 0u);
    EXPECT_EQ(plugin.processor->getLatencySamples(), 0u);
    EXPECT_EQ(plugin.processor->canProcessSampleSize(kSample64), kResultTrue);
}

TEST_F(Vst3Test, DoublePrecisionMatchesTheEffectsOwn) {
    const int frames = 300;
    sprinz::format::EffectInstance::seedRandom(5);
    std::vector<double> l(frames), r(frames);
    {
        Plugin plugin;
        plugin.start(48000.0, frames, kSample64);
        std::vector<double> inL(frames), inR(frames);
        for (int i = 0; i < frames; ++i) inL[i] = inR[i] = std::sin(i * 0.05);
        double* ins[2] = {inL.data(), inR.data()};
        double* outs[2] = {l.data(), r.data()};
        AudioBusBuffers in{}, out{};
        in.numChannels = out.numChannels = 2;
        in.channelBuffers64 = ins;
        out.channelBuffers64 = outs;
        ProcessData data{};
        data.symbolicSampleSize = kSample64;
        data.numSamples = frames;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &in;
        data.outputs = &out;
        ASSERT_EQ(plugin.processor->process(data), kResultOk);
    }
    sprinz::format::EffectInstance::seedRandom(5);
    auto fx = sprinz::format::EffectInstance::create(nullptr, false);
    fx->setSampleRate(48000.0);
    fx->setChannels(2, 2);
    fx->reset();
    std::vector<double> inL(frames), inR(frames), oL(frames), oR(frames);
    for (int i = 0; i < frames; ++i) inL[i] = inR[i] = std::sin(i * 0.05);
    double* ins[2] = {inL.data(), inR.data()};
    double* outs[2] = {oL.data(), oR.data()};
    fx->process(ins, outs, frames);
    EXPECT_EQ(l, oL);
    EXPECT_EQ(r, oR);
}

// The host's window the view is attached to: a window of the in-process
// model in the unit tests, an HWND on Windows.
class ParentWindow : public sprinz::Window {
public:
    void prepareCreate(platform::CreationRecord& record) override {
        record.style = static_cast<std::int32_t>(0x00CF0000u);
        record.width = 400;
        record.height = 300;
    }
};

TEST_F(Vst3Test, ViewIsTheFixedSizeEditorAttachedAndRemovedAgain) {
    Plugin plugin;
    EXPECT_EQ(plugin.controller->createView("other"), nullptr);
    EXPECT_EQ(plugin.controller->createView(nullptr), nullptr);
    IPlugView* view = plugin.controller->createView("editor");
    ASSERT_NE(view, nullptr);
    ViewRect rect{};
    ASSERT_EQ(view->getSize(&rect), kResultOk);
    EXPECT_EQ(rect.right - rect.left, 332);
    EXPECT_EQ(rect.bottom - rect.top, 202);
    EXPECT_EQ(view->canResize(), kResultFalse);
    ViewRect other{10, 10, 500, 500};
    EXPECT_EQ(view->checkSizeConstraint(&other), kResultTrue);
    EXPECT_EQ(other.right - other.left, 332);
#if defined(_WIN32)
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeHWND), kResultTrue);
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultFalse);
    const char* native = kPlatformTypeHWND;
#else
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeHWND), kResultFalse);
    const char* native = kPlatformTypeX11EmbedWindowID;
#endif
    EXPECT_EQ(view->isPlatformTypeSupported(nullptr), kResultFalse);
    EXPECT_EQ(view->removed(), kResultFalse);  // never attached

    ParentWindow parent;
    ASSERT_NE(parent.create(nullptr), nullptr);
    auto* frame = host::PlugFrame::create();
    ASSERT_EQ(view->setFrame(frame), kResultOk);
    EXPECT_EQ(view->attached(nullptr, native), kInvalidArgument);
    EXPECT_EQ(view->attached(parent.handle(), "NSView"), kInvalidArgument);
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(view->attached(parent.handle(), native), kResultOk) << k;
        EXPECT_EQ(view->attached(parent.handle(), native), kResultFalse);
        // A second view cannot open the one editor meanwhile.
        IPlugView* second = plugin.controller->createView("editor");
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->attached(parent.handle(), native), kResultFalse);
        second->release();
#if !defined(_WIN32)
        EXPECT_EQ(frame->timerCount(), 1u);
#endif
        frame->runTimers();
        EXPECT_EQ(view->removed(), kResultOk);
        EXPECT_EQ(frame->timerCount(), 0u);
    }
    // Released while attached: the view takes itself down.
    ASSERT_EQ(view->attached(parent.handle(), native), kResultOk);
    view->setFrame(nullptr);
    view->release();
    frame->release();
    parent.destroy();
}

}  // namespace
}  // namespace vst3_test

namespace vst3_test {
namespace {

// The editor's edits, as the effect reports them: to the handler at once,
// and into the next block's output parameter changes.
TEST_F(Vst3Test, EditorEditsReachTheHandlerAndTheOutputChanges) {
    Plugin plugin;
    auto* handler = host::ComponentHandler::create();
    plugin.controller->setComponentHandler(handler);
    plugin.start();
    auto* effect = static_cast<Vst3Effect*>(static_cast<ComponentStates*>(plugin.component));
    sprinz::format::HostEvents* events = effect->instance().events();
    ASSERT_NE(events, nullptr);
    events->beginEdit(2);
    events->parameterEdited(2, 0.5, 12.5);
    events->parameterEdited(2, 0.75, 18.75);
    events->endEdit(2);
    const auto edits = handler->edits();
    ASSERT_EQ(edits.size(), 4u);
    EXPECT_EQ(edits[0].kind, 'b');
    EXPECT_EQ(edits[1].kind, 'p');
    EXPECT_EQ(edits[1].id, 2u);
    EXPECT_EQ(edits[1].value, 0.5);
    EXPECT_EQ(edits[3].kind, 'e');

    auto* outputs = host::ParameterChanges::create();
    Block block(128);
    block.data.outputParameterChanges = outputs;
    ASSERT_EQ(plugin.processor->process(block.data), kResultOk);
    ASSERT_EQ(outputs->getParameterCount(), 1);
    IParamValueQueue* queue = outputs->getParameterData(0);
    EXPECT_EQ(queue->getParameterId(), 2u);
    ASSERT_EQ(queue->getPointCount(), 2);
    std::int32_t offset = -1;
    double value = 0.0;
    queue->getPoint(1, offset, value);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(value, 0.75);
    // Delivered once.
    outputs->clear();
    plugin.processor->process(block.data);
    EXPECT_EQ(outputs->getParameterCount(), 0);
    // A program change in the block reports the program's values.
    auto* inputs = host::ParameterChanges::create();
    inputs->add(kProgramParameterId, 20, 1 / 9.0);
    block.data.inputParameterChanges = inputs;
    plugin.processor->process(block.data);
    ASSERT_EQ(outputs->getParameterCount(), 9);
    for (int q = 0; q < 9; ++q) {
        IParamValueQueue* values = outputs->getParameterData(q);
        values->getPoint(0, offset, value);
        EXPECT_EQ(offset, 127);
        EXPECT_EQ(value, plugin.controller->getParamNormalized(values->getParameterId()));
    }
    inputs->release();
    outputs->release();
    plugin.controller->setComponentHandler(nullptr);
    handler->release();
}

}  // namespace
}  // namespace vst3_test
