// A small VST 3 host for the tests: the plug-in made through its factory,
// initialised, set up and active, with the host objects the tool uses.
// Every test checks at its end that all plug-in and host objects were
// released.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "vst3/vst3_effect.h"
#include "vst3/vst3_factory.h"
#include "vst3_host_objects.h"

namespace vst3_test {

using namespace sprinz::vst3;
namespace host = sprinz::tool::vst3host;

class Vst3Test : public ::testing::Test {
protected:
    void TearDown() override {
        EXPECT_EQ(liveObjectCount(), 0) << "plug-in objects still referenced";
        EXPECT_EQ(host::liveHostObjects(), 0) << "host objects still referenced";
    }
};

// One plug-in instance as a host holds it: the component and the
// interfaces it answers for, released in the destructor.
struct Plugin {
    IPluginFactory* factory = nullptr;
    IComponent* component = nullptr;
    IAudioProcessor* processor = nullptr;
    IEditController* controller = nullptr;
    IUnitInfo* units = nullptr;
    host::HostApplication* application = nullptr;

    Plugin() {
        factory = pluginFactory();
        void* object = nullptr;
        EXPECT_EQ(factory->createInstance(Vst3Effect::classId.bytes, IComponent::iid.bytes, &object), kResultOk);
        component = static_cast<IComponent*>(object);
        if (component == nullptr) return;
        application = host::HostApplication::create();
        EXPECT_EQ(component->initialize(application), kResultOk);
        processor = host::queryInterface<IAudioProcessor>(component);
        controller = host::queryInterface<IEditController>(component);
        units = host::queryInterface<IUnitInfo>(component);
    }
    ~Plugin() {
        if (component != nullptr) {
            component->setActive(false);
            component->terminate();
        }
        for (FUnknown* f : std::vector<FUnknown*>{units, controller, processor, component, application, factory})
            if (f != nullptr) f->release();
    }
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    // Set up for 32-bit processing and made active.
    void start(double rate = 44100.0, int maxFrames = 1024, int sampleSize = kSample32) {
        ProcessSetup setup{kRealtime, sampleSize, maxFrames, rate};
        EXPECT_EQ(processor->setupProcessing(setup), kResultOk);
        EXPECT_EQ(component->setActive(true), kResultOk);
        EXPECT_EQ(processor->setProcessing(true), kResultOk);
    }
};

// A process call over float buffers of two channels each.
struct Block {
    std::vector<float> inL, inR, outL, outR;
    float* ins[2];
    float* outs[2];
    AudioBusBuffers inBus{}, outBus{};
    ProcessData data{};

    explicit Block(int frames) : inL(frames), inR(frames), outL(frames), outR(frames) {
        ins[0] = inL.data();
        ins[1] = inR.data();
        outs[0] = outL.data();
        outs[1] = outR.data();
        inBus.numChannels = 2;
        inBus.channelBuffers32 = ins;
        outBus.numChannels = 2;
        outBus.channelBuffers32 = outs;
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = frames;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &inBus;
        data.outputs = &outBus;
    }
};

}  // namespace vst3_test
