#include "format/effect_instance.h"

#include <cmath>
#include <cstring>

#include "editor/plugin_editor.h"
#include "plugin/entry.h"
#include "plugin/granular_effect.h"
#include "plugin/parameter.h"
#include "plugin/program_bank.h"

namespace sprinz::format {

namespace {

// The longest a grain can still sound once the input stops: it may have
// just begun a 60 ms recording, then waits up to a quarter of it and plays
// it back at down to a quarter speed (two octaves down), 315 ms in all.
constexpr double kTailSeconds = 0.32;

// The effect talks to its host through the VST 2.4 callback; here the
// "host" is the instance, found through the record's user field.
vst::IntPtr VST_CALL bridge(vst::AEffect* e, vst::Int32 opcode, vst::Int32 index, vst::IntPtr value,
                            void* /*ptr*/, float /*opt*/) {
    if (opcode == vst::audioMasterVersion) return 2400;
    const EffectInstance* self = e != nullptr ? static_cast<const EffectInstance*>(e->user) : nullptr;
    if (self == nullptr) return 0;  // while the effect is being built: every pin connected
    switch (opcode) {
    case vst::audioMasterPinConnected:
        // 0 means connected.
        return index < (value == 0 ? self->inputChannels() : self->outputChannels()) ? 0 : 1;
    case vst::audioMasterAutomate:
        if (self->events() != nullptr)
            self->events()->parameterEdited(index, self->normalisedValue(index), self->value(index));
        return 0;
    case vst::audioMasterBeginEdit:
        if (self->events() != nullptr) self->events()->beginEdit(index);
        return 1;
    case vst::audioMasterEndEdit:
        if (self->events() != nullptr) self->events()->endEdit(index);
        return 1;
    default:
        return 0;
    }
}

const RangeParameter* asRange(const Parameter* p) { return dynamic_cast<const RangeParameter*>(p); }

}  // namespace

EffectInstance::EffectInstance(HostEvents* events) : events_(events) {}

EffectInstance::~EffectInstance() {
    if (effect_ == nullptr) return;
    if (editorOpen_) closeEditor();
    delete effect_;
}

std::unique_ptr<EffectInstance> EffectInstance::create(HostEvents* events, bool withEditor) {
    std::unique_ptr<EffectInstance> self;
    try {
        self.reset(new EffectInstance(events));
    } catch (...) {
        return nullptr;
    }
    self->effect_ = createEffectInstance(&bridge, withEditor);
    if (self->effect_ == nullptr) return nullptr;
    self->effect_->getAeffect()->user = self.get();
    return self;
}

void EffectInstance::seedRandom(std::uint64_t seed) { setRandomSeed(seed); }

int EffectInstance::parameterCount() const { return effect_->parameterCount(); }

ParameterInfo EffectInstance::parameterInfo(int index) const {
    ParameterInfo info;
    const Parameter* p = effect_->parameter(index);
    if (p == nullptr) return info;
    info.name = p->name();
    info.label = p->label();
    info.precision = p->precision();
    info.defaultValue = p->toReal(p->defaultNormalised());
    if (const RangeParameter* range = asRange(p)) {
        info.minimum = range->minimum();
        info.maximum = range->maximum();
        info.steps = range->steps();
        info.integer = info.steps > 0 && info.steps == static_cast<int>(info.maximum - info.minimum);
    } else {
        info.minimum = 0.0;
        info.maximum = 1.0;
        info.steps = 1;
        info.integer = true;
        info.toggle = true;
    }
    return info;
}

double EffectInstance::value(int index) const { return effect_->realValue(index); }

double EffectInstance::normalisedValue(int index) const { return effect_->storedValue(index); }

void EffectInstance::setValue(int index, double real) {
    const Parameter* p = effect_->parameter(index);
    if (p == nullptr || std::isnan(real)) return;
    effect_->writeParameter(index, p->toNormalised(real));
}

void EffectInstance::setNormalisedValue(int index, double normalised) {
    if (effect_->parameter(index) == nullptr || std::isnan(normalised)) return;
    effect_->writeParameter(index, normalised < 0.0 ? 0.0 : normalised > 1.0 ? 1.0 : normalised);
}

double EffectInstance::toNormalised(int index, double real) const {
    const Parameter* p = effect_->parameter(index);
    return p != nullptr && !std::isnan(real) ? p->toNormalised(real) : 0.0;
}

double EffectInstance::toReal(int index, double normalised) const {
    const Parameter* p = effect_->parameter(index);
    return p != nullptr && !std::isnan(normalised) ? p->toReal(normalised) : 0.0;
}

std::string EffectInstance::valueText(int index, double real) const {
    const Parameter* p = effect_->parameter(index);
    if (p == nullptr) return "";
    unsigned char cell[8];
    p->storeReal(cell, real);
    char text[ProgramBank::kDisplaySize] = {};
    p->format(text, sizeof text, cell);
    return text;
}

std::string EffectInstance::labelledText(int index, double real) const {
    const Parameter* p = effect_->parameter(index);
    if (p == nullptr) return "";
    unsigned char cell[8];
    p->storeReal(cell, real);
    char text[ProgramBank::kLabelledSize] = {};
    p->formatWithLabel(text, sizeof text, cell);
    return text;
}

bool EffectInstance::textToValue(int index, const char* text, double& real) const {
    const Parameter* p = effect_->parameter(index);
    if (p == nullptr || text == nullptr || !p->acceptsText()) return false;
    unsigned char cell[8];
    p->storeDefault(cell);
    p->parse(cell, text);
    real = p->loadReal(cell);
    return !std::isnan(real);
}

int EffectInstance::programCount() const { return effect_->bank().programCount(); }

int EffectInstance::currentProgram() const { return effect_->getProgram(); }

std::string EffectInstance::programName(int program) const {
    if (program < 0 || program >= programCount()) return "";
    char name[ProgramBank::kNameSize] = {};
    effect_->bank().copyName(program, name);
    return name;
}

void EffectInstance::selectProgram(int program) {
    if (program >= 0 && program < programCount()) effect_->setProgram(program);
}

void EffectInstance::renameProgram(const char* name) {
    if (name == nullptr) return;
    char copy[ProgramBank::kNameSize] = {};
    std::strncpy(copy, name, sizeof copy - 1);
    effect_->setProgramName(copy);
}

// Straight into the caller's bytes, not through getChunk's one buffer, which
// a save on another thread could be filling at the same time.
std::vector<unsigned char> EffectInstance::saveBank() const {
    std::vector<unsigned char> bytes(bankSize());
    effect_->copyChunk(false, bytes.data());
    return bytes;
}

std::vector<unsigned char> EffectInstance::saveProgram() const {
    std::vector<unsigned char> bytes(programSize());
    effect_->copyChunk(true, bytes.data());
    return bytes;
}

std::size_t EffectInstance::bankSize() const { return static_cast<std::size_t>(effect_->bank().totalSize()); }

std::size_t EffectInstance::programSize() const { return static_cast<std::size_t>(effect_->bank().stride()); }

bool EffectInstance::restoreBank(const void* data, std::size_t size) {
    if (data == nullptr || size != bankSize()) return false;
    return effect_->setChunk(const_cast<void*>(data), static_cast<vst::Int32>(size), false) ==
           static_cast<vst::Int32>(size);
}

bool EffectInstance::restoreProgram(const void* data, std::size_t size) {
    if (data == nullptr || size != programSize()) return false;
    return effect_->setChunk(const_cast<void*>(data), static_cast<vst::Int32>(size), true) ==
           static_cast<vst::Int32>(size);
}

void EffectInstance::setSampleRate(double rate) {
    if (!(rate > 0.0)) return;
    effect_->setSampleRate(static_cast<float>(rate));
}

void EffectInstance::setChannels(int inputs, int outputs) {
    inputs_ = inputs >= 2 ? 2 : 1;
    outputs_ = outputs >= 2 ? 2 : 1;
    effect_->resetEngine();
}

void EffectInstance::reset() { effect_->resetEngine(); }

void EffectInstance::setBypass(bool on) { effect_->setBypass(on); }

void EffectInstance::process(float* const* inputs, float* const* outputs, int frames) {
    effect_->processReplacing(const_cast<float**>(inputs), const_cast<float**>(outputs), frames);
}

void EffectInstance::process(double* const* inputs, double* const* outputs, int frames) {
    effect_->processDoubleReplacing(const_cast<double**>(inputs), const_cast<double**>(outputs), frames);
}

int EffectInstance::tailFrames() const {
    return static_cast<int>(std::ceil(static_cast<double>(effect_->getSampleRate()) * kTailSeconds));
}

bool EffectInstance::hasEditor() const { return effect_->getEditor() != nullptr; }

int EffectInstance::editorWidth() const {
    vst::ERect* rect = nullptr;
    if (!hasEditor() || !effect_->getEditor()->getRect(&rect) || rect == nullptr) return 0;
    return rect->right - rect->left;
}

int EffectInstance::editorHeight() const {
    vst::ERect* rect = nullptr;
    if (!hasEditor() || !effect_->getEditor()->getRect(&rect) || rect == nullptr) return 0;
    return rect->bottom - rect->top;
}

bool EffectInstance::openEditor(void* parent) {
    if (!hasEditor() || editorOpen_ || parent == nullptr) return false;
    editorOpen_ = effect_->getEditor()->open(parent);
    return editorOpen_;
}

void EffectInstance::idleEditor() {
    if (editorOpen_) effect_->getEditor()->idle();
}

void EffectInstance::closeEditor() {
    if (!editorOpen_) return;
    effect_->getEditor()->close();
    editorOpen_ = false;
}

bool EffectInstance::isEditorOpen() const { return editorOpen_; }

void* EffectInstance::editorNativeWindow() const {
    const auto* editor = editorOpen_ ? dynamic_cast<const PluginEditor*>(effect_->getEditor()) : nullptr;
    return editor != nullptr ? editor->nativeWindow() : nullptr;
}

bool EffectInstance::editorKey(int character, int virtualKey, bool down) {
    if (!editorOpen_) return false;
    vst::AEffEditor* editor = effect_->getEditor();
    return down ? editor->onKeyDown(character, virtualKey, 0.0f) : editor->onKeyUp(character, virtualKey, 0.0f);
}

}  // namespace sprinz::format
