#include "plugin/plugin_base.h"

#include <cstring>

#include "plugin/text_util.h"

namespace sprinz {

namespace {
constexpr std::size_t kListStep = 32;
}

PluginBase::PluginBase(vst::HostCallback host, vst::Int32 programs, vst::Int32 parameters)
    : AudioEffectX(host, programs, parameters), bank_(parameters_) {
    parameters_.reserve(kListStep);
    features_.reserve(kListStep);
    commands_.reserve(kListStep);
    parameters_.resize(parameters > 0 ? static_cast<std::size_t>(parameters) : 0);
}

PluginBase::~PluginBase() = default;

void PluginBase::resume() {
    resetEngine();
    AudioEffectX::resume();
}

void PluginBase::writeParameter(int index, double value) {
    if (!isParameterIndex(index)) return;
    parameters_[index]->store(currentCell(index), value);
    bank_.refreshTexts(curProgram_, index);
    parameterChanged(index);
    applyParameters(false);
}

void PluginBase::writeParameterText(int index, const char* text) {
    if (!isParameterIndex(index) || text == nullptr) return;
    parameters_[index]->parse(currentCell(index), text);
    bank_.refreshTexts(curProgram_, index);
    parameterChanged(index);
    applyParameters(false);
}

void PluginBase::reportAutomation(int index) {
    if (host_ == nullptr || !isParameterIndex(index)) return;
    callHost(vst::audioMasterAutomate, index, 0, nullptr, getParameter(index));
}

void PluginBase::setParameter(vst::Int32 index, float value) { writeParameter(index, value); }

float PluginBase::getParameter(vst::Int32 index) { return static_cast<float>(storedValue(index)); }

double PluginBase::storedValue(int index) const {
    return isParameterIndex(index) ? parameters_[index]->load(currentCell(index)) : 0.0;
}

double PluginBase::steppedValue(int index) const {
    return isParameterIndex(index) ? parameters_[index]->loadStepped(currentCell(index)) : 0.0;
}

double PluginBase::realValue(int index) const {
    return isParameterIndex(index) ? parameters_[index]->loadReal(currentCell(index)) : 0.0;
}

const char* PluginBase::displayText(int index) const {
    return isParameterIndex(index) ? bank_.displayText(curProgram_, index) : "";
}

const char* PluginBase::labelledText(int index) const {
    return isParameterIndex(index) ? bank_.labelledText(curProgram_, index) : "";
}

int PluginBase::findParameter(const char* name) const {
    for (int i = 0; i < static_cast<int>(parameters_.size()); ++i)
        if (parameters_[i] && equalsIgnoringCase(parameters_[i]->name(), name)) return i;
    return -1;
}

void PluginBase::setProgram(vst::Int32 program) {
    if (program >= 0 && program < bank_.programCount()) curProgram_ = program;
    applyParameters(false);
}

void PluginBase::setProgramName(char* name) {
    if (name == nullptr || curProgram_ < 0 || curProgram_ >= bank_.programCount()) return;
    bank_.setName(curProgram_, name);
}

void PluginBase::getProgramName(char* name) { bank_.copyName(curProgram_, name); }

bool PluginBase::getProgramNameIndexed(vst::Int32 /*category*/, vst::Int32 index, char* text) {
    if (text == nullptr || index < 0 || index >= bank_.programCount()) return false;
    bank_.copyName(index, text);
    return true;
}

void PluginBase::getParameterName(vst::Int32 index, char* text) {
    copyText(text, isParameterIndex(index) ? parameters_[index]->name() : "", vst::kMaxParamStrLen + 1);
}

void PluginBase::getParameterLabel(vst::Int32 index, char* text) {
    copyText(text, isParameterIndex(index) ? parameters_[index]->label() : "", vst::kMaxParamStrLen + 1);
}

void PluginBase::getParameterDisplay(vst::Int32 index, char* text) {
    if (text == nullptr) return;
    const char* cached = displayText(index);
    // Hosts give 33 bytes; a longer text is shown cut, with an ellipsis.
    constexpr std::size_t kLimit = vst::kMaxEffectNameLen;  // 32 characters
    if (std::strlen(cached) >= kLimit) {
        std::memcpy(text, cached, kLimit - 3);
        std::memcpy(text + kLimit - 3, "...", 4);
    } else {
        copyText(text, cached, kLimit + 1);
    }
}

bool PluginBase::string2parameter(vst::Int32 index, char* text) {
    if (!isParameterIndex(index)) return false;
    const bool accepts = parameters_[index]->acceptsText();
    if (accepts && text != nullptr) writeParameterText(index, text);
    return accepts;
}

vst::Int32 PluginBase::getChunk(void** data, bool isPreset) {
    if (data == nullptr) return 0;
    if (isPreset) {
        *data = bank_.record(curProgram_);
        return bank_.stride();
    }
    *data = bank_.data();
    return bank_.totalSize();
}

vst::Int32 PluginBase::setChunk(void* data, vst::Int32 byteSize, bool isPreset) {
    const vst::Int32 size = isPreset ? bank_.stride() : bank_.totalSize();
    // A chunk shorter than a record or the bank is not ours; take nothing
    // rather than read past what the host handed over.
    if (data == nullptr || byteSize < size) return 0;
    std::memmove(isPreset ? bank_.record(curProgram_) : bank_.data(), data, static_cast<std::size_t>(size));
    bank_.refreshAllTexts();
    applyParameters(false);
    return size;
}

bool PluginBase::getEffectName(char* name) {
    const char* text = effectName();
    if (text == nullptr || name == nullptr) return false;
    copyText(name, text, vst::kMaxEffectNameLen + 1);
    return true;
}

bool PluginBase::getVendorString(char* text) {
    const char* vendor = vendorName();
    if (vendor == nullptr || text == nullptr) return false;
    copyText(text, vendor, vst::kMaxVendorStrLen + 1);
    return true;
}

bool PluginBase::getProductString(char* text) {
    const char* product = productName();
    if (product == nullptr || text == nullptr) return false;
    copyText(text, product, vst::kMaxProductStrLen + 1);
    return true;
}

void PluginBase::addFeature(const char* name, const char* type, void* data) {
    if (features_.size() == features_.capacity()) features_.reserve(features_.size() + kListStep);
    features_.push_back(Feature{name != nullptr ? name : "", type != nullptr ? type : "", data});
}

void PluginBase::addCommand(const char* name) {
    if (commands_.size() == commands_.capacity()) commands_.reserve(commands_.size() + kListStep);
    commands_.emplace_back(name != nullptr ? name : "");
}

}  // namespace sprinz
