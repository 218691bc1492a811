// The VST 3 plug-in object: one component that is its own edit controller
// (the format allows it, and hosts ask the component for IEditController
// before they look for a separate one). It owns one EffectInstance and
// answers for the component, its processing, the controller and the
// program list.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "format/effect_instance.h"
#include "vst3/vst3_interfaces.h"

namespace sprinz::vst3 {

class Vst3View;

// Live plug-in objects of this module (effects, views), for tests that
// check every reference is given back.
int liveObjectCount();
void countObject(int delta);

constexpr ParamID kProgramParameterId = 1000;
constexpr std::int32_t kProgramListId = 1;

// IComponent and IEditController each have a setState and a getState of
// the same signature; one overrider would serve both. These two bridges
// give each its own name.
class ComponentStates : public IComponent {
public:
    tresult SPRINZ_VST3_CALL setState(IBStream* state) final { return setComponentBytes(state); }
    tresult SPRINZ_VST3_CALL getState(IBStream* state) final { return getComponentBytes(state); }
    virtual tresult setComponentBytes(IBStream* state) = 0;
    virtual tresult getComponentBytes(IBStream* state) = 0;
};

class ControllerStates : public IEditController {
public:
    tresult SPRINZ_VST3_CALL setState(IBStream* state) final { return setControllerBytes(state); }
    tresult SPRINZ_VST3_CALL getState(IBStream* state) final { return getControllerBytes(state); }
    virtual tresult setControllerBytes(IBStream* state) = 0;
    virtual tresult getControllerBytes(IBStream* state) = 0;
};

class Vst3Effect final : public ComponentStates, public IAudioProcessor, public ControllerStates, public IUnitInfo {
public:
    static constexpr Uid classId = Uid::of(0xA30FEAC5, 0x8B0E3ABA, 0x70CB0DE6, 0x84E13BBE);

    // Null when out of memory. The object starts with one reference.
    static Vst3Effect* create();

    // FUnknown
    tresult SPRINZ_VST3_CALL queryInterface(const Tuid iid, void** object) override;
    std::uint32_t SPRINZ_VST3_CALL addRef() override;
    std::uint32_t SPRINZ_VST3_CALL release() override;

    // IPluginBase
    tresult SPRINZ_VST3_CALL initialize(FUnknown* context) override;
    tresult SPRINZ_VST3_CALL terminate() override;

    // IComponent
    tresult SPRINZ_VST3_CALL getControllerClassId(Tuid classId) override;
    tresult SPRINZ_VST3_CALL setIoMode(std::int32_t mode) override;
    std::int32_t SPRINZ_VST3_CALL getBusCount(std::int32_t type, std::int32_t direction) override;
    tresult SPRINZ_VST3_CALL getBusInfo(std::int32_t type, std::int32_t direction, std::int32_t index,
                                        BusInfo& bus) override;
    tresult SPRINZ_VST3_CALL getRoutingInfo(RoutingInfo& in, RoutingInfo& out) override;
    tresult SPRINZ_VST3_CALL activateBus(std::int32_t type, std::int32_t direction, std::int32_t index,
                                         TBool state) override;
    tresult SPRINZ_VST3_CALL setActive(TBool state) override;
    // The component's state: the bank chunk's bytes, refused when a value
    // in them is not a number in its range.
    tresult setComponentBytes(IBStream* state) override;
    tresult getComponentBytes(IBStream* state) override;

    // IAudioProcessor
    tresult SPRINZ_VST3_CALL setBusArrangements(SpeakerArrangement* inputs, std::int32_t numIns,
                                                SpeakerArrangement* outputs, std::int32_t numOuts) override;
    tresult SPRINZ_VST3_CALL getBusArrangement(std::int32_t direction, std::int32_t index,
                                               SpeakerArrangement& arrangement) override;
    tresult SPRINZ_VST3_CALL canProcessSampleSize(std::int32_t symbolicSampleSize) override;
    std::uint32_t SPRINZ_VST3_CALL getLatencySamples() override;
    tresult SPRINZ_VST3_CALL setupProcessing(ProcessSetup& setup) override;
    tresult SPRINZ_VST3_CALL setProcessing(TBool state) override;
    tresult SPRINZ_VST3_CALL process(ProcessData& data) override;
    std::uint32_t SPRINZ_VST3_CALL getTailSamples() override;

    // IEditController (initialize and terminate are the component's). Its
    // state is what the bank does not hold: the current program.
    tresult setControllerBytes(IBStream* state) override;
    tresult getControllerBytes(IBStream* state) override;
    tresult SPRINZ_VST3_CALL setComponentState(IBStream* state) override;
    std::int32_t SPRINZ_VST3_CALL getParameterCount() override;
    tresult SPRINZ_VST3_CALL getParameterInfo(std::int32_t index, ParameterInfo& info) override;
    tresult SPRINZ_VST3_CALL getParamStringByValue(ParamID id, ParamValue normalised, String128 text) override;
    tresult SPRINZ_VST3_CALL getParamValueByString(ParamID id, TChar* text, ParamValue& normalised) override;
    ParamValue SPRINZ_VST3_CALL normalizedParamToPlain(ParamID id, ParamValue normalised) override;
    ParamValue SPRINZ_VST3_CALL plainParamToNormalized(ParamID id, ParamValue plain) override;
    ParamValue SPRINZ_VST3_CALL getParamNormalized(ParamID id) override;
    tresult SPRINZ_VST3_CALL setParamNormalized(ParamID id, ParamValue normalised) override;
    tresult SPRINZ_VST3_CALL setComponentHandler(IComponentHandler* handler) override;
    IPlugView* SPRINZ_VST3_CALL createView(const char* name) override;

    // IUnitInfo
    std::int32_t SPRINZ_VST3_CALL getUnitCount() override;
    tresult SPRINZ_VST3_CALL getUnitInfo(std::int32_t index, UnitInfo& info) override;
    std::int32_t SPRINZ_VST3_CALL getProgramListCount() override;
    tresult SPRINZ_VST3_CALL getProgramListInfo(std::int32_t index, ProgramListInfo& info) override;
    tresult SPRINZ_VST3_CALL getProgramName(std::int32_t listId, std::int32_t program, String128 name) override;
    tresult SPRINZ_VST3_CALL getProgramInfo(std::int32_t listId, std::int32_t program, const char* attribute,
                                            String128 value) override;
    tresult SPRINZ_VST3_CALL hasProgramPitchNames(std::int32_t listId, std::int32_t program) override;
    tresult SPRINZ_VST3_CALL getProgramPitchName(std::int32_t listId, std::int32_t program, std::int16_t pitch,
                                                 String128 name) override;
    std::int32_t SPRINZ_VST3_CALL getSelectedUnit() override;
    tresult SPRINZ_VST3_CALL selectUnit(std::int32_t unitId) override;
    tresult SPRINZ_VST3_CALL getUnitByBus(std::int32_t type, std::int32_t direction, std::int32_t index,
                                          std::int32_t channel, std::int32_t& unitId) override;
    tresult SPRINZ_VST3_CALL setUnitProgramData(std::int32_t listOrUnitId, std::int32_t program,
                                                IBStream* data) override;

    // For the view.
    format::EffectInstance& instance() { return *instance_; }
    // Tells the host about the values a program it chose brought, if it
    // has not been told yet and is not inside one of its calls that change
    // values. The controller's read-only calls and the view's timer call it
    // (the user-interface thread).
    void deliverNotifications();
    bool claimEditor(Vst3View* view);
    void releaseEditor(Vst3View* view);

private:
    class Events;
    Vst3Effect();
    ~Vst3Effect();

    template <typename Sample>
    void processBlock(ProcessData& data);
    template <typename Sample>
    void render(ProcessData& data, int offset, int frames);
    void applyChange(ParamID id, ParamValue value);
    void flushEdits(ProcessData& data);
    bool isParameter(ParamID id) const;
    bool bankIsSound(const std::vector<unsigned char>& bytes) const;

    // Marks a host call that changes values (setParamNormalized, the
    // states): the component handler is not called back while one is on
    // the stack, since a host may hold a lock of its own around it.
    class HostChange;

    std::atomic<std::uint32_t> references_{1};
    // The values the instance starts with (the first program's): the
    // parameters' defaults, so that a host that resets a parameter or
    // starts from the defaults hears what a new instance plays.
    std::vector<double> initialValues_;
    std::unique_ptr<Events> events_;
    std::unique_ptr<format::EffectInstance> instance_;
    FUnknown* context_ = nullptr;
    IComponentHandler* handler_ = nullptr;
    Vst3View* editorView_ = nullptr;
    // How many value-changing host calls are on the stack, and whether the
    // values of a program the host chose are still to be announced with
    // restartComponent(kParamValuesChanged). Atomic for hosts that ask
    // from more than one thread.
    std::atomic<int> hostChanges_{0};
    std::atomic<bool> valuesChangedPending_{false};
    bool active_ = false;
    bool processing_ = false;
    std::int32_t sampleSize_ = kSample32;
    double sampleRate_ = 44100.0;
    SpeakerArrangement inputArrangement_ = speaker::kStereo;
    SpeakerArrangement outputArrangement_ = speaker::kStereo;
};

}  // namespace sprinz::vst3
