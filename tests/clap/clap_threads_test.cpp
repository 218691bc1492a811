// The editor's edits cross from the main thread to the audio thread, and
// state loads land, while blocks run with parameter events: run under
// ThreadSanitizer with the `tsan` label.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "clap/clap_instance.h"
#include "clap_test_host.h"

using sprinz::test::extension;
using sprinz::test::InputEvents;
using sprinz::test::InStream;
using sprinz::test::OutputEvents;
using sprinz::test::OutStream;
using sprinz::test::TestHost;

TEST(ClapThreads, EditsAndStateMeetProcessing) {
    TestHost host;
    host.mainThread = true;
    const clap_plugin_t* p = host.create();
    ASSERT_NE(p, nullptr);
    const auto* params = extension<clap_plugin_params_t>(p, CLAP_EXT_PARAMS);
    const auto* state = extension<clap_plugin_state_t>(p, CLAP_EXT_STATE);
    OutStream saved;
    ASSERT_TRUE(state->save(p, &saved.stream));
    ASSERT_TRUE(p->activate(p, 44100.0, 1, 128));
    auto* instance = sprinz::clap::ClapInstance::from(p);

    std::atomic<bool> started{false};
    std::atomic<int> seen{0};
    std::thread audio([&] {
        ASSERT_TRUE(p->start_processing(p));
        started = true;
        std::vector<float> l(128), r(128);
        float* io[2] = {l.data(), r.data()};
        for (int block = 0; block < 400; ++block) {
            clap_audio_buffer_t buffer{io, nullptr, 2, 0, 0};
            InputEvents events;
            events.add(static_cast<std::uint32_t>(block % 128), 3, (block % 25) - 12.0);
            OutputEvents out;
            clap_process_t process{};
            process.frames_count = 128;
            process.audio_inputs = &buffer;
            process.audio_outputs = &buffer;
            process.audio_inputs_count = process.audio_outputs_count = 1;
            process.in_events = &events.list;
            process.out_events = &out.list;
            ASSERT_EQ(p->process(p, &process), CLAP_PROCESS_CONTINUE);
            for (float s : l) ASSERT_TRUE(std::isfinite(s));
            seen += static_cast<int>(out.seen.size());
        }
        p->stop_processing(p);
    });
    while (!started) std::this_thread::yield();
    for (int i = 0; i < 100; ++i) {
        instance->beginEdit(8);
        instance->parameterEdited(8, 0.5, 50.0);
        instance->endEdit(8);
        InStream in(saved.bytes);
        EXPECT_TRUE(state->load(p, &in.stream));
        double v = 0.0;
        params->get_value(p, 8, &v);
    }
    audio.join();
    OutputEvents rest;
    params->flush(p, nullptr, &rest.list);
    EXPECT_EQ(seen + static_cast<int>(rest.seen.size()), 300);
    p->deactivate(p);
    p->destroy(p);
}
