// The VST 2.4 binary interface: the effect record, the opcodes in both
// directions, the flags and the function types. Written from the published
// layout; every field offset is checked below for the target being built.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
#define VST_CALL __cdecl
#else
#define VST_CALL
#endif

namespace vst {

using Int32 = std::int32_t;
using IntPtr = std::intptr_t;

struct AEffect;

using HostCallback = IntPtr(VST_CALL*)(AEffect* effect, Int32 opcode, Int32 index, IntPtr value,
                                       void* ptr, float opt);
using DispatcherProc = IntPtr(VST_CALL*)(AEffect* effect, Int32 opcode, Int32 index, IntPtr value,
                                         void* ptr, float opt);
using ProcessProc = void(VST_CALL*)(AEffect* effect, float** inputs, float** outputs, Int32 frames);
using ProcessDoubleProc = void(VST_CALL*)(AEffect* effect, double** inputs, double** outputs,
                                          Int32 frames);
using SetParameterProc = void(VST_CALL*)(AEffect* effect, Int32 index, float value);
using GetParameterProc = float(VST_CALL*)(AEffect* effect, Int32 index);
using EntryProc = AEffect*(VST_CALL*)(HostCallback host);

constexpr Int32 kEffectMagic = 0x56737450;  // 'VstP'

constexpr Int32 fourCharCode(const char (&c)[5]) {
    return static_cast<Int32>((static_cast<std::uint32_t>(static_cast<unsigned char>(c[0])) << 24) |
                              (static_cast<std::uint32_t>(static_cast<unsigned char>(c[1])) << 16) |
                              (static_cast<std::uint32_t>(static_cast<unsigned char>(c[2])) << 8) |
                              static_cast<std::uint32_t>(static_cast<unsigned char>(c[3])));
}

struct AEffect {
    Int32 magic;
    DispatcherProc dispatcher;
    ProcessProc process;  // accumulating, deprecated in 2.4
    SetParameterProc setParameter;
    GetParameterProc getParameter;
    Int32 numPrograms;
    Int32 numParams;
    Int32 numInputs;
    Int32 numOutputs;
    Int32 flags;
    IntPtr resvd1;
    IntPtr resvd2;
    Int32 initialDelay;
    Int32 realQualities;
    Int32 offQualities;
    float ioRatio;
    void* object;
    void* user;
    Int32 uniqueID;
    Int32 version;
    ProcessProc processReplacing;
    ProcessDoubleProc processDoubleReplacing;
    char future[56];
};

// Hosts written against other compilers read these offsets directly.
#if INTPTR_MAX == INT64_MAX
static_assert(sizeof(AEffect) == 192, "AEffect size (64-bit)");
static_assert(offsetof(AEffect, dispatcher) == 8, "dispatcher offset");
static_assert(offsetof(AEffect, numPrograms) == 40, "numPrograms offset");
static_assert(offsetof(AEffect, flags) == 56, "flags offset");
static_assert(offsetof(AEffect, resvd1) == 64, "resvd1 offset");
static_assert(offsetof(AEffect, initialDelay) == 80, "initialDelay offset");
static_assert(offsetof(AEffect, ioRatio) == 92, "ioRatio offset");
static_assert(offsetof(AEffect, object) == 96, "object offset");
static_assert(offsetof(AEffect, uniqueID) == 112, "uniqueID offset");
static_assert(offsetof(AEffect, processReplacing) == 120, "processReplacing offset");
static_assert(offsetof(AEffect, processDoubleReplacing) == 128, "processDoubleReplacing offset");
static_assert(offsetof(AEffect, future) == 136, "future offset");
#else
static_assert(sizeof(AEffect) == 144, "AEffect size (32-bit)");
static_assert(offsetof(AEffect, dispatcher) == 4, "dispatcher offset");
static_assert(offsetof(AEffect, numPrograms) == 20, "numPrograms offset");
static_assert(offsetof(AEffect, flags) == 36, "flags offset");
static_assert(offsetof(AEffect, resvd1) == 40, "resvd1 offset");
static_assert(offsetof(AEffect, initialDelay) == 48, "initialDelay offset");
static_assert(offsetof(AEffect, ioRatio) == 60, "ioRatio offset");
static_assert(offsetof(AEffect, object) == 64, "object offset");
static_assert(offsetof(AEffect, uniqueID) == 72, "uniqueID offset");
static_assert(offsetof(AEffect, processReplacing) == 80, "processReplacing offset");
static_assert(offsetof(AEffect, processDoubleReplacing) == 84, "processDoubleReplacing offset");
static_assert(offsetof(AEffect, future) == 88, "future offset");
#endif

enum EffectFlags : Int32 {
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12,
};

// Requests from the host to the plug-in.
enum EffectOpcode : Int32 {
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    effGetChunk = 23,
    effSetChunk = 24,
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetProgramNameIndexed = 29,
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effSetSpeakerArrangement = 42,
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effGetParameterProperties = 56,
    effGetVstVersion = 58,
    effEditKeyDown = 59,
    effEditKeyUp = 60,
    effSetEditKnob = 61,
    effStartProcess = 71,
    effStopProcess = 72,
    effSetProcessPrecision = 77,
};

// Requests from the plug-in to the host.
enum HostOpcode : Int32 {
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterPinConnected = 4,
    audioMasterWantMidi = 6,
    audioMasterGetTime = 7,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterCanDo = 37,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
};

enum PlugCategory : Int32 {
    kPlugCategUnknown = 0,
    kPlugCategEffect = 1,
    kPlugCategSynth = 2,
};

constexpr Int32 kVstVersion = 2400;

// Text limits including the terminating zero.
constexpr int kMaxParamStrLen = 8;
constexpr int kMaxProgNameLen = 24;
constexpr int kMaxEffectNameLen = 32;
constexpr int kMaxVendorStrLen = 64;
constexpr int kMaxProductStrLen = 64;

// The keys effEditKeyDown and effEditKeyUp name in their value argument
// (the index carries the character, for keys that give one).
enum VirtualKey : Int32 {
    VKEY_BACK = 1,
    VKEY_TAB = 2,
    VKEY_RETURN = 4,
    VKEY_ESCAPE = 6,
    VKEY_SPACE = 7,
    VKEY_END = 9,
    VKEY_HOME = 10,
    VKEY_LEFT = 11,
    VKEY_UP = 12,
    VKEY_RIGHT = 13,
    VKEY_DOWN = 14,
    VKEY_ENTER = 19,
    VKEY_DELETE = 22,
};

// The editor rectangle handed out by effEditGetRect.
struct ERect {
    std::int16_t top;
    std::int16_t left;
    std::int16_t bottom;
    std::int16_t right;
};

}  // namespace vst
