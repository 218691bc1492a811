// A host's threads on one VST 3 instance, for ThreadSanitizer: the audio
// thread processes with input changes and collects the output changes,
// while the user-interface thread edits as the editor does, sets values
// and programs on the controller, and saves and restores the state.
#include <atomic>
#include <cmath>
#include <thread>

#include "vst3_test_support.h"

namespace vst3_test {
namespace {

TEST_F(Vst3Test, AudioAndUserInterfaceThreadsShareOneInstance) {
    Plugin plugin;
    auto* handler = host::ComponentHandler::create();
    plugin.controller->setComponentHandler(handler);
    plugin.start(44100.0, 256);
    auto* effect = static_cast<Vst3Effect*>(static_cast<ComponentStates*>(plugin.component));
    sprinz::format::HostEvents* events = effect->instance().events();

    std::atomic<bool> stop{false};
    std::atomic<int> edits{0};
    std::thread audio([&] {
        auto* inputs = host::ParameterChanges::create();
        auto* outputs = host::ParameterChanges::create();
        Block block(256);
        block.data.inputParameterChanges = inputs;
        block.data.outputParameterChanges = outputs;
        std::uint32_t x = 1;
        for (int b = 0; !stop.load() || b < 50; ++b) {
            for (float& s : block.inL) s = static_cast<float>((x = x * 1664525u + 1013904223u) >> 8) / 16777216.0f - 0.5f;
            block.inR = block.inL;
            inputs->clear();
            outputs->clear();
            inputs->add(static_cast<ParamID>(b % 9), b % 256, (b % 11) / 10.0);
            if (b % 17 == 0) inputs->add(kProgramParameterId, 10, (b % 10) / 9.0);
            ASSERT_EQ(plugin.processor->process(block.data), kResultOk);
            for (int q = 0; q < outputs->getParameterCount(); ++q) edits += outputs->getParameterData(q)->getPointCount();
            for (float s : block.outL) ASSERT_TRUE(std::isfinite(s));
        }
        inputs->release();
        outputs->release();
    });
    for (int k = 0; k < 200; ++k) {
        events->beginEdit(k % 9);
        events->parameterEdited(k % 9, (k % 7) / 6.0, 0.0);
        events->endEdit(k % 9);
        plugin.controller->setParamNormalized(static_cast<ParamID>((k + 3) % 9), (k % 5) / 4.0);
        if (k % 25 == 0) plugin.controller->setParamNormalized(kProgramParameterId, (k % 10) / 9.0);
        if (k % 20 == 0) {
            auto* state = host::MemoryStream::create();
            ASSERT_EQ(plugin.component->getState(state), kResultOk);
            state->seek(0, IBStream::kIBSeekSet, nullptr);
            ASSERT_EQ(plugin.component->setState(state), kResultOk);
            state->release();
        }
        String128 text{};
        plugin.controller->getParamStringByValue(static_cast<ParamID>(k % 9), 0.5, text);
        std::this_thread::yield();
    }
    stop = true;
    audio.join();
    EXPECT_GT(edits.load(), 0);
    plugin.controller->setComponentHandler(nullptr);
    handler->release();
}

}  // namespace
}  // namespace vst3_test
