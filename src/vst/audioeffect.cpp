#include "vst/audioeffect.h"

#include "vst/aeffeditor.h"

namespace vst {

namespace {

AudioEffect* instanceOf(AEffect* e) {
    return e != nullptr ? static_cast<AudioEffect*>(e->object) : nullptr;
}

}  // namespace

AudioEffect::AudioEffect(HostCallback host, Int32 numPrograms, Int32 numParams)
    : host_(host), numPrograms_(numPrograms), numParams_(numParams) {
    cEffect_.magic = kEffectMagic;
    cEffect_.dispatcher = &dispatchEffectClass;
    cEffect_.process = &processClass;
    cEffect_.setParameter = &setParameterClass;
    cEffect_.getParameter = &getParameterClass;
    cEffect_.numPrograms = numPrograms;
    cEffect_.numParams = numParams;
    cEffect_.numInputs = 1;
    cEffect_.numOutputs = 2;
    cEffect_.flags = 0;
    cEffect_.ioRatio = 1.0f;
    cEffect_.object = this;
    cEffect_.uniqueID = fourCharCode("NoEf");
    cEffect_.version = 1;
    cEffect_.processReplacing = &processReplacingClass;
    cEffect_.processDoubleReplacing = &processDoubleReplacingClass;
}

AudioEffect::~AudioEffect() { delete editor_; }

void AudioEffect::setEditor(AEffEditor* editor) {
    if (editor == editor_) return;
    delete editor_;
    editor_ = editor;
    setFlag(effFlagsHasEditor, editor != nullptr);
}

IntPtr AudioEffect::callHost(Int32 opcode, Int32 index, IntPtr value, void* ptr, float opt) {
    if (host_ == nullptr) return 0;
    return host_(&cEffect_, opcode, index, value, ptr, opt);
}

Int32 AudioEffect::getMasterVersion() {
    Int32 version = 1;
    if (host_ != nullptr) {
        version = static_cast<Int32>(callHost(audioMasterVersion));
        if (version == 0) version = 1;  // old hosts answer 0
    }
    return version;
}

void AudioEffect::setParameterAutomated(Int32 index, float value) {
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, getParameter(index));
}

IntPtr AudioEffect::dispatcher(Int32 opcode, Int32 index, IntPtr value, void* ptr, float opt) {
    switch (opcode) {
    case effOpen:
        open();
        return 0;
    case effClose:
        close();
        delete this;  // the host lets go of the record with this request
        return 1;
    case effSetProgram:
        // A value that does not fit 32 bits is out of range, not a program.
        setProgram(value < INT32_MIN || value > INT32_MAX ? -1 : static_cast<Int32>(value));
        return 0;
    case effGetProgram:
        return getProgram();
    case effSetProgramName:
        if (ptr != nullptr) setProgramName(static_cast<char*>(ptr));
        return 0;
    case effGetProgramName:
        if (ptr != nullptr) getProgramName(static_cast<char*>(ptr));
        return 0;
    case effGetParamLabel:
        if (ptr != nullptr) getParameterLabel(index, static_cast<char*>(ptr));
        return 0;
    case effGetParamDisplay:
        if (ptr != nullptr) getParameterDisplay(index, static_cast<char*>(ptr));
        return 0;
    case effGetParamName:
        if (ptr != nullptr) getParameterName(index, static_cast<char*>(ptr));
        return 0;
    case effSetSampleRate:
        setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        setBlockSize(static_cast<Int32>(value));
        return 0;
    case effMainsChanged:
        if (value != 0)
            resume();
        else
            suspend();
        return 0;
    case effEditGetRect:
        if (editor_ != nullptr && ptr != nullptr)
            return editor_->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
        return 0;
    case effEditOpen:
        if (editor_ != nullptr) return editor_->open(ptr) ? 1 : 0;
        return 0;
    case effEditClose:
        if (editor_ != nullptr) editor_->close();
        return 0;
    case effEditIdle:
        if (editor_ != nullptr) editor_->idle();
        return 0;
    case effGetChunk:
        if (ptr == nullptr) return 0;
        return getChunk(static_cast<void**>(ptr), index != 0);
    case effSetChunk:
        if (ptr == nullptr || value <= 0 || value > static_cast<IntPtr>(INT32_MAX)) return 0;
        return setChunk(ptr, static_cast<Int32>(value), index != 0);
    default:
        return 0;
    }
}

IntPtr VST_CALL AudioEffect::dispatchEffectClass(AEffect* e, Int32 opcode, Int32 index, IntPtr value,
                                                 void* ptr, float opt) {
    AudioEffect* effect = instanceOf(e);
    return effect != nullptr ? effect->dispatcher(opcode, index, value, ptr, opt) : 0;
}

void VST_CALL AudioEffect::processClass(AEffect* e, float** inputs, float** outputs, Int32 frames) {
    AudioEffect* effect = instanceOf(e);
    if (effect != nullptr && inputs != nullptr && outputs != nullptr)
        effect->process(inputs, outputs, frames);
}

void VST_CALL AudioEffect::processReplacingClass(AEffect* e, float** inputs, float** outputs,
                                                 Int32 frames) {
    AudioEffect* effect = instanceOf(e);
    if (effect != nullptr && inputs != nullptr && outputs != nullptr)
        effect->processReplacing(inputs, outputs, frames);
}

void VST_CALL AudioEffect::processDoubleReplacingClass(AEffect* e, double** inputs, double** outputs,
                                                       Int32 frames) {
    AudioEffect* effect = instanceOf(e);
    if (effect != nullptr && inputs != nullptr && outputs != nullptr)
        effect->processDoubleReplacing(inputs, outputs, frames);
}

void VST_CALL AudioEffect::setParameterClass(AEffect* e, Int32 index, float value) {
    AudioEffect* effect = instanceOf(e);
    if (effect != nullptr) effect->setParameter(index, value);
}

float VST_CALL AudioEffect::getParameterClass(AEffect* e, Int32 index) {
    AudioEffect* effect = instanceOf(e);
    return effect != nullptr ? effect->getParameter(index) : 0.0f;
}

}  // namespace vst
