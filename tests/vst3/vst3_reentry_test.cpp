// The plug-in never calls the host's component handler back while the host
// is inside one of its own calls that change values (setParamNormalized,
// the states): a host may hold a lock around those calls that its handler
// takes too, as some do, and would then wait on itself for ever.
#include <functional>
#include <string>

#include "format/effect_instance.h"
#include "vst3_test_support.h"

namespace vst3_test {
namespace {

// A host that keeps the values it shows, as a host does: it "holds its
// lock" around every value-changing call into the plug-in, and a handler
// call while it is held is a deadlock. restartComponent re-reads every
// value.
class LockingHost final : public host::Object<IComponentHandler> {
public:
    static LockingHost* create(IEditController* controller) { return new LockingHost(controller); }

    tresult SPRINZ_VST3_CALL queryInterface(const Tuid iid, void** object) override {
        if (object == nullptr) return kInvalidArgument;
        *object = nullptr;
        if (!FUnknown::iid.matches(iid) && !IComponentHandler::iid.matches(iid)) return kNoInterface;
        *object = static_cast<IComponentHandler*>(this);
        addRef();
        return kResultOk;
    }
    tresult SPRINZ_VST3_CALL beginEdit(ParamID) override { return entered("beginEdit"); }
    tresult SPRINZ_VST3_CALL performEdit(ParamID, ParamValue) override { return entered("performEdit"); }
    tresult SPRINZ_VST3_CALL endEdit(ParamID) override { return entered("endEdit"); }
    tresult SPRINZ_VST3_CALL restartComponent(std::int32_t flags) override {
        entered("restartComponent");
        ++restarts;
        if ((flags & kParamValuesChanged) != 0)
            for (int i = 0; i < 9; ++i) shown[i] = controller_->getParamNormalized(static_cast<ParamID>(i));
        return kResultOk;
    }

    // Runs `call` with the lock held.
    template <typename Call>
    tresult locked(Call call) {
        held_ = true;
        const tresult result = call();
        held_ = false;
        return result;
    }

    std::string deadlocks;  // the handler calls made with the lock held
    int restarts = 0;
    double shown[9] = {};

private:
    explicit LockingHost(IEditController* controller) : controller_(controller) {}
    tresult entered(const char* what) {
        if (held_) deadlocks += std::string(what) + " ";
        return kResultOk;
    }
    IEditController* controller_;
    bool held_ = false;
};

TEST_F(Vst3Test, HostValueChangesAreNotAnsweredFromInsideThem) {
    Plugin plugin;
    plugin.start();
    auto* hostSide = LockingHost::create(plugin.controller);
    plugin.controller->setComponentHandler(hostSide);
    auto fx = sprinz::format::EffectInstance::create(nullptr, false);
    auto* bank = host::MemoryStream::create();
    plugin.component->getState(bank);
    auto* programState = host::MemoryStream::create();
    plugin.controller->getState(programState);

    // Each way a host changes values; each is followed by a call of the
    // host's that changes nothing, outside the lock.
    struct Case {
        const char* what;
        int program;  // the program whose values the host must show after, or -1
        std::function<tresult()> call;
    } cases[] = {
        {"program parameter", 4, [&] { return plugin.controller->setParamNormalized(kProgramParameterId, 4 / 9.0); }},
        {"the same program again", -1,
         [&] { return plugin.controller->setParamNormalized(kProgramParameterId, 4 / 9.0); }},
        {"program parameter, rounded", 7,
         [&] { return plugin.controller->setParamNormalized(kProgramParameterId, 7 / 9.0 + 0.01); }},
        {"a value", -1, [&] { return plugin.controller->setParamNormalized(2, 0.25); }},
        {"component state", -1,
         [&] {
             bank->seek(0, IBStream::kIBSeekSet, nullptr);
             return plugin.component->setState(bank);
         }},
        {"controller state", -1,
         [&] {
             programState->seek(0, IBStream::kIBSeekSet, nullptr);
             return plugin.controller->setState(programState);
         }},
        {"component state to the controller", -1,
         [&] {
             bank->seek(0, IBStream::kIBSeekSet, nullptr);
             return plugin.controller->setComponentState(bank);
         }},
    };
    for (const Case& c : cases) {
        hostSide->restarts = 0;
        hostSide->deadlocks.clear();
        EXPECT_EQ(hostSide->locked(c.call), kResultOk) << c.what;
        EXPECT_EQ(hostSide->deadlocks, "") << c.what;
        String128 text{};
        plugin.controller->getParamStringByValue(0, 0.5, text);
        plugin.controller->normalizedParamToPlain(0, 0.5);
        if (c.program < 0) {
            EXPECT_EQ(hostSide->restarts, 0) << c.what;
            continue;
        }
        // Told once, and what the host reads then is the program's own.
        EXPECT_EQ(hostSide->restarts, 1) << c.what;
        fx->selectProgram(c.program);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(hostSide->shown[i], fx->normalisedValue(i)) << c.what << " " << i;
    }

    // A program change in the process data is reported through the output
    // parameter changes, never to the handler.
    hostSide->restarts = 0;
    auto* inputs = host::ParameterChanges::create();
    auto* outputs = host::ParameterChanges::create();
    inputs->add(kProgramParameterId, 0, 2 / 9.0);
    Block block(64);
    block.data.inputParameterChanges = inputs;
    block.data.outputParameterChanges = outputs;
    ASSERT_EQ(plugin.processor->process(block.data), kResultOk);
    EXPECT_EQ(outputs->getParameterCount(), 9);
    plugin.controller->normalizedParamToPlain(0, 0.5);
    EXPECT_EQ(hostSide->restarts, 0);

    inputs->release();
    outputs->release();
    bank->release();
    programState->release();
    plugin.controller->setComponentHandler(nullptr);
    hostSide->release();
}

}  // namespace
}  // namespace vst3_test
