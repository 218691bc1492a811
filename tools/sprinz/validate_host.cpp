#include "validate_host.h"

#include <cstdio>
#include <cstring>

#include "platform/host_services.h"

namespace sprinz::tool {

namespace {

// Edits in progress per parameter would need a table per instance; a
// running balance over all of them catches an endEdit without a beginEdit.
std::atomic<int> openEdits{0};

vst::IntPtr VST_CALL validateCallback(vst::AEffect*, vst::Int32 opcode, vst::Int32, vst::IntPtr, void*, float) {
    CallbackCounts& counts = callbackCounts();
    switch (opcode) {
    case vst::audioMasterVersion:
        return 2400;
    case vst::audioMasterPinConnected:
        return 0;  // every pin connected
    case vst::audioMasterAutomate:
        ++counts.automate;
        return 0;
    case vst::audioMasterBeginEdit:
        ++counts.beginEdit;
        ++openEdits;
        return 0;
    case vst::audioMasterEndEdit:
        ++counts.endEdit;
        if (--openEdits < 0) {
            ++counts.unbalancedEdits;
            openEdits = 0;
        }
        return 0;
    default:
        return 0;
    }
}

}  // namespace

CallbackCounts& callbackCounts() {
    static CallbackCounts counts;
    return counts;
}

vst::EntryProc loadEntry(const std::string& path, std::string& error) {
    // Kept mapped until the process ends, as hosts keep plug-ins.
    static auto* library = new platform::DynamicLibrary();
    if (!library->open(path.c_str())) {
        error = "cannot load plug-in " + path + ": " + library->errorText();
        return nullptr;
    }
    void* symbol = library->symbol("VSTPluginMain");
    if (symbol == nullptr) symbol = library->symbol("main");
    if (symbol == nullptr) error = "cannot load plug-in " + path + ": it exports neither VSTPluginMain nor main";
    return reinterpret_cast<vst::EntryProc>(symbol);
}

std::unique_ptr<Instance> Instance::create(const ValidateTarget& target, std::string& error) {
    vst::AEffect* effect = target.entry != nullptr ? target.entry(&validateCallback) : nullptr;
    if (effect == nullptr) {
        error = "the entry point answered no effect";
        return nullptr;
    }
    if (effect->magic != vst::kEffectMagic) {
        char text[80];
        std::snprintf(text, sizeof text, "the record has the wrong magic number 0x%08x",
                      static_cast<unsigned>(effect->magic));
        error = text;
        return nullptr;
    }
    if (effect->dispatcher == nullptr) {
        error = "the record has no dispatcher";
        return nullptr;
    }
    std::unique_ptr<Instance> instance(new Instance(*effect));
    instance->dispatch(vst::effOpen);
    return instance;
}

Instance::~Instance() {
    stop();
    dispatch(vst::effClose);
}

vst::IntPtr Instance::dispatch(vst::Int32 opcode, vst::Int32 index, vst::IntPtr value, void* ptr, float opt) {
    return effect_.dispatcher(&effect_, opcode, index, value, ptr, opt);
}

void Instance::setParameter(vst::Int32 index, float value) {
    if (effect_.setParameter != nullptr) effect_.setParameter(&effect_, index, value);
}

float Instance::getParameter(vst::Int32 index) {
    return effect_.getParameter != nullptr ? effect_.getParameter(&effect_, index) : 0.0f;
}

std::string Instance::text(vst::Int32 opcode, vst::Int32 index, int limit, std::string& fault) {
    return askText(effect_, opcode, index, limit, fault);
}

void Instance::start(float sampleRate, int blockSize) {
    stop();
    dispatch(vst::effSetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch(vst::effSetBlockSize, 0, blockSize);
    dispatch(vst::effMainsChanged, 0, 1);
    on_ = true;
}

void Instance::stop() {
    if (!on_) return;
    dispatch(vst::effMainsChanged, 0, 0);
    on_ = false;
}

bool Instance::hasDouble() const {
    return (effect_.flags & vst::effFlagsCanDoubleReplacing) != 0 && effect_.processDoubleReplacing != nullptr;
}

std::vector<std::uint8_t> Instance::chunk(bool preset) {
    void* data = nullptr;
    const vst::IntPtr size = dispatch(vst::effGetChunk, preset ? 1 : 0, 0, &data);
    if (size <= 0 || data == nullptr) return {};
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return std::vector<std::uint8_t>(bytes, bytes + size);
}

}  // namespace sprinz::tool
