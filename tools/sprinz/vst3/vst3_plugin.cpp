// The VST 3 backend of the hosted plug-in interface: loads the bundle's
// binary for this platform, makes the first audio effect class of its
// factory, and drives it as a host does (component, processor, controller
// on the same object or a separate one, parameter changes in queues, the
// view in the host's window).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "vst3_plugin.h"

namespace sprinz::tool {

namespace {

using namespace sprinz::vst3;
using namespace vst3host;

#if defined(_WIN32)
#if defined(_WIN64)
constexpr const char* kArchitecture = "x86_64-win";
#else
constexpr const char* kArchitecture = "x86-win";
#endif
constexpr const char* kBinarySuffix = ".vst3";
constexpr const char* kViewType = "HWND";
#else
constexpr const char* kArchitecture = "x86_64-linux";
constexpr const char* kBinarySuffix = ".so";
constexpr const char* kViewType = "X11EmbedWindowID";
#endif

// A class id in its canonical text, the four 32-bit words in hexadecimal:
// the same on every platform, though Windows keeps the bytes as a GUID.
std::string hex(const char* bytes) {
    const auto b = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
    std::uint32_t words[4];
    for (int w = 0; w < 4; ++w) words[w] = b(4 * w) << 24 | b(4 * w + 1) << 16 | b(4 * w + 2) << 8 | b(4 * w + 3);
#if SPRINZ_VST3_COM
    words[0] = b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
    words[1] = b(4) << 16 | b(5) << 24 | b(6) | b(7) << 8;
#endif
    char text[33];
    std::snprintf(text, sizeof text, "%08X%08X%08X%08X", static_cast<unsigned>(words[0]),
                  static_cast<unsigned>(words[1]), static_cast<unsigned>(words[2]), static_cast<unsigned>(words[3]));
    return text;
}

// A module is loaded once and stays loaded for the life of the process, as
// hosts keep them: its entry is called on the first load and its exit never
// (unloading a library that links its C++ runtime in loses that runtime's
// buffers, and a module's threads or callbacks may outlive its last
// instance).
platform::DynamicLibrary* loadModule(const std::string& binary, std::string& error) {
    static auto* loaded = new std::map<std::string, platform::DynamicLibrary*>();
    if (auto it = loaded->find(binary); it != loaded->end()) return it->second;
    auto library = std::make_unique<platform::DynamicLibrary>();
    if (!library->open(binary.c_str())) {
        error = "cannot load " + binary + ": " + library->errorText();
        return nullptr;
    }
#if defined(_WIN32)
    using InitDll = bool (*)();
    if (auto init = reinterpret_cast<InitDll>(library->symbol("InitDll")); init != nullptr && !init()) {
        error = binary + ": InitDll failed";
        return nullptr;
    }
#else
    using ModuleEntry = bool (*)(void*);
    if (auto entry = reinterpret_cast<ModuleEntry>(library->symbol("ModuleEntry"));
        entry != nullptr && !entry(library->handle())) {
        error = binary + ": ModuleEntry failed";
        return nullptr;
    }
#endif
    return (*loaded)[binary] = library.release();
}

}  // namespace

std::string Vst3Plugin::identifier() const { return hex(classId_); }

std::string Vst3Plugin::binaryOf(const std::string& bundle) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path path(bundle);
    while (!path.empty() && !path.has_filename()) path = path.parent_path();
    if (!fs::is_directory(path, error)) return bundle;
    return (path / "Contents" / kArchitecture / (path.stem().string() + kBinarySuffix)).string();
}

bool Vst3Plugin::open(const std::string& bundle, std::string& error) {
    const std::string binary = binaryOf(bundle);
    library_ = loadModule(binary, error);
    if (library_ == nullptr) return false;
    using GetFactory = IPluginFactory* (*)();
    auto getFactory = reinterpret_cast<GetFactory>(library_->symbol("GetPluginFactory"));
    factory_ = getFactory != nullptr ? getFactory() : nullptr;
    if (factory_ == nullptr) {
        error = binary + ": no plug-in factory";
        return false;
    }
    PFactoryInfo factoryInfo{};
    if (factory_->getFactoryInfo(&factoryInfo) == kResultOk) vendor_ = factoryInfo.vendor;
    IPluginFactory2* factory2 = queryInterface<IPluginFactory2>(factory_);
    const std::int32_t classes = factory_->countClasses();
    bool found = false;
    for (std::int32_t i = 0; i < classes && !found; ++i) {
        PClassInfo info{};
        if (factory_->getClassInfo(i, &info) != kResultOk || std::strncmp(info.category, "Audio Module Class", 32) != 0)
            continue;
        found = true;
        std::memcpy(classId_, info.cid, 16);
        name_.assign(info.name, strnlen(info.name, sizeof info.name));
        PClassInfo2 info2{};
        if (factory2 != nullptr && factory2->getClassInfo2(i, &info2) == kResultOk) {
            if (info2.vendor[0] != '\0') vendor_.assign(info2.vendor, strnlen(info2.vendor, sizeof info2.vendor));
            version_.assign(info2.version, strnlen(info2.version, sizeof info2.version));
        }
    }
    if (factory2 != nullptr) factory2->release();
    if (!found) {
        error = binary + ": no audio effect class in the factory";
        return false;
    }
    void* object = nullptr;
    if (factory_->createInstance(classId_, IComponent::iid.bytes, &object) != kResultOk || object == nullptr) {
        error = binary + ": the factory makes no component";
        return false;
    }
    component_ = static_cast<IComponent*>(object);
    application_ = HostApplication::create();
    if (component_->initialize(application_) != kResultOk) {
        error = binary + ": the component does not initialise";
        return false;
    }
    processor_ = queryInterface<IAudioProcessor>(component_);
    if (processor_ == nullptr) {
        error = binary + ": the component is no audio processor";
        return false;
    }
    controller_ = queryInterface<IEditController>(component_);
    if (controller_ == nullptr) {
        Tuid controllerId{};
        object = nullptr;
        if (component_->getControllerClassId(controllerId) == kResultOk &&
            factory_->createInstance(controllerId, IEditController::iid.bytes, &object) == kResultOk && object) {
            controller_ = static_cast<IEditController*>(object);
            separateController_ = true;
            controller_->initialize(application_);
            // The controller learns the component's values from its state.
            auto* state = MemoryStream::create();
            if (component_->getState(state) == kResultOk) {
                state->seek(0, IBStream::kIBSeekSet, nullptr);
                controller_->setComponentState(state);
            }
            state->release();
        }
    }
    if (controller_ == nullptr) {
        error = binary + ": no edit controller";
        return false;
    }
    handler_ = ComponentHandler::create();
    controller_->setComponentHandler(handler_);
    inputChanges_ = ParameterChanges::create();
    outputChanges_ = ParameterChanges::create();

    const std::int32_t count = controller_->getParameterCount();
    for (std::int32_t i = 0; i < count; ++i) {
        Parameter p{};
        if (controller_->getParameterInfo(i, p.info) != kResultOk) continue;
        if (p.info.flags & ParameterInfo::kIsProgramChange) {
            programParameter_ = p.info.id;
            hasProgramParameter_ = true;
            continue;
        }
        if (p.info.flags & ParameterInfo::kIsHidden) continue;
        parameters_.push_back(p);
    }
    if (IUnitInfo* units = queryInterface<IUnitInfo>(controller_)) {
        UnitInfo root{};
        ProgramListInfo list{};
        for (std::int32_t u = 0; u < units->getUnitCount(); ++u)
            if (units->getUnitInfo(u, root) == kResultOk && root.id == kRootUnitId) programList_ = root.programListId;
        for (std::int32_t l = 0; l < units->getProgramListCount(); ++l)
            if (units->getProgramListInfo(l, list) == kResultOk && list.id == programList_)
                programCount_ = list.programCount;
        units->release();
    }
    view_ = controller_->createView("editor");
    return true;
}

void Vst3Plugin::close() {
    closeEditor();
    if (view_ != nullptr) view_->release();
    view_ = nullptr;
    if (active_) deactivate();
    if (controller_ != nullptr) {
        controller_->setComponentHandler(nullptr);
        if (separateController_) controller_->terminate();
        controller_->release();
    }
    if (processor_ != nullptr) processor_->release();
    if (component_ != nullptr) {
        component_->terminate();
        component_->release();
    }
    if (frame_ != nullptr) frame_->release();
    for (FUnknown* f : std::initializer_list<FUnknown*>{outputChanges_, inputChanges_, handler_,
                                                        application_, factory_})
        if (f != nullptr) f->release();
    controller_ = nullptr;
    processor_ = nullptr;
    component_ = nullptr;
    frame_ = nullptr;
    outputChanges_ = inputChanges_ = nullptr;
    handler_ = nullptr;
    application_ = nullptr;
    factory_ = nullptr;
    library_ = nullptr;  // stays loaded: see loadModule
}

int Vst3Plugin::channels(std::int32_t direction) const {
    BusInfo bus{};
    if (component_->getBusCount(kAudio, direction) < 1 || component_->getBusInfo(kAudio, direction, 0, bus) != kResultOk)
        return 0;
    return bus.channelCount;
}

HostedParameter Vst3Plugin::parameter(int index) const {
    HostedParameter out;
    if (index < 0 || index >= parameterCount()) return out;
    const ParameterInfo& info = parameters_[index].info;
    out.id = std::to_string(info.id);
    out.name = fromString128(info.title);
    out.unit = fromString128(info.units);
    out.minimum = controller_->normalizedParamToPlain(info.id, 0.0);
    out.maximum = controller_->normalizedParamToPlain(info.id, 1.0);
    out.defaultValue = controller_->normalizedParamToPlain(info.id, info.defaultNormalizedValue);
    out.steps = info.stepCount;
    out.toggle = info.stepCount == 1;
    out.automatable = (info.flags & ParameterInfo::kCanAutomate) != 0;
    return out;
}

double Vst3Plugin::value(int index) const {
    if (index < 0 || index >= parameterCount()) return 0.0;
    const ParamID id = parameters_[index].info.id;
    return controller_->normalizedParamToPlain(id, controller_->getParamNormalized(id));
}

void Vst3Plugin::setValue(int index, double plain) {
    if (index < 0 || index >= parameterCount()) return;
    const double normalised = toNormalised(index, plain);
    controller_->setParamNormalized(parameters_[index].info.id, normalised);
    pending_.push_back({0, index, plain});
}

std::optional<std::string> Vst3Plugin::valueText(int index, double plain) const {
    if (index < 0 || index >= parameterCount()) return std::nullopt;
    String128 text{};
    if (controller_->getParamStringByValue(parameters_[index].info.id, toNormalised(index, plain), text) != kResultOk)
        return std::nullopt;
    return fromString128(text);
}

std::optional<double> Vst3Plugin::textValue(int index, const std::string& text) const {
    if (index < 0 || index >= parameterCount()) return std::nullopt;
    String128 wide{};
    for (std::size_t i = 0; i < text.size() && i < 127; ++i) wide[i] = static_cast<unsigned char>(text[i]);
    double normalised = 0.0;
    const ParamID id = parameters_[index].info.id;
    if (controller_->getParamValueByString(id, wide, normalised) != kResultOk) return std::nullopt;
    return controller_->normalizedParamToPlain(id, normalised);
}

std::string Vst3Plugin::programName(int program) const {
    IUnitInfo* units = queryInterface<IUnitInfo>(controller_);
    if (units == nullptr) return {};
    String128 name{};
    const bool ok = units->getProgramName(programList_, program, name) == kResultOk;
    units->release();
    return ok ? fromString128(name) : std::string();
}

bool Vst3Plugin::selectProgram(int program) {
    if (!hasProgramParameter_ || program < 0 || program >= programCount_) return false;
    const double normalised = programCount_ > 1 ? static_cast<double>(program) / (programCount_ - 1) : 0.0;
    if (controller_->setParamNormalized(programParameter_, normalised) != kResultOk) return false;
    pending_.push_back({0, -1, normalised});  // -1: the program parameter, normalised
    return true;
}

// The host's saved state: the component's bytes (with their length in
// front, four bytes little-endian) and then the controller's.
std::optional<std::vector<std::uint8_t>> Vst3Plugin::saveState() {
    auto* component = MemoryStream::create();
    auto* controller = MemoryStream::create();
    std::optional<std::vector<std::uint8_t>> out;
    if (component_->getState(component) == kResultOk && controller_->getState(controller) == kResultOk) {
        const auto size = static_cast<std::uint32_t>(component->bytes().size());
        std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
                                        static_cast<std::uint8_t>(size >> 16), static_cast<std::uint8_t>(size >> 24)};
        bytes.insert(bytes.end(), component->bytes().begin(), component->bytes().end());
        bytes.insert(bytes.end(), controller->bytes().begin(), controller->bytes().end());
        out = std::move(bytes);
    }
    component->release();
    controller->release();
    return out;
}

bool Vst3Plugin::restoreState(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 4) return false;
    const std::uint32_t size = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    if (size > bytes.size() - 4) return false;
    auto* component = MemoryStream::create(std::vector<std::uint8_t>(bytes.begin() + 4, bytes.begin() + 4 + size));
    auto* controller = MemoryStream::create(std::vector<std::uint8_t>(bytes.begin() + 4 + size, bytes.end()));
    bool ok = component_->setState(component) == kResultOk;
    if (ok) {
        component->seek(0, IBStream::kIBSeekSet, nullptr);
        ok = controller_->setComponentState(component) == kResultOk;
    }
    if (ok && !controller->bytes().empty()) ok = controller_->setState(controller) == kResultOk;
    component->release();
    controller->release();
    return ok;
}

bool Vst3Plugin::activate(double sampleRate, int maxFrames) {
    if (active_) deactivate();
    ProcessSetup setup{kOffline, kSample32, maxFrames, sampleRate};
    if (processor_->setupProcessing(setup) != kResultOk) return false;
    if (component_->setActive(true) != kResultOk) return false;
    active_ = true;
    processor_->setProcessing(true);
    return true;
}

void Vst3Plugin::deactivate() {
    if (!active_) return;
    processor_->setProcessing(false);
    component_->setActive(false);
    active_ = false;
}

bool Vst3Plugin::process(const float* const* inputs, float* const* outputs, int frames,
                         const std::vector<ParameterEvent>& events) {
    if (!active_) return false;
    inputChanges_->clear();
    outputChanges_->clear();
    for (const ParameterEvent& e : pending_) {
        if (e.index < 0)
            inputChanges_->add(programParameter_, 0, e.value);
        else
            inputChanges_->add(parameters_[e.index].info.id, 0, toNormalised(e.index, e.value));
    }
    pending_.clear();
    for (const ParameterEvent& e : events) {
        if (e.index < 0 || e.index >= parameterCount()) continue;
        const double normalised = toNormalised(e.index, e.value);
        controller_->setParamNormalized(parameters_[e.index].info.id, normalised);
        inputChanges_->add(parameters_[e.index].info.id, e.frame, normalised);
    }
    AudioBusBuffers in{}, out{};
    in.numChannels = inputChannels();
    in.channelBuffers32 = const_cast<float**>(inputs);
    out.numChannels = outputChannels();
    out.channelBuffers32 = const_cast<float**>(outputs);
    ProcessData data{};
    data.processMode = kOffline;
    data.symbolicSampleSize = kSample32;
    data.numSamples = frames;
    data.numInputs = inputs != nullptr ? 1 : 0;
    data.numOutputs = 1;
    data.inputs = &in;
    data.outputs = &out;
    data.inputParameterChanges = inputChanges_;
    data.outputParameterChanges = outputChanges_;
    return processor_->process(data) == kResultOk;
}

bool Vst3Plugin::editorSize(int& width, int& height) {
    ViewRect rect{};
    if (view_ == nullptr || view_->getSize(&rect) != kResultOk) return false;
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
    return true;
}

bool Vst3Plugin::openEditor(void* parent) {
    if (view_ == nullptr || viewAttached_) return false;
    if (frame_ == nullptr) frame_ = PlugFrame::create();
    view_->setFrame(frame_);
    viewAttached_ = view_->attached(parent, kViewType) == kResultOk;
    return viewAttached_;
}

void Vst3Plugin::idleEditor() {
    if (viewAttached_ && frame_ != nullptr) frame_->runTimers();
}

void Vst3Plugin::closeEditor() {
    if (!viewAttached_) return;
    view_->removed();
    view_->setFrame(nullptr);
    viewAttached_ = false;
}

std::unique_ptr<HostedPlugin> openVst3Plugin(const std::string& bundle, std::string& error) {
    auto plugin = std::make_unique<Vst3Plugin>();
    if (!plugin->open(bundle, error)) return nullptr;
    return plugin;
}

}  // namespace sprinz::tool
