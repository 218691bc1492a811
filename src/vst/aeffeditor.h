// The editor object a plug-in hands to the host. The dispatcher forwards the
// editor requests here; every operation has the neutral default.
#pragma once

#include "vst/aeffect.h"

namespace vst {

class AudioEffect;

class AEffEditor {
public:
    explicit AEffEditor(AudioEffect* effect) : effect_(effect) {}
    virtual ~AEffEditor() = default;

    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    // Answers true and sets *rect when the editor has a size.
    virtual bool getRect(ERect** rect) {
        if (rect != nullptr) *rect = nullptr;
        return false;
    }
    virtual bool open(void* parentWindow) {
        systemWindow_ = parentWindow;
        return false;
    }
    virtual void close() { systemWindow_ = nullptr; }
    virtual bool isOpen() const { return systemWindow_ != nullptr; }
    virtual void idle() {}
    virtual bool onKeyDown(Int32 /*character*/, Int32 /*virtualKey*/, float /*modifiers*/) { return false; }
    virtual bool onKeyUp(Int32 /*character*/, Int32 /*virtualKey*/, float /*modifiers*/) { return false; }
    virtual bool setKnobMode(Int32 /*mode*/) { return false; }

    AudioEffect* getEffect() const { return effect_; }

protected:
    AudioEffect* effect_;
    void* systemWindow_ = nullptr;
};

}  // namespace vst
