// Our own declarations of the VST 3 interfaces that the plug-in implements
// and the ones it calls on its host, with the structures they pass. Method
// order is the vtable order; structures are packed as the format packs
// them (to 8 bytes on 32-bit Windows, 16 on 64-bit Windows, natural
// elsewhere), which for these members is the natural layout but for the
// 32-bit Windows doubles.
#pragma once

#include "vst3/vst3_base.h"

#if defined(_WIN32)
#pragma pack(push)
#if defined(_WIN64)
#pragma pack(16)
#else
#pragma pack(8)
#endif
#endif

namespace sprinz::vst3 {

class IBStream;
class IPlugView;

// --- the module and its factory ------------------------------------------

class IPluginBase : public FUnknown {
public:
    static constexpr Uid iid = Uid::of(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
    virtual tresult SPRINZ_VST3_CALL initialize(FUnknown* context) = 0;
    virtual tresult SPRINZ_VST3_CALL terminate() = 0;
};

struct PFactoryInfo {
    enum { kNoFlags = 0, kClassesDiscardable = 1, kLicenseCheck = 2, kComponentNonDiscardable = 8, kUnicode = 16 };
    char vendor[64];
    char url[256];
    char email[128];
    std::int32_t flags;
};

struct PClassInfo {
    enum { kManyInstances = 0x7FFFFFFF };
    Tuid cid;
    std::int32_t cardinality;
    char category[32];
    char name[64];
};

struct PClassInfo2 {
    Tuid cid;
    std::int32_t cardinality;
    char category[32];
    char name[64];
    std::uint32_t classFlags;
    char subCategories[128];
    char vendor[64];
    char version[64];
    char sdkVersion[64];
};

struct PClassInfoW {
    Tuid cid;
    std::int32_t cardinality;
    char category[32];
    TChar name[64];
    std::uint32_t classFlags;
    char subCategories[128];
    TChar vendor[64];
    TChar version[64];
    TChar sdkVersion[64];
};

class IPluginFactory : public FUnknown {
public:
    static constexpr Uid iid = Uid::of(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
    virtual tresult SPRINZ_VST3_CALL getFactoryInfo(PFactoryInfo* info) = 0;
    virtual std::int32_t SPRINZ_VST3_CALL countClasses() = 0;
    virtual tresult SPRINZ_VST3_CALL getClassInfo(std::int32_t index, PClassInfo* info) = 0;
    virtual tresult SPRINZ_VST3_CALL createInstance(const char* cid, const char* iid, void** object) = 0;
};

class IPluginFactory2 : public IPluginFactory {
public:
    static constexpr Uid iid = Uid::of(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
    virtual tresult SPRINZ_VST3_CALL getClassInfo2(std::int32_t index, PClassInfo2* info) = 0;
};

class IPluginFactory3 : public IPluginFactory2 {
public:
    static constexpr Uid iid = Uid::of(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);
    virtual tresult SPRINZ_VST3_CALL getClassInfoUnicode(std::int32_t index, PClassInfoW* info) = 0;
    virtual tresult SPRINZ_VST3_CALL setHostContext(FUnknown* context) = 0;
};

// --- streams and the host -------------------------------------------------

class IBStream : public FUnknown {
public:
    enum { kIBSeekSet = 0, kIBSeekCur, kIBSeekEnd };
    static constexpr Uid iid = Uid::of(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
    virtual tresult SPRINZ_VST3_CALL read(void* buffer, std::int32_t bytes, std::int32_t* done) = 0;
    virtual tresult SPRINZ_VST3_CALL write(void* buffer, std::int32_t bytes, std::int32_t* done) = 0;
    virtual tresult SPRINZ_VST3_CALL seek(std::int64_t position, std::int32_t mode, std::int64_t* result) = 0;
    virtual tresult SPRINZ_VST3_CALL tell(std::int64_t* position) = 0;
};

class IHostApplication : public FUnknown {
public:
    static constexpr Uid iid = Uid::of(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);
    virtual tresult SPRINZ_VST3_CALL getName(String128 name) = 0;
    virtual tresult SPRINZ_VST3_CALL createInstance(char* cid, char* iid, void** object) = 0;
};

// --- the component and its processing -------------------------------------

enum MediaTypes { kAudio = 0, kEvent = 1 };
enum BusDirections { kInput = 0, kOutput = 1 };
enum BusTypes { kMain = 0, kAux = 1 };
enum IoModes { kSimple = 0, kAdvanced = 1, kOfflineProcessing = 2 };

struct BusInfo {
    enum BusFlags { kDefaultActive = 1, kIsControlVoltage = 2 };
    std::int32_t mediaType;
    std::int32_t direction;
    std::int32_t channelCount;
    String128 name;
    std::int32_t busType;
    std::uint32_t flags;
};

struct RoutingInfo {
    std::int32_t mediaType;
    std::int32_t busIndex;
    std::int32_t channel;
};

class IComponent : public IPluginBase {
public:
    static constexpr Uid iid = Uid::of(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
    virtual tresult SPRINZ_VST3_CALL getControllerClassId(Tuid classId) = 0;
    virtual tresult SPRINZ_VST3_CALL setIoMode(std::int32_t mode) = 0;
    virtual std::int32_t SPRINZ_VST3_CALL getBusCount(std::int32_t type, std::int32_t direction) = 0;
    virtual tresult SPRINZ_VST3_CALL getBusInfo(std::int32_t type, std::int32_t direction, std::int32_t index,
                                                BusInfo& bus) = 0;
    virtual tresult SPRINZ_VST3_CALL getRoutingInfo(RoutingInfo& in, RoutingInfo& out) = 0;
    virtual tresult SPRINZ_VST3_CALL activateBus(std::int32_t type, std::int32_t direction, std::int32_t index,
                                                 TBool state) = 0;
    virtual tresult SPRINZ_VST3_CALL setActive(TBool state) = 0;
    virtual tresult SPRINZ_VST3_CALL setState(IBStream* state) = 0;
    virtual tresult SPRINZ_VST3_CALL getState(IBStream* state) = 0;
};

namespace speaker {
constexpr SpeakerArrangement kL = 1u << 0;
constexpr SpeakerArrangement kR = 1u << 1;
constexpr SpeakerArrangement kM = 1u << 19;
constexpr SpeakerArrangement kMono = kM;
constexpr SpeakerArrangement kStereo = kL | kR;
}  // namespace speaker

enum ProcessModes { kRealtime = 0, kPrefetch = 1, kOffline = 2 };
enum SymbolicSampleSizes { kSample32 = 0, kSample64 = 1 };

struct ProcessSetup {
    std::int32_t processMode;
    std::int32_t symbolicSampleSize;
    std::int32_t maxSamplesPerBlock;
    double sampleRate;
};

struct AudioBusBuffers {
    std::int32_t numChannels;
    std::uint64_t silenceFlags;
    union {
        float** channelBuffers32;
        double** channelBuffers64;
    };
};

class IParamValueQueue : public FUnknown {
public:
    static constexpr Uid iid = Uid::of(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);
    virtual ParamID SPRINZ_VST3_CALL getParameterId() = 0;
    virtual std::int32_t SPRINZ_VST3_CALL getPointCount() = 0;
    virtual tresult SPRINZ_VST3_CALL getPoint(std::int32_t index, std::int32_t& sampleOffset, ParamValue& value) = 0;
    virtual tresult SPRINZ_VST3_CALL addPoint(std::int32_t sampleOffset, ParamValue value, std::int32_t& index) = 0;
};

class IParameterChanges : public FUnknown {
public:
    static constexpr Uid iid = Uid::of(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);
    virtual std::int32_t SPRINZ_VST3_CALL getParameterCount() = 0;
    virtual IParamValueQueue* SPRINZ_VST3_CALL getParameterData(std::int32_t index) = 0;
    virtual IParamValueQueue* SPRINZ_VST3_CALL addParameterData(const ParamID& id, std::int32_t& index) = 0;
};

class IEventList;       // note events: this effect has no event buses
struct ProcessContext;  // transport: this effect does not read it

struct ProcessData {
    std::int32_t processMode;
    std::int32_t symbolicSampleSize;
    std::int32_t numSamples;
    std::int32_t numInputs;
    std::int32_t numOutputs;
    AudioBusBuffers* inputs;
    AudioBusBuffers* outputs;
    IParameterChanges* inputParameterChanges;
    IParameterChanges* outputParameterChanges;
    IEventList* inputEvents;
    IEventList* outputEvents;
    ProcessContext* processContext;
};

class IAudioProcessor : public FUnknown {
public:
    static constexpr Uid iid = Uid::of(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
    virtual tresult SPRINZ_VST3_CALL setBusArrangements(SpeakerArrangement* inputs, std::int32_t numIns,
                                                        SpeakerArrangement* outputs, std::int32_t numOuts) = 0;
    virtual tresult SPRINZ_VST3_CALL getBusArrangement(std::int32_t direction, std::int32_t index,
                                                       SpeakerArrangement& arrangement) = 0;
    virtual tresult SPRINZ_VST3_CALL canProcessSampleSize(std::int32_t symbolicSampleSize) = 0;
    virtual std::uint32_t SPRINZ_VST3_CALL getLatencySamples() = 0;
    virtual tresult SPRINZ_VST3_CALL setupProcessing(ProcessSetup& setup) = 0;
    virtual tresult SPRINZ_VST3_CALL setProcessing(TBool state) = 0;
    virtual tresult SPRINZ_VST3_CALL process(ProcessData& data) = 0;
    virtual std::uint32_t SPRINZ_VST3_CALL getTailSamples() = 0;
};

// --- the edit controller --------------------------------------------------

struct ParameterInfo {
    enum ParameterFlags {
        kNoFlags = 0,
        kCanAutomate = 1 << 0,
        kIsReadOnly = 1 << 1,
        kIsWrapAround = 1 << 2,
        kIsList = 1 << 3,
        kIsHidden = 1 << 4,
        kIsProgramChange = 1 << 15,
        kIsBypass = 1 << 16
    };
    ParamID id;
    String128 title;
    String128 shortTitle;
    String128 units;
    std::int32_t stepCount;
    ParamValue defaultNormalizedValue;
    std::int32_t unitId;
    std::int32_t flags;
};

enum RestartFlags { kReloadComponent = 1 << 0, kIoChanged = 1 << 1, kParamValuesChanged = 1 << 2 };

class IComponentHandler : public FUnknown {
public:
    static constexpr Uid iid = Uid::of(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
    virtual tresult SPRINZ_VST3_CALL beginEdit(ParamID id) = 0;
    virtual tresult SPRINZ_VST3_CALL performEdit(ParamID id, ParamValue normalised) = 0;
    virtual tresult SPRINZ_VST3_CALL endEdit(ParamID id) = 0;
    virtual tresult SPRINZ_VST3_CALL restartComponent(std::int32_t flags) = 0;
};

class IEditController : public IPluginBase {
public:
    static constexpr Uid iid = Uid::of(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
    virtual tresult SPRINZ_VST3_CALL setComponentState(IBStream* state) = 0;
    virtual tresult SPRINZ_VST3_CALL setState(IBStream* state) = 0;
    virtual tresult SPRINZ_VST3_CALL getState(IBStream* state) = 0;
    virtual std::int32_t SPRINZ_VST3_CALL getParameterCount() = 0;
    virtual tresult SPRINZ_VST3_CALL getParameterInfo(std::int32_t index, ParameterInfo& info) = 0;
    virtual tresult SPRINZ_VST3_CALL getParamStringByValue(ParamID id, ParamValue normalised, String128 text) = 0;
    virtual tresult SPRINZ_VST3_CALL getParamValueByString(ParamID id, TChar* text, ParamValue& normalised) = 0;
    virtual ParamValue SPRINZ_VST3_CALL normalizedParamToPlain(ParamID id, ParamValue normalised) = 0;
    virtual ParamValue SPRINZ_VST3_CALL plainParamToNormalized(ParamID id, ParamValue plain) = 0;
    virtual ParamValue SPRINZ_VST3_CALL getParamNormalized(ParamID id) = 0;
    virtual tresult SPRINZ_VST3_CALL setParamNormalized(ParamID id, ParamValue normalised) = 0;
    virtual tresult SPRINZ_VST3_CALL setComponentHandler(IComponentHandler* handler) = 0;
    virtual IPlugView* SPRINZ_VST3_CALL createView(const char* name) = 0;
};

// --- units and program lists ----------------------------------------------

constexpr std::int32_t kRootUnitId = 0;
constexpr std::int32_t kNoParentUnitId = -1;
constexpr std::int32_t kNoProgramListId = -1;

struct UnitInfo {
    std::int32_t id;
    std::int32_t parentUnitId;
    String128 name;
    std::int32_t programListId;
};

struct ProgramListInfo {
    std::int32_t id;
    String128 name;
    std::int32_t programCount;
};

class IUnitInfo : public FUnknown {
public:
    static constexpr Uid iid = Uid::of(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);
    virtual std::int32_t SPRINZ_VST3_CALL getUnitCount() = 0;
    virtual tresult SPRINZ_VST3_CALL getUnitInfo(std::int32_t index, UnitInfo& info) = 0;
    virtual std::int32_t SPRINZ_VST3_CALL getProgramListCount() = 0;
    virtual tresult SPRINZ_VST3_CALL getProgramListInfo(std::int32_t index, ProgramListInfo& info) = 0;
    virtual tresult SPRINZ_VST3_CALL getProgramName(std::int32_t listId, std::int32_t program, String128 name) = 0;
    virtual tresult SPRINZ_VST3_CALL getProgramInfo(std::int32_t listId, std::int32_t program,
                                                    const char* attribute, String128 value) = 0;
    virtual tresult SPRINZ_VST3_CALL hasProgramPitchNames(std::int32_t listId, std::int32_t program) = 0;
    virtual tresult SPRINZ_VST3_CALL getProgramPitchName(std::int32_t listId, std::int32_t program,
                                                         std::int16_t pitch, String128 name) = 0;
    virtual std::int32_t SPRINZ_VST3_CALL getSelectedUnit() = 0;
    virtual tresult SPRINZ_VST3_CALL selectUnit(std::int32_t unitId) = 0;
    virtual tresult SPRINZ_VST3_CALL getUnitByBus(std::int32_t type, std::int32_t direction, std::int32_t index,
                                                  std::int32_t channel, std::int32_t& unitId) = 0;
    virtual tresult SPRINZ_VST3_CALL setUnitProgramData(std::int32_t listOrUnitId, std::int32_t program,
                                                        IBStream* data) = 0;
};

// --- the editor's view ----------------------------------------------------

constexpr const char* kPlatformTypeHWND = "HWND";
constexpr const char* kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";

struct ViewRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

class IPlugFrame : public FUnknown {
public:
    static constexpr Uid iid = Uid::of(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
    virtual tresult SPRINZ_VST3_CALL resizeView(IPlugView* view, ViewRect* size) = 0;
};

class IPlugView : public FUnknown {
public:
    static constexpr Uid iid = Uid::of(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
    virtual tresult SPRINZ_VST3_CALL isPlatformTypeSupported(const char* type) = 0;
    virtual tresult SPRINZ_VST3_CALL attached(void* parent, const char* type) = 0;
    virtual tresult SPRINZ_VST3_CALL removed() = 0;
    virtual tresult SPRINZ_VST3_CALL onWheel(float distance) = 0;
    virtual tresult SPRINZ_VST3_CALL onKeyDown(TChar key, std::int16_t keyCode, std::int16_t modifiers) = 0;
    virtual tresult SPRINZ_VST3_CALL onKeyUp(TChar key, std::int16_t keyCode, std::int16_t modifiers) = 0;
    virtual tresult SPRINZ_VST3_CALL getSize(ViewRect* size) = 0;
    virtual tresult SPRINZ_VST3_CALL onSize(ViewRect* size) = 0;
    virtual tresult SPRINZ_VST3_CALL onFocus(TBool state) = 0;
    virtual tresult SPRINZ_VST3_CALL setFrame(IPlugFrame* frame) = 0;
    virtual tresult SPRINZ_VST3_CALL canResize() = 0;
    virtual tresult SPRINZ_VST3_CALL checkSizeConstraint(ViewRect* rect) = 0;
};

// Linux: the host's run loop, which the view's frame also answers to.
class IEventHandler : public FUnknown {
public:
    static constexpr Uid iid = Uid::of(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);
    virtual void SPRINZ_VST3_CALL onFDIsSet(int fd) = 0;
};

class ITimerHandler : public FUnknown {
public:
    static constexpr Uid iid = Uid::of(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);
    virtual void SPRINZ_VST3_CALL onTimer() = 0;
};

class IRunLoop : public FUnknown {
public:
    static constexpr Uid iid = Uid::of(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);
    virtual tresult SPRINZ_VST3_CALL registerEventHandler(IEventHandler* handler, int fd) = 0;
    virtual tresult SPRINZ_VST3_CALL unregisterEventHandler(IEventHandler* handler) = 0;
    virtual tresult SPRINZ_VST3_CALL registerTimer(ITimerHandler* handler, std::uint64_t milliseconds) = 0;
    virtual tresult SPRINZ_VST3_CALL unregisterTimer(ITimerHandler* handler) = 0;
};

}  // namespace sprinz::vst3

#if defined(_WIN32)
#pragma pack(pop)
#endif
