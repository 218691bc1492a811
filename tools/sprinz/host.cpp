#include "host.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "options.h"

namespace sprinz::tool {

namespace {

// The callback carries no user pointer the host could own, and the effect
// calls it before its record is known, so it serves the one host alive.
EffectHost* activeHost = nullptr;

// Loaded plug-ins stay mapped until the process ends: a library that links
// its own C++ runtime keeps allocations for the life of the process, and
// unloading it would only strand them.
platform::DynamicLibrary* keepLoaded() {
    static auto* kept = new std::vector<platform::DynamicLibrary*>();
    kept->push_back(new platform::DynamicLibrary());
    return kept->back();
}

vst::IntPtr VST_CALL hostCallback(vst::AEffect*, vst::Int32 opcode, vst::Int32 index, vst::IntPtr,
                                  void*, float) {
    switch (opcode) {
    case vst::audioMasterVersion:
        return kHostVstVersion;
    case vst::audioMasterPinConnected: {
        const int connected = activeHost != nullptr ? activeHost->connectedPins() : 2;
        return index >= 0 && index < connected ? 0 : 1;
    }
    default:
        return 0;
    }
}

bool equalIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

EffectHost::EffectHost() { activeHost = this; }

EffectHost::~EffectHost() {
    close();
    if (activeHost == this) activeHost = nullptr;
}

bool EffectHost::load(const BuiltInEffect& builtIn, const std::optional<std::string>& path,
                      std::optional<std::uint64_t> seed, std::string& error) {
    if (!path) {
        if (seed && builtIn.seed != nullptr) builtIn.seed(*seed);
        return start(builtIn.entry, error);
    }
    description_ = *path;
    library_ = keepLoaded();
    if (!library_->open(path->c_str())) {
        error = "cannot load plug-in " + *path + ": " + library_->errorText();
        return false;
    }
    void* symbol = library_->symbol("VSTPluginMain");
    if (symbol == nullptr) symbol = library_->symbol("main");
    if (symbol == nullptr) {
        error = "cannot load plug-in " + *path + ": it exports neither VSTPluginMain nor main";
        return false;
    }
    return start(reinterpret_cast<vst::EntryProc>(symbol), error);
}

bool EffectHost::start(vst::EntryProc entry, std::string& error) {
    const std::string what =
        library_ != nullptr ? "plug-in " + description_ : std::string("the built-in effect");
    vst::AEffect* effect = entry != nullptr ? entry(&hostCallback) : nullptr;
    if (effect == nullptr) {
        error = "cannot start " + what + ": its entry point answered no effect";
        return false;
    }
    if (effect->magic != vst::kEffectMagic) {
        char text[96];
        std::snprintf(text, sizeof text, ": its record has the wrong magic number 0x%08x",
                      static_cast<unsigned>(effect->magic));
        error = "cannot start " + what + text;
        return false;  // not a record we can talk to, not even to close it
    }
    effect_ = effect;
    dispatch(vst::effOpen);
    return true;
}

vst::IntPtr EffectHost::dispatch(vst::Int32 opcode, vst::Int32 index, vst::IntPtr value, void* ptr,
                                 float opt) {
    if (effect_ == nullptr || effect_->dispatcher == nullptr) return 0;
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

std::string EffectHost::text(vst::Int32 opcode, vst::Int32 index) {
    // Far more room than any limit, for effects that write past theirs.
    char buffer[512];
    std::memset(buffer, 0, sizeof buffer);
    dispatch(opcode, index, 0, buffer);
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

void EffectHost::setMains(bool on) {
    dispatch(vst::effMainsChanged, 0, on ? 1 : 0);
    mainsOn_ = on;
}

void EffectHost::close() {
    if (effect_ == nullptr) return;
    if (mainsOn_) setMains(false);
    dispatch(vst::effClose);
    effect_ = nullptr;
}

int EffectHost::findParameter(const std::string& name) {
    for (vst::Int32 i = 0; i < effect_->numParams; ++i)
        if (equalIgnoringCase(text(vst::effGetParamName, i), name)) return i;
    return -1;
}

int EffectHost::findProgram(const std::string& text, std::string& error) {
    const int count = effect_->numPrograms;
    const bool negative = text.size() > 1 && text[0] == '-';
    std::uint64_t index = 0;
    if (parseUnsigned(negative ? text.substr(1) : text, UINT64_MAX, index)) {
        if (!negative && index < static_cast<std::uint64_t>(count)) return static_cast<int>(index);
        error = "program " + text +
                (count > 0 ? " is out of range 0 to " + std::to_string(count - 1)
                           : std::string(" does not exist: the effect has no programs"));
        return -1;
    }
    for (vst::Int32 i = 0; i < count; ++i)
        if (equalIgnoringCase(this->text(vst::effGetProgramNameIndexed, i), text)) return i;
    error = "the effect has no program named '" + text + "'";
    return -1;
}

}  // namespace sprinz::tool
