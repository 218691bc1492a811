// A small stereo effect for the validator's tests, written straight
// against the record. Built twice: well behaved, and with FIXTURE_FAULTY
// with one fault per check: a label written past its limit, a crash in
// effGetChunk, a hang in processDoubleReplacing, and a state that stays
// NaN once NaN came in. Built a third time with FIXTURE_OVERWRITING,
// whose only fault is in the deprecated accumulating process: it
// overwrites its output instead of adding to it.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "vst/aeffect.h"

#if defined(_WIN32)
#define FIXTURE_EXPORT __declspec(dllexport)
#else
#define FIXTURE_EXPORT __attribute__((visibility("default")))
#endif

namespace {

constexpr int kParams = 2;
constexpr int kPrograms = 2;

// One program, also its chunk; the bank chunk is all of them.
struct Program {
    float values[kParams];
    char name[25];
};

struct Fixture {
    vst::AEffect record;
    Program programs[kPrograms];
    int program = 0;
    bool bypass = false;
    double memory = 0.0;  // a one-pole smoother of the input, for the NaN fault
};

Fixture* of(vst::AEffect* e) { return static_cast<Fixture*>(e->object); }

template <typename Sample>
void run(vst::AEffect* e, Sample** in, Sample** out, vst::Int32 frames, bool add) {
    Fixture* f = of(e);
    const double gain = f->bypass ? 1.0 : f->programs[f->program].values[0] * 2.0;
    for (int c = 0; c < 2; ++c)
        for (vst::Int32 k = 0; k < frames; ++k) {
            double y = in[c][k] * gain;
#if defined(FIXTURE_FAULTY)
            f->memory = f->memory * 0.5 + in[c][k];
            y += f->memory * 0.0;
#endif
            out[c][k] = static_cast<Sample>(add ? out[c][k] + y : y);
        }
}

void VST_CALL processReplacing(vst::AEffect* e, float** in, float** out, vst::Int32 n) { run(e, in, out, n, false); }
#if defined(FIXTURE_OVERWRITING)
constexpr bool kAccumulates = false;
#else
constexpr bool kAccumulates = true;
#endif
void VST_CALL process(vst::AEffect* e, float** in, float** out, vst::Int32 n) { run(e, in, out, n, kAccumulates); }
void VST_CALL processDouble(vst::AEffect* e, double** in, double** out, vst::Int32 n) {
#if defined(FIXTURE_FAULTY)
    for (volatile bool forever = true; forever;) {
    }
#endif
    run(e, in, out, n, false);
}

void VST_CALL setParameter(vst::AEffect* e, vst::Int32 index, float value) {
    if (index >= 0 && index < kParams) of(e)->programs[of(e)->program].values[index] = value >= 0.0f && value <= 1.0f ? value : 0.0f;
}

float VST_CALL getParameter(vst::AEffect* e, vst::Int32 index) {
    return index >= 0 && index < kParams ? of(e)->programs[of(e)->program].values[index] : 0.0f;
}

void copy(void* ptr, const char* text, std::size_t limit) {
    std::snprintf(static_cast<char*>(ptr), limit, "%s", text);
}

vst::IntPtr VST_CALL dispatcher(vst::AEffect* e, vst::Int32 opcode, vst::Int32 index, vst::IntPtr value, void* ptr,
                                float) {
    Fixture* f = of(e);
    const bool validParam = index >= 0 && index < kParams;
    switch (opcode) {
    case vst::effClose:
        delete f;
        return 1;
    case vst::effSetProgram:
        if (value >= 0 && value < kPrograms) f->program = static_cast<int>(value);
        return 0;
    case vst::effGetProgram: return f->program;
    case vst::effSetProgramName:
        copy(f->programs[f->program].name, static_cast<const char*>(ptr), 25);
        return 0;
    case vst::effGetProgramName: copy(ptr, f->programs[f->program].name, 25); return 0;
    case vst::effGetProgramNameIndexed:
        if (index < 0 || index >= kPrograms) return 0;
        copy(ptr, f->programs[index].name, 25);
        return 1;
    case vst::effGetParamName: copy(ptr, validParam ? (index == 0 ? "Gain" : "Tone") : "", 9); return 0;
    case vst::effGetParamLabel:
#if defined(FIXTURE_FAULTY)
        copy(ptr, "a label far too long for its buffer", 64);
#else
        copy(ptr, validParam && index == 0 ? "x" : "", 9);
#endif
        return 0;
    case vst::effGetParamDisplay: {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", validParam ? f->programs[f->program].values[index] : 0.0f);
        copy(ptr, text, 33);
        return 0;
    }
    case vst::effString2Parameter:
        if (!validParam || ptr == nullptr) return 0;
        setParameter(e, index, static_cast<float>(std::atof(static_cast<const char*>(ptr))));
        return 1;
    case vst::effGetChunk:
#if defined(FIXTURE_FAULTY)
    {
        volatile int* volatile nowhere = nullptr;
        return *nowhere;
    }
#else
        *static_cast<void**>(ptr) = index ? static_cast<void*>(&f->programs[f->program]) : static_cast<void*>(f->programs);
        return index ? static_cast<vst::IntPtr>(sizeof(Program)) : static_cast<vst::IntPtr>(sizeof f->programs);
#endif
    case vst::effSetChunk:
        if (ptr == nullptr) return 0;
        if (index && value >= static_cast<vst::IntPtr>(sizeof(Program))) {
            std::memcpy(&f->programs[f->program], ptr, sizeof(Program));
        } else if (!index && value >= static_cast<vst::IntPtr>(sizeof f->programs)) {
            std::memcpy(f->programs, ptr, sizeof f->programs);
        } else {
            return 0;
        }
        for (Program& program : f->programs) {
            program.name[24] = '\0';
            for (float& v : program.values)
                if (!(v >= 0.0f && v <= 1.0f)) v = 0.0f;
        }
        return 1;
    case vst::effSetBypass: f->bypass = value != 0; return 1;
    case vst::effGetEffectName: copy(ptr, "Fixture", 33); return 1;
    case vst::effGetVendorString: copy(ptr, "Tests", 65); return 1;
    case vst::effGetProductString: copy(ptr, "Fixture", 65); return 1;
    case vst::effGetPlugCategory: return vst::kPlugCategEffect;
    case vst::effGetVstVersion: return 2400;
    case vst::effCanDo: return ptr != nullptr && std::strcmp(static_cast<const char*>(ptr), "bypass") == 0 ? 1 : 0;
    default: return 0;
    }
}

}  // namespace

extern "C" FIXTURE_EXPORT vst::AEffect* VST_CALL VSTPluginMain(vst::HostCallback host) {
    if (host == nullptr || host(nullptr, vst::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    Fixture* f = new Fixture();
    vst::AEffect& r = f->record;
    r.magic = vst::kEffectMagic;
    r.dispatcher = &dispatcher;
    r.process = &process;
    r.setParameter = &setParameter;
    r.getParameter = &getParameter;
    r.numPrograms = kPrograms;
    r.numParams = kParams;
    r.numInputs = 2;
    r.numOutputs = 2;
    r.flags = vst::effFlagsCanReplacing | vst::effFlagsCanDoubleReplacing | vst::effFlagsProgramChunks;
    r.ioRatio = 1.0f;
    r.object = f;
    r.uniqueID = vst::fourCharCode("FxTs");
    r.version = 1;
    r.processReplacing = &processReplacing;
    r.processDoubleReplacing = &processDouble;
    for (int p = 0; p < kPrograms; ++p) {
        std::snprintf(f->programs[p].name, sizeof f->programs[p].name, "Program %d", p);
        f->programs[p].values[0] = 0.5f;
        f->programs[p].values[1] = 0.25f;
    }
    return &r;
}
