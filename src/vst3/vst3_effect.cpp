#include "vst3/vst3_effect.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "vst3/vst3_text.h"
#include "vst3/vst3_view.h"

namespace sprinz::vst3 {

namespace {

std::atomic<int> liveObjects{0};

template <typename Interface>
bool is(const char* iid) {
    return Interface::iid.matches(iid);
}

}  // namespace

int liveObjectCount() { return liveObjects.load(); }
void countObject(int delta) { liveObjects.fetch_add(delta); }

// The editor's calls, passed on to the host's component handler (on the
// user-interface thread, where they come from) and queued for the next
// process call's output parameter changes. The queue has one writer (this
// thread) and one reader (the audio thread); when it is full an edit goes
// to the handler only.
class Vst3Effect::Events final : public format::HostEvents {
public:
    explicit Events(Vst3Effect& owner) : owner_(owner) {}

    void parameterEdited(int index, double normalised, double) override {
        if (owner_.handler_ != nullptr) owner_.handler_->performEdit(static_cast<ParamID>(index), normalised);
        const unsigned head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) >= kCapacity) return;
        edits_[head % kCapacity] = {static_cast<ParamID>(index), normalised};
        head_.store(head + 1, std::memory_order_release);
    }
    void beginEdit(int index) override {
        if (owner_.handler_ != nullptr) owner_.handler_->beginEdit(static_cast<ParamID>(index));
    }
    void endEdit(int index) override {
        if (owner_.handler_ != nullptr) owner_.handler_->endEdit(static_cast<ParamID>(index));
    }

    // The audio thread: each queued edit at offset 0 of this block.
    void flush(IParameterChanges* out) {
        unsigned tail = tail_.load(std::memory_order_relaxed);
        const unsigned head = head_.load(std::memory_order_acquire);
        for (; tail != head; ++tail) {
            const Edit& edit = edits_[tail % kCapacity];
            if (out != nullptr) {
                std::int32_t queueIndex = 0, pointIndex = 0;
                if (IParamValueQueue* queue = out->addParameterData(edit.id, queueIndex))
                    queue->addPoint(0, edit.value, pointIndex);
            }
        }
        tail_.store(tail, std::memory_order_release);
    }

private:
    struct Edit {
        ParamID id;
        double value;
    };
    static constexpr unsigned kCapacity = 256;
    Vst3Effect& owner_;
    Edit edits_[kCapacity] = {};
    std::atomic<unsigned> head_{0}, tail_{0};
};

class Vst3Effect::HostChange {
public:
    explicit HostChange(Vst3Effect& owner) : owner_(owner) { ++owner_.hostChanges_; }
    ~HostChange() { --owner_.hostChanges_; }
    HostChange(const HostChange&) = delete;
    HostChange& operator=(const HostChange&) = delete;

private:
    Vst3Effect& owner_;
};

Vst3Effect::Vst3Effect() { countObject(1); }

Vst3Effect::~Vst3Effect() {
    instance_.reset();
    if (handler_ != nullptr) handler_->release();
    if (context_ != nullptr) context_->release();
    countObject(-1);
}

Vst3Effect* Vst3Effect::create() {
    Vst3Effect* self = new (std::nothrow) Vst3Effect();
    if (self == nullptr) return nullptr;
    self->events_.reset(new (std::nothrow) Events(*self));
    if (self->events_ != nullptr) self->instance_ = format::EffectInstance::create(self->events_.get(), true);
    if (self->instance_ == nullptr) {
        self->release();
        return nullptr;
    }
    try {
        for (int i = 0; i < self->instance_->parameterCount(); ++i)
            self->initialValues_.push_back(self->instance_->normalisedValue(i));
    } catch (...) {
        self->release();
        return nullptr;
    }
    return self;
}

// --- FUnknown ---------------------------------------------------------------

tresult Vst3Effect::queryInterface(const Tuid iid, void** object) {
    if (object == nullptr) return kInvalidArgument;
    *object = nullptr;
    if (iid == nullptr) return kInvalidArgument;
    if (is<FUnknown>(iid) || is<IPluginBase>(iid) || is<IComponent>(iid))
        *object = static_cast<IComponent*>(static_cast<ComponentStates*>(this));
    else if (is<IAudioProcessor>(iid))
        *object = static_cast<IAudioProcessor*>(this);
    else if (is<IEditController>(iid))
        *object = static_cast<IEditController*>(static_cast<ControllerStates*>(this));
    else if (is<IUnitInfo>(iid))
        *object = static_cast<IUnitInfo*>(this);
    else
        return kNoInterface;
    addRef();
    return kResultOk;
}

std::uint32_t Vst3Effect::addRef() { return references_.fetch_add(1) + 1; }

std::uint32_t Vst3Effect::release() {
    const std::uint32_t left = references_.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return left;
}

// --- IPluginBase ------------------------------------------------------------

tresult Vst3Effect::initialize(FUnknown* context) {
    if (context_ != nullptr) return kResultFalse;  // initialised twice
    if (context != nullptr) {
        context->addRef();
        context_ = context;
    }
    return kResultOk;
}

tresult Vst3Effect::terminate() {
    if (active_) setActive(false);
    setComponentHandler(nullptr);
    if (context_ != nullptr) context_->release();
    context_ = nullptr;
    return kResultOk;
}

// --- IComponent -------------------------------------------------------------

tresult Vst3Effect::getControllerClassId(Tuid) {
    return kResultFalse;  // the component is its own controller
}

tresult Vst3Effect::setIoMode(std::int32_t) { return kResultOk; }

std::int32_t Vst3Effect::getBusCount(std::int32_t type, std::int32_t direction) {
    return type == kAudio && (direction == kInput || direction == kOutput) ? 1 : 0;
}

tresult Vst3Effect::getBusInfo(std::int32_t type, std::int32_t direction, std::int32_t index, BusInfo& bus) {
    if (type != kAudio || (direction != kInput && direction != kOutput) || index != 0) return kInvalidArgument;
    const SpeakerArrangement arrangement = direction == kInput ? inputArrangement_ : outputArrangement_;
    bus.mediaType = kAudio;
    bus.direction = direction;
    bus.channelCount = arrangement == speaker::kMono ? 1 : 2;
    toUtf16(direction == kInput ? "Input" : "Output", bus.name, 128);
    bus.busType = kMain;
    bus.flags = BusInfo::kDefaultActive;
    return kResultOk;
}

tresult Vst3Effect::getRoutingInfo(RoutingInfo&, RoutingInfo&) { return kNotImplemented; }

tresult Vst3Effect::activateBus(std::int32_t type, std::int32_t direction, std::int32_t index, TBool) {
    return type == kAudio && (direction == kInput || direction == kOutput) && index == 0 ? kResultOk
                                                                                         : kInvalidArgument;
}

tresult Vst3Effect::setActive(TBool state) {
    if ((state != 0) == active_) return kResultOk;
    if (state != 0) {
        instance_->setSampleRate(sampleRate_);
        instance_->setChannels(inputArrangement_ == speaker::kMono ? 1 : 2,
                               outputArrangement_ == speaker::kMono ? 1 : 2);
    } else {
        processing_ = false;
    }
    active_ = state != 0;
    return kResultOk;
}

namespace {

// Reads exactly `bytes.size()` bytes: a host's stream may hold more of its
// own after ours.
bool readAll(IBStream* stream, std::vector<unsigned char>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        std::int32_t got = 0;
        const std::int32_t want = static_cast<std::int32_t>(bytes.size() - done);
        if (stream->read(bytes.data() + done, want, &got) != kResultOk || got <= 0 || got > want) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool writeAll(IBStream* stream, std::vector<unsigned char>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        std::int32_t wrote = 0;
        const std::int32_t want = static_cast<std::int32_t>(bytes.size() - done);
        if (stream->write(bytes.data() + done, want, &wrote) != kResultOk || wrote <= 0 || wrote > want)
            return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// The controller's state: a tag and the current program, little-endian.
constexpr unsigned char kControllerTag[4] = {'S', 'p', 'z', '1'};
constexpr std::size_t kControllerStateSize = 8;

}  // namespace

bool Vst3Effect::bankIsSound(const std::vector<unsigned char>& bytes) const {
    // Tried on an instance of its own, so that the real one changes only
    // once the bytes are known to be good.
    auto trial = format::EffectInstance::create(nullptr, false);
    if (trial == nullptr || !trial->restoreBank(bytes.data(), bytes.size())) return false;
    for (int p = 0; p < trial->programCount(); ++p) {
        trial->selectProgram(p);
        for (int i = 0; i < trial->parameterCount(); ++i) {
            const double stored = trial->normalisedValue(i);
            const double real = trial->value(i);
            if (!(stored >= 0.0 && stored <= 1.0) || !std::isfinite(real)) return false;
        }
    }
    return true;
}

tresult Vst3Effect::setComponentBytes(IBStream* state) {
    if (state == nullptr) return kInvalidArgument;
    const HostChange change(*this);
    std::vector<unsigned char> bytes;
    try {
        bytes.resize(instance_->bankSize());
    } catch (...) {
        return kOutOfMemory;
    }
    if (!readAll(state, bytes) || !bankIsSound(bytes)) return kResultFalse;
    return instance_->restoreBank(bytes.data(), bytes.size()) ? kResultOk : kResultFalse;
}

tresult Vst3Effect::getComponentBytes(IBStream* state) {
    if (state == nullptr) return kInvalidArgument;
    std::vector<unsigned char> bytes = instance_->saveBank();
    if (bytes.empty()) return kInternalError;
    return writeAll(state, bytes) ? kResultOk : kResultFalse;
}

tresult Vst3Effect::setControllerBytes(IBStream* state) {
    if (state == nullptr) return kInvalidArgument;
    const HostChange change(*this);
    std::vector<unsigned char> bytes(kControllerStateSize);
    if (!readAll(state, bytes) || std::memcmp(bytes.data(), kControllerTag, 4) != 0) return kResultFalse;
    const std::uint32_t program = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | static_cast<std::uint32_t>(bytes[7]) << 24;
    if (program >= static_cast<std::uint32_t>(instance_->programCount())) return kResultFalse;
    instance_->selectProgram(static_cast<int>(program));
    return kResultOk;
}

tresult Vst3Effect::getControllerBytes(IBStream* state) {
    if (state == nullptr) return kInvalidArgument;
    const std::uint32_t program = static_cast<std::uint32_t>(instance_->currentProgram());
    std::vector<unsigned char> bytes(kControllerTag, kControllerTag + 4);
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<unsigned char>(program >> (8 * k)));
    return writeAll(state, bytes) ? kResultOk : kResultFalse;
}

// --- IAudioProcessor --------------------------------------------------------

tresult Vst3Effect::setBusArrangements(SpeakerArrangement* inputs, std::int32_t numIns,
                                       SpeakerArrangement* outputs, std::int32_t numOuts) {
    if (active_) return kResultFalse;
    if (numIns != 1 || numOuts != 1 || inputs == nullptr || outputs == nullptr) return kResultFalse;
    const auto fits = [](SpeakerArrangement a) { return a == speaker::kMono || a == speaker::kStereo; };
    if (!fits(inputs[0]) || !fits(outputs[0])) return kResultFalse;
    inputArrangement_ = inputs[0];
    outputArrangement_ = outputs[0];
    return kResultTrue;
}

tresult Vst3Effect::getBusArrangement(std::int32_t direction, std::int32_t index, SpeakerArrangement& arrangement) {
    if (index != 0 || (direction != kInput && direction != kOutput)) return kInvalidArgument;
    arrangement = direction == kInput ? inputArrangement_ : outputArrangement_;
    return kResultOk;
}

tresult Vst3Effect::canProcessSampleSize(std::int32_t size) {
    return size == kSample32 || size == kSample64 ? kResultTrue : kResultFalse;
}

std::uint32_t Vst3Effect::getLatencySamples() { return 0; }

tresult Vst3Effect::setupProcessing(ProcessSetup& setup) {
    if (active_) return kResultFalse;
    if (!(setup.sampleRate > 0.0) || !std::isfinite(setup.sampleRate) ||
        canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue)
        return kInvalidArgument;
    sampleRate_ = setup.sampleRate;
    sampleSize_ = setup.symbolicSampleSize;
    return kResultOk;
}

tresult Vst3Effect::setProcessing(TBool state) {
    if (!active_) return state != 0 ? kResultFalse : kResultOk;
    if (state != 0 && !processing_) instance_->reset();  // a fresh start, as on a VST 2.4 resume
    processing_ = state != 0;
    return kResultOk;
}

bool Vst3Effect::isParameter(ParamID id) const {
    return id == kProgramParameterId || id < static_cast<ParamID>(instance_->parameterCount());
}

void Vst3Effect::applyChange(ParamID id, ParamValue value) {
    if (!std::isfinite(value)) return;
    if (id == kProgramParameterId) {
        const int last = instance_->programCount() - 1;
        const double clamped = value < 0.0 ? 0.0 : value > 1.0 ? 1.0 : value;
        instance_->selectProgram(static_cast<int>(std::lround(clamped * last)));
    } else if (id < static_cast<ParamID>(instance_->parameterCount())) {
        instance_->setNormalisedValue(static_cast<int>(id), value);
    }
}

template <typename Sample>
void Vst3Effect::render(ProcessData& data, int offset, int frames) {
    AudioBusBuffers& out = data.outputs[0];
    Sample** outChannels = reinterpret_cast<Sample**>(out.channelBuffers32);
    Sample* outs[2] = {outChannels[0] + offset, (out.numChannels > 1 ? outChannels[1] : outChannels[0]) + offset};
    Sample* ins[2] = {outs[0], outs[1]};
    const bool haveInput = data.numInputs > 0 && data.inputs != nullptr && data.inputs[0].numChannels > 0 &&
                           data.inputs[0].channelBuffers32 != nullptr;
    if (haveInput) {
        Sample** inChannels = reinterpret_cast<Sample**>(data.inputs[0].channelBuffers32);
        const int n = data.inputs[0].numChannels;
        if (inChannels[0] == nullptr || (n > 1 && inChannels[1] == nullptr)) return;
        ins[0] = inChannels[0] + offset;
        ins[1] = (n > 1 ? inChannels[1] : inChannels[0]) + offset;
    } else {
        // No input bus: silence in, through the output buffers.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < frames; ++i) outs[c][i] = 0;
    }
    instance_->process(ins, outs, frames);
}

template <typename Sample>
void Vst3Effect::processBlock(ProcessData& data) {
    const int frames = data.numSamples;
    // Each queue's next point; queues past the first kMaxQueues are applied
    // at the start of the block.
    constexpr int kMaxQueues = 32;
    struct Cursor {
        IParamValueQueue* queue;
        ParamID id;
        std::int32_t count, next;
    } cursors[kMaxQueues];
    int queues = 0;
    if (IParameterChanges* changes = data.inputParameterChanges) {
        const std::int32_t count = changes->getParameterCount();
        for (std::int32_t q = 0; q < count; ++q) {
            IParamValueQueue* queue = changes->getParameterData(q);
            if (queue == nullptr) continue;
            const ParamID id = queue->getParameterId();
            if (!isParameter(id)) continue;
            const std::int32_t points = queue->getPointCount();
            if (points <= 0) continue;
            if (queues < kMaxQueues) {
                cursors[queues++] = {queue, id, points, 0};
            } else {
                std::int32_t offset = 0;
                ParamValue value = 0.0;
                if (queue->getPoint(points - 1, offset, value) == kResultOk) applyChange(id, value);
            }
        }
    }
    const bool canRender = frames > 0 && data.numOutputs > 0 && data.outputs != nullptr &&
                           data.outputs[0].numChannels > 0 && data.outputs[0].channelBuffers32 != nullptr &&
                           data.outputs[0].channelBuffers32[0] != nullptr &&
                           (data.outputs[0].numChannels < 2 || data.outputs[0].channelBuffers32[1] != nullptr);
    int done = 0;
    for (;;) {
        // Every point due by `done`, then the frames up to the next one.
        int until = frames;
        for (int q = 0; q < queues; ++q) {
            Cursor& c = cursors[q];
            while (c.next < c.count) {
                std::int32_t offset = 0;
                ParamValue value = 0.0;
                if (c.queue->getPoint(c.next, offset, value) != kResultOk) {
                    c.next = c.count;
                    break;
                }
                if (offset > done && done < frames) {
                    if (offset < until) until = offset;
                    break;
                }
                applyChange(c.id, value);
                ++c.next;
            }
        }
        if (done >= frames) break;
        if (canRender) render<Sample>(data, done, until - done);
        done = until;
    }
    if (canRender) data.outputs[0].silenceFlags = 0;
}

tresult Vst3Effect::process(ProcessData& data) {
    if (data.numSamples < 0) return kInvalidArgument;
    if (!active_) return kNotInitialized;
    if (data.numSamples > 0 && (data.symbolicSampleSize != sampleSize_)) return kInvalidArgument;
    const int program = instance_->currentProgram();
    if (data.symbolicSampleSize == kSample64)
        processBlock<double>(data);
    else
        processBlock<float>(data);
    events_->flush(data.outputParameterChanges);
    // A program the host changed here brought new values: the host hears
    // them as the plug-in's own changes at the block's end.
    if (instance_->currentProgram() != program && data.outputParameterChanges != nullptr) {
        const std::int32_t last = data.numSamples > 0 ? data.numSamples - 1 : 0;
        for (int i = 0; i < instance_->parameterCount(); ++i) {
            std::int32_t queueIndex = 0, pointIndex = 0;
            if (IParamValueQueue* queue = data.outputParameterChanges->addParameterData(static_cast<ParamID>(i), queueIndex))
                queue->addPoint(last, instance_->normalisedValue(i), pointIndex);
        }
    }
    return kResultOk;
}

std::uint32_t Vst3Effect::getTailSamples() { return static_cast<std::uint32_t>(instance_->tailFrames()); }

// --- IEditController --------------------------------------------------------

tresult Vst3Effect::setComponentState(IBStream* state) {
    const HostChange change(*this);
    // The controller's values are the component's own: nothing to read.
    return state != nullptr ? kResultOk : kInvalidArgument;
}

std::int32_t Vst3Effect::getParameterCount() { return instance_->parameterCount() + 1; }

tresult Vst3Effect::getParameterInfo(std::int32_t index, ParameterInfo& info) {
    deliverNotifications();
    const int count = instance_->parameterCount();
    if (index < 0 || index > count) return kInvalidArgument;
    info = ParameterInfo{};
    info.unitId = kRootUnitId;
    if (index == count) {
        info.id = kProgramParameterId;
        toUtf16("Program", info.title, 128);
        toUtf16("Program", info.shortTitle, 128);
        info.stepCount = instance_->programCount() - 1;
        info.defaultNormalizedValue = 0.0;
        info.flags = ParameterInfo::kIsProgramChange | ParameterInfo::kIsList | ParameterInfo::kCanAutomate;
        return kResultOk;
    }
    const format::ParameterInfo p = instance_->parameterInfo(index);
    info.id = static_cast<ParamID>(index);
    toUtf16(p.name, info.title, 128);
    toUtf16(p.name, info.shortTitle, 128);
    toUtf16(p.label, info.units, 128);
    info.stepCount = p.steps;
    info.defaultNormalizedValue = initialValues_[static_cast<std::size_t>(index)];
    info.flags = ParameterInfo::kCanAutomate | (p.toggle ? ParameterInfo::kIsList : 0);
    return kResultOk;
}

tresult Vst3Effect::getParamStringByValue(ParamID id, ParamValue normalised, String128 text) {
    deliverNotifications();
    if (text == nullptr || !isParameter(id) || !std::isfinite(normalised)) return kInvalidArgument;
    if (id == kProgramParameterId) {
        const int last = instance_->programCount() - 1;
        const double clamped = normalised < 0.0 ? 0.0 : normalised > 1.0 ? 1.0 : normalised;
        toUtf16(instance_->programName(static_cast<int>(std::lround(clamped * last))), text, 128);
        return kResultOk;
    }
    const int index = static_cast<int>(id);
    toUtf16(instance_->valueText(index, instance_->toReal(index, normalised)), text, 128);
    return kResultOk;
}

tresult Vst3Effect::getParamValueByString(ParamID id, TChar* text, ParamValue& normalised) {
    deliverNotifications();
    if (text == nullptr || !isParameter(id)) return kInvalidArgument;
    const std::string typed = fromUtf16(text, 128);
    if (id == kProgramParameterId) {
        const int count = instance_->programCount();
        for (int p = 0; p < count; ++p) {
            if (instance_->programName(p) == typed) {
                normalised = static_cast<double>(p) / (count - 1);
                return kResultOk;
            }
        }
        return kResultFalse;
    }
    const int index = static_cast<int>(id);
    double real = 0.0;
    if (!instance_->textToValue(index, typed.c_str(), real)) return kResultFalse;
    normalised = instance_->toNormalised(index, real);
    return kResultOk;
}

ParamValue Vst3Effect::normalizedParamToPlain(ParamID id, ParamValue normalised) {
    deliverNotifications();
    if (id == kProgramParameterId) return std::floor(normalised * (instance_->programCount() - 1) + 0.5);
    return isParameter(id) ? instance_->toReal(static_cast<int>(id), normalised) : normalised;
}

ParamValue Vst3Effect::plainParamToNormalized(ParamID id, ParamValue plain) {
    deliverNotifications();
    if (id == kProgramParameterId) return plain / (instance_->programCount() - 1);
    return isParameter(id) ? instance_->toNormalised(static_cast<int>(id), plain) : plain;
}

ParamValue Vst3Effect::getParamNormalized(ParamID id) {
    if (id == kProgramParameterId)
        return static_cast<double>(instance_->currentProgram()) / (instance_->programCount() - 1);
    return isParameter(id) ? instance_->normalisedValue(static_cast<int>(id)) : 0.0;
}

tresult Vst3Effect::setParamNormalized(ParamID id, ParamValue normalised) {
    if (!isParameter(id) || !std::isfinite(normalised)) return kInvalidArgument;
    const HostChange change(*this);
    const int program = instance_->currentProgram();
    applyChange(id, normalised);
    // A new program brings all the values with it: getParamNormalized
    // answers them from now on, and the host hears of them once it has
    // returned from this call (a host may hold a lock around it that its
    // restartComponent takes too).
    if (id == kProgramParameterId && instance_->currentProgram() != program) valuesChangedPending_.store(true);
    return kResultOk;
}

void Vst3Effect::deliverNotifications() {
    if (!valuesChangedPending_.load() || hostChanges_.load() != 0 || handler_ == nullptr) return;
    if (valuesChangedPending_.exchange(false)) handler_->restartComponent(kParamValuesChanged);
}

tresult Vst3Effect::setComponentHandler(IComponentHandler* handler) {
    if (handler == handler_) return kResultOk;
    if (handler != nullptr) handler->addRef();
    if (handler_ != nullptr) handler_->release();
    handler_ = handler;
    return kResultOk;
}

IPlugView* Vst3Effect::createView(const char* name) {
    if (name == nullptr || std::string(name) != "editor" || !instance_->hasEditor()) return nullptr;
    return new (std::nothrow) Vst3View(this);
}

bool Vst3Effect::claimEditor(Vst3View* view) {
    if (editorView_ != nullptr) return false;
    editorView_ = view;
    return true;
}

void Vst3Effect::releaseEditor(Vst3View* view) {
    if (editorView_ == view) editorView_ = nullptr;
}

// --- IUnitInfo --------------------------------------------------------------

std::int32_t Vst3Effect::getUnitCount() { return 1; }

tresult Vst3Effect::getUnitInfo(std::int32_t index, UnitInfo& info) {
    if (index != 0) return kInvalidArgument;
    info.id = kRootUnitId;
    info.parentUnitId = kNoParentUnitId;
    toUtf16("Root", info.name, 128);
    info.programListId = kProgramListId;
    return kResultOk;
}

std::int32_t Vst3Effect::getProgramListCount() { return 1; }

tresult Vst3Effect::getProgramListInfo(std::int32_t index, ProgramListInfo& info) {
    if (index != 0) return kInvalidArgument;
    info.id = kProgramListId;
    toUtf16("Programs", info.name, 128);
    info.programCount = instance_->programCount();
    return kResultOk;
}

tresult Vst3Effect::getProgramName(std::int32_t listId, std::int32_t program, String128 name) {
    if (listId != kProgramListId || program < 0 || program >= instance_->programCount() || name == nullptr)
        return kInvalidArgument;
    toUtf16(instance_->programName(program), name, 128);
    return kResultOk;
}

tresult Vst3Effect::getProgramInfo(std::int32_t, std::int32_t, const char*, String128) { return kResultFalse; }

tresult Vst3Effect::hasProgramPitchNames(std::int32_t, std::int32_t) { return kResultFalse; }

tresult Vst3Effect::getProgramPitchName(std::int32_t, std::int32_t, std::int16_t, String128) { return kResultFalse; }

std::int32_t Vst3Effect::getSelectedUnit() { return kRootUnitId; }

tresult Vst3Effect::selectUnit(std::int32_t unitId) { return unitId == kRootUnitId ? kResultOk : kInvalidArgument; }

tresult Vst3Effect::getUnitByBus(std::int32_t type, std::int32_t direction, std::int32_t index, std::int32_t,
                                 std::int32_t& unitId) {
    if (type != kAudio || (direction != kInput && direction != kOutput) || index != 0) return kInvalidArgument;
    unitId = kRootUnitId;
    return kResultOk;
}

tresult Vst3Effect::setUnitProgramData(std::int32_t, std::int32_t, IBStream*) { return kNotImplemented; }

}  // namespace sprinz::vst3
