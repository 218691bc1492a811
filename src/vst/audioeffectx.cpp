#include "vst/audioeffectx.h"

#include "vst/aeffeditor.h"

namespace vst {

IntPtr AudioEffectX::dispatcher(Int32 opcode, Int32 index, IntPtr value, void* ptr, float opt) {
    switch (opcode) {
    case effCanBeAutomated:
        return canParameterBeAutomated(index) ? 1 : 0;
    case effString2Parameter:
        return string2parameter(index, static_cast<char*>(ptr)) ? 1 : 0;
    case effGetProgramNameIndexed:
        if (ptr == nullptr) return 0;
        return getProgramNameIndexed(static_cast<Int32>(value), index, static_cast<char*>(ptr)) ? 1 : 0;
    case effGetParameterProperties:
        if (ptr == nullptr) return 0;
        return getParameterProperties(index, ptr) ? 1 : 0;
    case effGetPlugCategory:
        return getPlugCategory();
    case effSetBypass:
        return setBypass(value != 0) ? 1 : 0;
    case effGetEffectName:
        if (ptr == nullptr) return 0;
        return getEffectName(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetVendorString:
        if (ptr == nullptr) return 0;
        return getVendorString(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetProductString:
        if (ptr == nullptr) return 0;
        return getProductString(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetVendorVersion:
        return getVendorVersion();
    case effCanDo:
        if (ptr == nullptr) return 0;
        return canDo(static_cast<char*>(ptr));
    case effGetTailSize:
        return getTailSize();
    case effGetVstVersion:
        return getVstVersion();
    case effEditKeyDown:
        if (editor_ != nullptr) return editor_->onKeyDown(index, static_cast<Int32>(value), opt) ? 1 : 0;
        return 0;
    case effEditKeyUp:
        if (editor_ != nullptr) return editor_->onKeyUp(index, static_cast<Int32>(value), opt) ? 1 : 0;
        return 0;
    case effSetEditKnob:
        if (editor_ != nullptr) return editor_->setKnobMode(static_cast<Int32>(value)) ? 1 : 0;
        return 0;
    default:
        return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

void AudioEffectX::resume() {
    // An effect that takes MIDI asks for it on every resume.
    if ((cEffect_.flags & effFlagsIsSynth) == 0) {
        char text[] = "receiveVstMidiEvent";
        if (canDo(text) == 1) wantEvents();
    }
}

bool AudioEffectX::wantEvents() { return callHost(audioMasterWantMidi, 0, 1) != 0; }

bool AudioEffectX::isInputConnected(Int32 input) {
    return callHost(audioMasterPinConnected, input, 0) == 0;
}

bool AudioEffectX::isOutputConnected(Int32 output) {
    return callHost(audioMasterPinConnected, output, 1) == 0;
}

bool AudioEffectX::beginEdit(Int32 index) { return callHost(audioMasterBeginEdit, index) != 0; }

bool AudioEffectX::endEdit(Int32 index) { return callHost(audioMasterEndEdit, index) != 0; }

}  // namespace vst
