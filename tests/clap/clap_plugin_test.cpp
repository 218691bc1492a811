// Sprinz through clap_entry, as a CLAP host drives it, against the VST 2.4
// entry in the same process.
#include <gtest/gtest.h>

#include <clap/ext/audio-ports.h>
#include <clap/ext/gui.h>
#include <clap/ext/latency.h>

#include <cmath>
#include <random>
#include <string>

#include "clap/clap_instance.h"
#include "clap/clap_tail.h"
#include "clap_test_host.h"
#include "format/effect_instance.h"
#include "plugin/entry.h"

using sprinz::test::extension;
using sprinz::test::InputEvents;
using sprinz::test::InStream;
using sprinz::test::OutputEvents;
using sprinz::test::OutStream;
using sprinz::test::TestHost;

namespace {

vst::IntPtr VST_CALL quietHost(vst::AEffect*, vst::Int32 opcode, vst::Int32, vst::IntPtr, void*, float) {
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

struct Plugin {
    TestHost host;
    const clap_plugin_t* p = nullptr;
    Plugin() { p = host.create(); }
    ~Plugin() {
        if (p != nullptr) p->destroy(p);
    }
    const clap_plugin_params_t* params() const { return extension<clap_plugin_params_t>(p, CLAP_EXT_PARAMS); }
    const clap_plugin_state_t* state() const { return extension<clap_plugin_state_t>(p, CLAP_EXT_STATE); }
    const clap_plugin_gui_t* gui() const { return extension<clap_plugin_gui_t>(p, CLAP_EXT_GUI); }
    std::vector<unsigned char> save() const {
        OutStream out;
        return state()->save(p, &out.stream) ? out.bytes : std::vector<unsigned char>{};
    }
};

// One block through process(), the same buffers in and out when `inPlace`.
struct Block {
    std::vector<float> l, r, outL, outR;
    float* in[2];
    float* out[2];
    clap_audio_buffer_t inBuffer{}, outBuffer{};
    clap_process_t process{};
    OutputEvents outEvents;

    Block(const float* left, const float* right, std::uint32_t frames, bool inPlace)
        : l(left, left + frames), r(right, right + frames), outL(frames), outR(frames) {
        in[0] = l.data();
        in[1] = r.data();
        out[0] = inPlace ? l.data() : outL.data();
        out[1] = inPlace ? r.data() : outR.data();
        inBuffer.data32 = in;
        inBuffer.channel_count = 2;
        outBuffer.data32 = out;
        outBuffer.channel_count = 2;
        process.frames_count = frames;
        process.audio_inputs = &inBuffer;
        process.audio_outputs = &outBuffer;
        process.audio_inputs_count = 1;
        process.audio_outputs_count = 1;
        process.out_events = &outEvents.list;
    }
};

std::vector<float> noise(int frames, std::uint32_t seed) {
    std::vector<float> v(frames);
    for (int i = 0; i < frames; ++i) {
        seed = seed * 1664525u + 1013904223u;
        v[i] = static_cast<float>(static_cast<int>(seed >> 8) - (1 << 23)) / (1 << 23);
    }
    return v;
}

// A random change: a parameter and a normalised value k/16 whose real
// value converts back exactly, so both entries see the same setting.
struct Change {
    std::uint32_t time;
    int index;
    double normalised;
};

TEST(ClapPlugin, SeededOutputEqualsTheVstEntryWithEventsAtRandomFrames) {
    const int frames = 44100, block = 512;
    const auto inL = noise(frames, 1), inR = noise(frames, 2);
    std::mt19937 random(4711);
    std::vector<std::vector<Change>> changes(frames / block + 1);
    for (auto& list : changes) {
        const int n = static_cast<int>(random() % 4);
        for (int i = 0; i < n; ++i) {
            const int index = static_cast<int>(random() % 9);
            const int k = index == 7 ? 16 * static_cast<int>(random() % 2) : static_cast<int>(random() % 17);
            list.push_back({static_cast<std::uint32_t>(random() % block), index, k / 16.0});
        }
        std::sort(list.begin(), list.end(), [](const Change& a, const Change& b) { return a.time < b.time; });
    }
    auto fx = sprinz::format::EffectInstance::create(nullptr, false);

    sprinz::format::EffectInstance::seedRandom(99);
    Plugin clap;
    ASSERT_NE(clap.p, nullptr);
    ASSERT_TRUE(clap.p->activate(clap.p, 44100.0, 1, block));
    ASSERT_TRUE(clap.p->start_processing(clap.p));
    std::vector<float> viaClap;
    for (int done = 0, b = 0; done < frames; done += block, ++b) {
        const int n = std::min(block, frames - done);
        Block io(inL.data() + done, inR.data() + done, n, true);
        InputEvents events;
        for (const Change& c : changes[b])
            events.add(c.time, c.index, fx->toReal(c.index, c.normalised));
        io.process.in_events = &events.list;
        ASSERT_EQ(clap.p->process(clap.p, &io.process), CLAP_PROCESS_CONTINUE);
        viaClap.insert(viaClap.end(), io.l.begin(), io.l.end());
        viaClap.insert(viaClap.end(), io.r.begin(), io.r.end());
    }

    sprinz::setRandomSeed(99);
    vst::AEffect* e = VSTPluginMain(&quietHost);
    ASSERT_NE(e, nullptr);
    e->dispatcher(e, vst::effSetSampleRate, 0, 0, nullptr, 44100.0f);
    e->dispatcher(e, vst::effMainsChanged, 0, 1, nullptr, 0.0f);  // as activate() does
    std::vector<float> viaVst;
    for (int done = 0, b = 0; done < frames; done += block, ++b) {
        const int n = std::min(block, frames - done);
        std::vector<float> l(inL.begin() + done, inL.begin() + done + n), r(inR.begin() + done, inR.begin() + done + n);
        std::vector<float> oL(n), oR(n);
        int at = 0;
        auto piece = [&](int to) {
            if (to <= at) return;
            float* in[2] = {l.data() + at, r.data() + at};
            float* out[2] = {oL.data() + at, oR.data() + at};
            e->processReplacing(e, in, out, to - at);
            at = to;
        };
        for (const Change& c : changes[b]) {
            piece(std::min<int>(c.time, n));
            e->setParameter(e, c.index, static_cast<float>(c.normalised));
        }
        piece(n);
        viaVst.insert(viaVst.end(), oL.begin(), oL.end());
        viaVst.insert(viaVst.end(), oR.begin(), oR.end());
    }
    e->dispatcher(e, vst::effClose, 0, 0, nullptr, 0.0f);

    ASSERT_EQ(viaClap.size(), viaVst.size());
    EXPECT_EQ(std::memcmp(viaClap.data(), viaVst.data(), viaVst.size() * sizeof(float)), 0);
    double energy = 0.0;
    for (float s : viaClap) energy += static_cast<double>(s) * s;
    EXPECT_GT(energy, 1.0);
}

TEST(ClapPlugin, DoubleBuffersGiveTheVstEntrysDoubleOutput) {
    const int frames = 8192, block = 256;
    const auto noiseL = noise(frames, 3), noiseR = noise(frames, 4);
    std::vector<double> inL(noiseL.begin(), noiseL.end()), inR(noiseR.begin(), noiseR.end());

    sprinz::format::EffectInstance::seedRandom(5);
    Plugin clap;
    ASSERT_NE(clap.p, nullptr);
    ASSERT_TRUE(clap.p->activate(clap.p, 44100.0, 1, block));
    std::vector<double> l(inL), r(inR);  // in place
    for (int done = 0; done < frames; done += block) {
        double* io[2] = {l.data() + done, r.data() + done};
        clap_audio_buffer_t buffer{nullptr, io, 2, 0, 0};
        clap_process_t process{};
        process.frames_count = block;
        process.audio_inputs = &buffer;
        process.audio_outputs = &buffer;
        process.audio_inputs_count = process.audio_outputs_count = 1;
        ASSERT_EQ(clap.p->process(clap.p, &process), CLAP_PROCESS_CONTINUE);
    }

    sprinz::setRandomSeed(5);
    vst::AEffect* e = VSTPluginMain(&quietHost);
    ASSERT_NE(e, nullptr);
    e->dispatcher(e, vst::effSetSampleRate, 0, 0, nullptr, 44100.0f);
    e->dispatcher(e, vst::effMainsChanged, 0, 1, nullptr, 0.0f);
    std::vector<double> oL(frames), oR(frames);
    for (int done = 0; done < frames; done += block) {
        double* in[2] = {inL.data() + done, inR.data() + done};
        double* out[2] = {oL.data() + done, oR.data() + done};
        e->processDoubleReplacing(e, in, out, block);
    }
    e->dispatcher(e, vst::effClose, 0, 0, nullptr, 0.0f);
    EXPECT_EQ(std::memcmp(l.data(), oL.data(), frames * sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(r.data(), oR.data(), frames * sizeof(double)), 0);
    double energy = 0.0;
    for (double s : l) energy += s * s;
    EXPECT_GT(energy, 0.1);
}

TEST(ClapPlugin, DescribesItselfAndItsNineParameters) {
    const auto* factory = static_cast<const clap_plugin_factory_t*>(clap_entry.get_factory(CLAP_PLUGIN_FACTORY_ID));
    ASSERT_NE(factory, nullptr);
    const clap_plugin_descriptor_t* d = factory->get_plugin_descriptor(factory, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->id, "com.orva.sprinz");
    EXPECT_STREQ(d->name, "Sprinz");
    EXPECT_STREQ(d->vendor, "ORVA");
    EXPECT_STREQ(d->version, "1.0.0");
    EXPECT_STREQ(d->features[0], "audio-effect");
    EXPECT_EQ(factory->get_plugin_descriptor(factory, 1), nullptr);
    EXPECT_EQ(clap_entry.get_factory("clap.nothing"), nullptr);

    Plugin plugin;
    ASSERT_NE(plugin.p, nullptr);
    const auto* ports = extension<clap_plugin_audio_ports_t>(plugin.p, CLAP_EXT_AUDIO_PORTS);
    ASSERT_NE(ports, nullptr);
    for (bool input : {true, false}) {
        ASSERT_EQ(ports->count(plugin.p, input), 1u);
        clap_audio_port_info_t info{};
        ASSERT_TRUE(ports->get(plugin.p, 0, input, &info));
        EXPECT_EQ(info.channel_count, 2u);
        EXPECT_STREQ(info.port_type, CLAP_PORT_STEREO);
        EXPECT_EQ(info.in_place_pair, 0u);
        EXPECT_FALSE(ports->get(plugin.p, 1, input, &info));
    }
    EXPECT_EQ(extension<clap_plugin_latency_t>(plugin.p, CLAP_EXT_LATENCY)->get(plugin.p), 0u);
    ASSERT_TRUE(plugin.p->activate(plugin.p, 48000.0, 1, 256));
    EXPECT_EQ(extension<clap_plugin_tail_t>(plugin.p, kClapExtTail)->get(plugin.p), 15360u);

    struct Expected {
        const char* name;
        double minimum, maximum;
        bool stepped;
    };
    const Expected expected[] = {
        {"Grains", 10, 50, true},   {"Size", 10, 60, true},    {"SizeVar", 0, 25, true},
        {"Pitch", -12, 12, false},  {"PitchVar", 0, 12, false}, {"Gain", -12, 12, false},
        {"GainVar", 0, 12, false},  {"Hi Qual", 0, 1, true},   {"Mix", 0, 100, true},
    };
    const auto* params = plugin.params();
    ASSERT_EQ(params->count(plugin.p), 9u);
    for (std::uint32_t i = 0; i < 9; ++i) {
        clap_param_info_t info{};
        ASSERT_TRUE(params->get_info(plugin.p, i, &info));
        EXPECT_EQ(info.id, i);
        EXPECT_STREQ(info.name, expected[i].name);
        EXPECT_EQ(info.min_value, expected[i].minimum) << i;
        EXPECT_EQ(info.max_value, expected[i].maximum) << i;
        // The default is where a new instance starts: its first program.
        double start = 0.0;
        ASSERT_TRUE(params->get_value(plugin.p, i, &start));
        EXPECT_EQ(info.default_value, start) << i;
        EXPECT_EQ((info.flags & CLAP_PARAM_IS_STEPPED) != 0, expected[i].stepped) << i;
        EXPECT_NE(info.flags & CLAP_PARAM_IS_AUTOMATABLE, 0u);
    }
    clap_param_info_t info{};
    EXPECT_FALSE(params->get_info(plugin.p, 9, &info));
}

TEST(ClapPlugin, EveryParameterTextReadsBackToItsValue) {
    Plugin plugin;
    ASSERT_NE(plugin.p, nullptr);
    const auto* params = plugin.params();
    for (std::uint32_t id = 0; id < 9; ++id) {
        clap_param_info_t info{};
        ASSERT_TRUE(params->get_info(plugin.p, id, &info));
        for (int k = 0; k <= 96; ++k) {
            const double value = info.min_value + (info.max_value - info.min_value) * k / 96.0;
            char text[64];
            ASSERT_TRUE(params->value_to_text(plugin.p, id, value, text, sizeof text));
            double back = -1e9;
            ASSERT_TRUE(params->text_to_value(plugin.p, id, text, &back)) << info.name << " [" << text << "]";
            char again[64];
            ASSERT_TRUE(params->value_to_text(plugin.p, id, back, again, sizeof again));
            EXPECT_STREQ(again, text) << info.name;
        }
    }
    char text[64];
    ASSERT_TRUE(params->value_to_text(plugin.p, 1, 45.0, text, sizeof text));
    EXPECT_STREQ(text, "45 ms");
    ASSERT_TRUE(params->value_to_text(plugin.p, 1, 45.0, text, 3));
    EXPECT_STREQ(text, "45");
    EXPECT_FALSE(params->value_to_text(plugin.p, 9, 1.0, text, sizeof text));
    EXPECT_FALSE(params->value_to_text(plugin.p, 1, std::nan(""), text, sizeof text));
    EXPECT_FALSE(params->value_to_text(plugin.p, 1, 1.0, nullptr, 8));
    EXPECT_FALSE(params->value_to_text(plugin.p, 1, 1.0, text, 0));
    double v = 0.0;
    EXPECT_FALSE(params->text_to_value(plugin.p, 1, nullptr, &v));
    EXPECT_FALSE(params->text_to_value(plugin.p, 1, "10", nullptr));
    EXPECT_FALSE(params->text_to_value(plugin.p, 42, "10", &v));
}

TEST(ClapPlugin, FlushAppliesEventsWithoutProcessing) {
    Plugin plugin;
    ASSERT_NE(plugin.p, nullptr);
    InputEvents events;
    events.add(0, 1, 42.0);
    events.add(0, 3, -6.0);
    events.add(0, 3, std::nan(""));  // ignored
    events.add(0, 77, 1.0);          // no such parameter
    clap_event_header_t odd{sizeof odd, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};  // too short
    events.extra.push_back(&odd);
    OutputEvents out;
    plugin.params()->flush(plugin.p, &events.list, &out.list);
    plugin.params()->flush(plugin.p, nullptr, nullptr);
    double v = 0.0;
    ASSERT_TRUE(plugin.params()->get_value(plugin.p, 1, &v));
    EXPECT_EQ(v, 42.0);
    ASSERT_TRUE(plugin.params()->get_value(plugin.p, 3, &v));
    EXPECT_EQ(v, -6.0);
    EXPECT_FALSE(plugin.params()->get_value(plugin.p, 9, &v));
}

TEST(ClapPlugin, EditorEditsReachTheHostAsGesturesAndValues) {
    Plugin plugin;
    ASSERT_NE(plugin.p, nullptr);
    auto* instance = sprinz::clap::ClapInstance::from(plugin.p);
    ASSERT_NE(instance, nullptr);
    // Processing stopped: each edit asks for a flush, which carries it out.
    instance->beginEdit(5);
    instance->parameterEdited(5, 0.75, 6.0);
    instance->endEdit(5);
    EXPECT_EQ(plugin.host.flushRequests, 3);
    EXPECT_GE(plugin.host.dirty, 1);
    OutputEvents out;
    out.room = 2;  // the host's list fills: the rest waits
    plugin.params()->flush(plugin.p, nullptr, &out.list);
    ASSERT_EQ(out.seen.size(), 2u);
    out.room = 10;
    plugin.params()->flush(plugin.p, nullptr, &out.list);
    ASSERT_EQ(out.seen.size(), 3u);
    EXPECT_EQ(out.seen[0].type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ(out.seen[1].type, CLAP_EVENT_PARAM_VALUE);
    EXPECT_EQ(out.seen[1].id, 5u);
    EXPECT_EQ(out.seen[1].value, 6.0);
    EXPECT_EQ(out.seen[2].type, CLAP_EVENT_PARAM_GESTURE_END);

    // Processing: no flush request; the next block carries the edit.
    ASSERT_TRUE(plugin.p->activate(plugin.p, 44100.0, 1, 64));
    ASSERT_TRUE(plugin.p->start_processing(plugin.p));
    instance->parameterEdited(8, 0.25, 25.0);
    EXPECT_EQ(plugin.host.flushRequests, 3);
    const std::vector<float> zeros(64, 0.0f);
    Block io(zeros.data(), zeros.data(), 64, false);
    ASSERT_EQ(plugin.p->process(plugin.p, &io.process), CLAP_PROCESS_CONTINUE);
    ASSERT_EQ(io.outEvents.seen.size(), 1u);
    EXPECT_EQ(io.outEvents.seen[0].id, 8u);
    EXPECT_EQ(io.outEvents.seen[0].value, 25.0);
}

TEST(ClapPlugin, StateIsTheBankChunkOfTheVstEntry) {
    Plugin plugin;
    ASSERT_NE(plugin.p, nullptr);
    InputEvents events;
    events.add(0, 1, 42.0);
    events.add(0, 8, 80.0);
    plugin.params()->flush(plugin.p, &events.list, nullptr);
    OutStream out;
    out.piece = 7;  // a stream that takes a few bytes at a time
    ASSERT_TRUE(plugin.state()->save(plugin.p, &out.stream));
    ASSERT_EQ(out.bytes.size(), 970u);

    vst::AEffect* e = VSTPluginMain(&quietHost);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->dispatcher(e, vst::effSetChunk, 0, static_cast<vst::IntPtr>(out.bytes.size()), out.bytes.data(), 0.0f),
              static_cast<vst::IntPtr>(out.bytes.size()));
    EXPECT_FLOAT_EQ(e->getParameter(e, 8), 0.8f);
    void* chunk = nullptr;
    const auto size = e->dispatcher(e, vst::effGetChunk, 0, 0, &chunk, 0.0f);
    ASSERT_EQ(size, 970);
    const std::vector<unsigned char> fromVst(static_cast<unsigned char*>(chunk), static_cast<unsigned char*>(chunk) + size);
    EXPECT_EQ(fromVst, out.bytes);
    e->dispatcher(e, vst::effClose, 0, 0, nullptr, 0.0f);

    Plugin other;
    InStream in(fromVst);
    in.piece = 3;
    ASSERT_TRUE(other.state()->load(other.p, &in.stream));
    EXPECT_EQ(other.save(), out.bytes);
    EXPECT_EQ(other.host.rescans, 1);
}

TEST(ClapPlugin, BrokenStreamsAreRefusedAndChangeNothing) {
    Plugin source;
    InputEvents events;
    events.add(0, 1, 20.0);
    source.params()->flush(source.p, &events.list, nullptr);
    const auto good = source.save();
    ASSERT_EQ(good.size(), 970u);

    Plugin plugin;
    const auto before = plugin.save();
    std::vector<unsigned char> longer(good);
    longer.push_back(1);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        std::size_t failAt;
        bool liar;
    };
    const Case cases[] = {
        {"empty", {}, ~std::size_t{0}, false},
        {"short", std::vector<unsigned char>(good.begin(), good.end() - 1), ~std::size_t{0}, false},
        {"long", longer, ~std::size_t{0}, false},
        {"error midway", good, 500, false},
        {"answers more than asked", good, ~std::size_t{0}, true},
        {"garbage", std::vector<unsigned char>(4000, 0xEE), ~std::size_t{0}, false},
        {"garbage of a bank's size", std::vector<unsigned char>(970, 0xEE), ~std::size_t{0}, false},
    };
    for (const Case& c : cases) {
        InStream in(c.bytes);
        in.piece = 64;
        in.failAt = c.failAt;
        in.liar = c.liar;
        EXPECT_FALSE(plugin.state()->load(plugin.p, &in.stream)) << c.what;
        EXPECT_EQ(plugin.save(), before) << c.what;
    }
    EXPECT_FALSE(plugin.state()->load(plugin.p, nullptr));
    OutStream failing;
    failing.failAfter = 100;
    failing.piece = 64;
    EXPECT_FALSE(plugin.state()->save(plugin.p, &failing.stream));
    EXPECT_FALSE(plugin.state()->save(plugin.p, nullptr));
}

TEST(ClapPlugin, WrongStatesThreadsAndArgumentsAreRefused) {
    Plugin plugin;
    ASSERT_NE(plugin.p, nullptr);
    const clap_plugin_t* p = plugin.p;
    EXPECT_FALSE(p->init(p));  // once only
    EXPECT_EQ(p->get_extension(p, nullptr), nullptr);
    EXPECT_EQ(p->get_extension(p, "clap.nothing"), nullptr);

    const std::vector<float> zeros(64, 0.0f);
    Block io(zeros.data(), zeros.data(), 64, false);
    EXPECT_EQ(p->process(p, &io.process), CLAP_PROCESS_ERROR);  // not active
    EXPECT_FALSE(p->start_processing(p));
    EXPECT_FALSE(p->activate(p, 0.0, 1, 64));
    EXPECT_FALSE(p->activate(p, std::nan(""), 1, 64));
    EXPECT_FALSE(p->activate(p, 44100.0, 1, 0));

    plugin.host.mainThread = false;  // main-thread calls from elsewhere
    EXPECT_FALSE(p->activate(p, 44100.0, 1, 64));
    clap_param_info_t info{};
    EXPECT_FALSE(plugin.params()->get_info(p, 0, &info));
    OutStream out;
    EXPECT_FALSE(plugin.state()->save(p, &out.stream));
    plugin.host.mainThread = true;

    ASSERT_TRUE(p->activate(p, 44100.0, 1, 64));
    EXPECT_FALSE(p->activate(p, 44100.0, 1, 64));
    ASSERT_TRUE(p->start_processing(p));
    EXPECT_FALSE(p->start_processing(p));
    EXPECT_EQ(p->process(p, nullptr), CLAP_PROCESS_ERROR);
    Block tooLong(std::vector<float>(65).data(), std::vector<float>(65).data(), 65, false);
    EXPECT_EQ(p->process(p, &tooLong.process), CLAP_PROCESS_ERROR);

    // A mono output, no input, hostile events: finite output, no crash.
    InputEvents events;
    events.add(10, 3, 1e300);
    events.add(5, 0, -1e300);  // out of order
    events.add(9999, 8, 100.0);
    clap_event_header_t foreign{sizeof(clap_event_param_value_t), 0, 7, CLAP_EVENT_PARAM_VALUE, 0};
    events.extra.push_back(&foreign);
    io.process.in_events = &events.list;
    io.process.audio_inputs_count = 0;
    io.outBuffer.channel_count = 1;
    EXPECT_EQ(p->process(p, &io.process), CLAP_PROCESS_CONTINUE);
    for (float s : io.outL) EXPECT_TRUE(std::isfinite(s));
    io.outBuffer.data32 = nullptr;
    EXPECT_EQ(p->process(p, &io.process), CLAP_PROCESS_ERROR);

    p->stop_processing(p);
    p->reset(p);
    // Destroyed while active: the plug-in cleans up by itself.
}

TEST(ClapPlugin, FactoryRefusesStrangers) {
    TestHost host;
    const auto* factory = static_cast<const clap_plugin_factory_t*>(clap_entry.get_factory(CLAP_PLUGIN_FACTORY_ID));
    EXPECT_EQ(factory->create_plugin(factory, &host.host, "com.example.other"), nullptr);
    EXPECT_EQ(factory->create_plugin(factory, nullptr, "com.orva.sprinz"), nullptr);
    EXPECT_EQ(factory->create_plugin(factory, &host.host, nullptr), nullptr);
    host.host.clap_version = {0, 9, 0};
    EXPECT_EQ(factory->create_plugin(factory, &host.host, "com.orva.sprinz"), nullptr);
    EXPECT_EQ(clap_entry.get_factory(nullptr), nullptr);
}

TEST(ClapPlugin, GuiIsEmbeddedAtItsFixedSize) {
    Plugin plugin;
    ASSERT_NE(plugin.p, nullptr);
    const auto* gui = plugin.gui();
    ASSERT_NE(gui, nullptr);
    const char* api = nullptr;
    bool floating = true;
    ASSERT_TRUE(gui->get_preferred_api(plugin.p, &api, &floating));
    EXPECT_FALSE(floating);
    EXPECT_FALSE(gui->is_api_supported(plugin.p, api, true));
    EXPECT_FALSE(gui->is_api_supported(plugin.p, "cocoa", false));
    EXPECT_FALSE(gui->is_api_supported(plugin.p, nullptr, false));
    clap_window_t none{api, {}};
    EXPECT_FALSE(gui->set_parent(plugin.p, &none));  // not created
    ASSERT_TRUE(gui->create(plugin.p, api, false));
    EXPECT_FALSE(gui->create(plugin.p, api, false));
    std::uint32_t w = 0, h = 0;
    ASSERT_TRUE(gui->get_size(plugin.p, &w, &h));
    EXPECT_EQ(w, 332u);
    EXPECT_EQ(h, 202u);
    EXPECT_FALSE(gui->can_resize(plugin.p));
    EXPECT_TRUE(gui->set_size(plugin.p, 332, 202));
    EXPECT_FALSE(gui->set_size(plugin.p, 400, 300));
    EXPECT_FALSE(gui->set_parent(plugin.p, nullptr));
    clap_window_t wrong{"cocoa", {}};
    EXPECT_FALSE(gui->set_parent(plugin.p, &wrong));
    EXPECT_FALSE(gui->set_parent(plugin.p, &none));  // no such window
    EXPECT_FALSE(gui->show(plugin.p));
    gui->destroy(plugin.p);
    gui->destroy(plugin.p);
    EXPECT_TRUE(plugin.host.timers.empty());

    // A host without timers: the answer to is_api_supported stands (a
    // scanner's host may have none), but on X no editor can be made.
    TestHost bare;
    bare.offerTimers = false;
    const clap_plugin_t* p = bare.create();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(gui->is_api_supported(p, api, false));
#if defined(_WIN32)
    EXPECT_TRUE(gui->create(p, api, false));
#else
    EXPECT_FALSE(gui->create(p, api, false));
#endif
    p->destroy(p);
}

}  // namespace
