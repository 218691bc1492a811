// Base class of a VST 2.4 effect: owns the AEffect record, and turns the
// record's entries and the 2.0 dispatcher opcodes into virtual operations.
#pragma once

#include <atomic>

#include "vst/aeffect.h"

namespace vst {

class AEffEditor;

class AudioEffect {
public:
    AudioEffect(HostCallback host, Int32 numPrograms, Int32 numParams);
    virtual ~AudioEffect();

    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    AEffect* getAeffect() { return &cEffect_; }
    HostCallback getHostCallback() const { return host_; }

    // Entry points stored in the record; each finds the instance through
    // the record's object field.
    static IntPtr VST_CALL dispatchEffectClass(AEffect* e, Int32 opcode, Int32 index, IntPtr value,
                                               void* ptr, float opt);
    static void VST_CALL processClass(AEffect* e, float** inputs, float** outputs, Int32 frames);
    static void VST_CALL processReplacingClass(AEffect* e, float** inputs, float** outputs,
                                               Int32 frames);
    static void VST_CALL processDoubleReplacingClass(AEffect* e, double** inputs, double** outputs,
                                                     Int32 frames);
    static void VST_CALL setParameterClass(AEffect* e, Int32 index, float value);
    static float VST_CALL getParameterClass(AEffect* e, Int32 index);

    virtual IntPtr dispatcher(Int32 opcode, Int32 index, IntPtr value, void* ptr, float opt);

    // State transitions.
    virtual void open() {}
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}
    virtual void setSampleRate(float rate) { sampleRate_ = rate; }
    virtual void setBlockSize(Int32 size) { blockSize_ = size; }
    float getSampleRate() const { return sampleRate_; }
    Int32 getBlockSize() const { return blockSize_; }

    // Processing.
    virtual void process(float** /*inputs*/, float** /*outputs*/, Int32 /*frames*/) {}
    virtual void processReplacing(float** inputs, float** outputs, Int32 frames) = 0;
    virtual void processDoubleReplacing(double** /*inputs*/, double** /*outputs*/, Int32 /*frames*/) {}

    // Parameters.
    virtual void setParameter(Int32 /*index*/, float /*value*/) {}
    virtual float getParameter(Int32 /*index*/) { return 0.0f; }
    virtual void setParameterAutomated(Int32 index, float value);
    virtual void getParameterLabel(Int32 /*index*/, char* text) { clearText(text); }
    virtual void getParameterDisplay(Int32 /*index*/, char* text) { clearText(text); }
    virtual void getParameterName(Int32 /*index*/, char* text) { clearText(text); }

    // Programs and chunks.
    virtual Int32 getProgram() { return curProgram_; }
    virtual void setProgram(Int32 program) { curProgram_ = program; }
    virtual void setProgramName(char* /*name*/) {}
    virtual void getProgramName(char* name) { clearText(name); }
    virtual Int32 getChunk(void** data, bool /*isPreset*/) {
        if (data != nullptr) *data = nullptr;
        return 0;
    }
    virtual Int32 setChunk(void* /*data*/, Int32 /*byteSize*/, bool /*isPreset*/) { return 0; }

    // Record settings.
    void setUniqueID(Int32 id) { cEffect_.uniqueID = id; }
    void setNumInputs(Int32 n) { cEffect_.numInputs = n; }
    void setNumOutputs(Int32 n) { cEffect_.numOutputs = n; }
    void canProcessReplacing(bool state = true) { setFlag(effFlagsCanReplacing, state); }
    void canDoubleReplacing(bool state = true) { setFlag(effFlagsCanDoubleReplacing, state); }
    void programsAreChunks(bool state = true) { setFlag(effFlagsProgramChunks, state); }
    void isSynth(bool state = true) { setFlag(effFlagsIsSynth, state); }
    void setInitialDelay(Int32 delay) { cEffect_.initialDelay = delay; }

    // The effect takes ownership of the editor.
    void setEditor(AEffEditor* editor);
    AEffEditor* getEditor() const { return editor_; }

    // Host callback, skipped when there is none.
    IntPtr callHost(Int32 opcode, Int32 index = 0, IntPtr value = 0, void* ptr = nullptr,
                    float opt = 0.0f);
    virtual Int32 getMasterVersion();

protected:
    static void clearText(char* text) {
        if (text != nullptr) *text = '\0';
    }
    void setFlag(Int32 flag, bool state) {
        if (state)
            cEffect_.flags |= flag;
        else
            cEffect_.flags &= ~flag;
    }

    HostCallback host_;
    AEffEditor* editor_ = nullptr;
    float sampleRate_ = 44100.0f;
    Int32 blockSize_ = 1024;
    Int32 numPrograms_;
    Int32 numParams_;
    // Atomic: a host may change the program on one thread while another
    // reads or writes the current program's values.
    std::atomic<Int32> curProgram_{0};
    AEffect cEffect_{};
};

}  // namespace vst
