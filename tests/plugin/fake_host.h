// A minimal host for driving the effect through its record, as hosts do.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "plugin/entry.h"
#include "vst/aeffect.h"

namespace sprinz_test {

struct HostCall {
    vst::Int32 opcode;
    vst::Int32 index;
    vst::IntPtr value;
    float opt;
};

// One recording host for the whole test process; tests reset it.
struct FakeHost {
    static FakeHost& instance() {
        static FakeHost host;
        return host;
    }
    vst::IntPtr version = 2400;
    bool secondInputConnected = true;
    bool secondOutputConnected = true;
    std::vector<HostCall> calls;

    static vst::IntPtr VST_CALL callback(vst::AEffect*, vst::Int32 opcode, vst::Int32 index,
                                         vst::IntPtr value, void*, float opt) {
        FakeHost& h = instance();
        h.calls.push_back({opcode, index, value, opt});
        switch (opcode) {
        case vst::audioMasterVersion:
            return h.version;
        case vst::audioMasterPinConnected:
            if (index != 1) return 0;
            return (value == 0 ? h.secondInputConnected : h.secondOutputConnected) ? 0 : 1;
        default:
            return 0;
        }
    }
};

class Plugin {
public:
    Plugin() : effect_(VSTPluginMain(&FakeHost::callback)) {}
    ~Plugin() {
        if (effect_ != nullptr) dispatch(vst::effClose);
    }
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    vst::AEffect* effect() const { return effect_; }
    vst::IntPtr dispatch(vst::Int32 opcode, vst::Int32 index = 0, vst::IntPtr value = 0,
                         void* ptr = nullptr, float opt = 0.0f) const {
        return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
    }
    std::string text(vst::Int32 opcode, vst::Int32 index = 0) const {
        char buffer[300];
        std::memset(buffer, 'x', sizeof buffer);
        buffer[sizeof buffer - 1] = '\0';
        dispatch(opcode, index, 0, buffer);
        return buffer;
    }
    std::string display(int index) const { return text(vst::effGetParamDisplay, index); }
    void set(int index, float value) const { effect_->setParameter(effect_, index, value); }
    float get(int index) const { return effect_->getParameter(effect_, index); }
    bool typeText(int index, const char* text) const {
        return dispatch(vst::effString2Parameter, index, 0, const_cast<char*>(text)) != 0;
    }
    std::string programName() const { return text(vst::effGetProgramName); }

private:
    vst::AEffect* effect_;
};

}  // namespace sprinz_test
