// The 2.x extension of the effect base: the later dispatcher opcodes, the
// identity queries and the edit-gesture and pin callbacks.
#pragma once

#include "vst/audioeffect.h"

namespace vst {

class AudioEffectX : public AudioEffect {
public:
    AudioEffectX(HostCallback host, Int32 numPrograms, Int32 numParams)
        : AudioEffect(host, numPrograms, numParams) {}

    IntPtr dispatcher(Int32 opcode, Int32 index, IntPtr value, void* ptr, float opt) override;

    void resume() override;

    virtual bool canParameterBeAutomated(Int32 /*index*/) { return true; }
    virtual bool string2parameter(Int32 /*index*/, char* /*text*/) { return false; }
    virtual bool getProgramNameIndexed(Int32 /*category*/, Int32 /*index*/, char* /*text*/) {
        return false;
    }
    virtual bool getParameterProperties(Int32 /*index*/, void* /*properties*/) { return false; }
    virtual bool setBypass(bool /*onOff*/) { return false; }
    virtual bool getEffectName(char* /*name*/) { return false; }
    virtual bool getVendorString(char* /*text*/) { return false; }
    virtual bool getProductString(char* /*text*/) { return false; }
    virtual Int32 getVendorVersion() { return 0; }
    virtual Int32 canDo(char* /*text*/) { return 0; }
    virtual Int32 getPlugCategory() { return kPlugCategUnknown; }
    virtual Int32 getVstVersion() { return kVstVersion; }
    virtual Int32 getTailSize() { return 0; }

    // Pin queries: the host answers 0 for a connected pin; without a host
    // every pin counts as connected.
    bool isInputConnected(Int32 input);
    bool isOutputConnected(Int32 output);

    bool beginEdit(Int32 index);
    bool endEdit(Int32 index);

protected:
    bool wantEvents();
};

}  // namespace vst
