// The host against a recording fake effect: the order of the host's calls,
// the callback's answers for mono and stereo files, the audio on its way
// through, and failures that must leave no output behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "audio_file.h"
#include "host.h"
#include "info.h"
#include "render.h"

using namespace sprinz::tool;

namespace {

const char* const kParameterNames[] = {"Alpha", "Hi Qual", "Mix"};
const char* const kProgramNames[] = {"First", "Second", "Defaults"};

// Everything the fake effect does and sees; one per process, reset per test.
struct Fake {
    vst::AEffect record;
    vst::HostCallback host = nullptr;
    std::vector<std::string> log;
    bool answerNull = false;
    bool badMagic = false;
    bool refuseText = false;
    bool canDouble = true;
    vst::IntPtr versionAnswer = 0;
    std::vector<vst::IntPtr> pinAnswers;  // input 0, input 1, output 0, output 1
    vst::IntPtr otherAnswer = -1;
    double loudestSecondInput = 0.0;
};
Fake fake;

void note(const std::string& entry) { fake.log.push_back(entry); }

vst::IntPtr VST_CALL fakeDispatcher(vst::AEffect* e, vst::Int32 opcode, vst::Int32 index, vst::IntPtr value,
                                    void* ptr, float opt) {
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
    case vst::effOpen: note("effOpen"); return 0;
    case vst::effClose: note("effClose"); return 1;
    case vst::effSetSampleRate: note("effSetSampleRate " + std::to_string(static_cast<int>(opt))); return 0;
    case vst::effSetBlockSize: note("effSetBlockSize " + std::to_string(value)); return 0;
    case vst::effSetProgram: note("effSetProgram " + std::to_string(value)); return 0;
    case vst::effString2Parameter:
        note("effString2Parameter " + std::to_string(index) + " " + text);
        return fake.refuseText ? 0 : 1;
    case vst::effSetBypass: note("effSetBypass " + std::to_string(value)); return 1;
    case vst::effMainsChanged:
        note("effMainsChanged " + std::to_string(value));
        if (value != 0) {
            fake.pinAnswers.clear();
            for (int direction = 0; direction < 2; ++direction)
                for (int pin = 0; pin < 2; ++pin)
                    fake.pinAnswers.push_back(
                        fake.host(e, vst::audioMasterPinConnected, pin, direction, nullptr, 0));
            fake.otherAnswer = fake.host(e, vst::audioMasterGetTime, 0, 0, nullptr, 0);
        }
        return 0;
    case vst::effGetParamName:
        note("query");
        std::strcpy(text, kParameterNames[index]);
        return 0;
    case vst::effGetProgramNameIndexed:
        note("query");
        std::strcpy(text, kProgramNames[index]);
        return 1;
    default:
        note("opcode " + std::to_string(opcode));
        return 0;
    }
}

// Left halves, right negates: each channel's own path shows in the output.
template <typename Sample>
void run(vst::AEffect*, Sample** in, Sample** out, vst::Int32 frames, const char* name) {
    note(std::string(name) + " " + std::to_string(frames));
    for (vst::Int32 i = 0; i < frames; ++i) {
        out[0][i] = in[0][i] * Sample(0.5);
        out[1][i] = -in[1][i];
        fake.loudestSecondInput = std::max(fake.loudestSecondInput, std::fabs(static_cast<double>(in[1][i])));
    }
}

void VST_CALL fakeProcess(vst::AEffect* e, float** in, float** out, vst::Int32 frames) {
    run(e, in, out, frames, "processReplacing");
}

void VST_CALL fakeProcessDouble(vst::AEffect* e, double** in, double** out, vst::Int32 frames) {
    run(e, in, out, frames, "processDoubleReplacing");
}

vst::AEffect* VST_CALL fakeMain(vst::HostCallback host) {
    note("VSTPluginMain");
    fake.host = host;
    fake.versionAnswer = host(nullptr, vst::audioMasterVersion, 0, 0, nullptr, 0);
    if (fake.answerNull) return nullptr;
    vst::AEffect& r = fake.record;
    std::memset(&r, 0, sizeof r);
    r.magic = fake.badMagic ? 0x12345678 : vst::kEffectMagic;
    r.dispatcher = &fakeDispatcher;
    r.processReplacing = &fakeProcess;
    r.processDoubleReplacing = &fakeProcessDouble;
    r.numPrograms = 3;
    r.numParams = 3;
    r.numInputs = 2;
    r.numOutputs = 2;
    r.flags = vst::effFlagsCanReplacing | (fake.canDouble ? vst::effFlagsCanDoubleReplacing : 0);
    r.uniqueID = vst::fourCharCode("FkEf");
    r.version = 3;
    return &r;
}

void fakeSeed(std::uint64_t seed) { note("seed " + std::to_string(seed)); }

const BuiltInEffect kFake{&fakeMain, &fakeSeed};

// A ramp that differs per channel and is exact in every format.
double inputSample(std::int64_t frame, int channel) {
    return static_cast<double>((frame * 37 + channel * 11) % 200 - 100) / 128.0;
}

void writeInput(const std::string& path, int channels, std::int64_t frames, SampleFormat format,
                int rate = 48000) {
    AudioInfo info;
    info.channels = channels;
    info.sampleRate = rate;
    info.format = format;
    std::string error;
    auto writer = createAudioWriter(path, path, info, format, error);
    ASSERT_TRUE(writer) << error;
    std::vector<double> s;
    for (std::int64_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) s.push_back(inputSample(f, c));
    ASSERT_TRUE(writer->write(s.data(), frames, error)) << error;
    ASSERT_TRUE(writer->finish(error)) << error;
}

std::string contents(const std::string& path) {
    std::string s;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return "(missing)";
    int c;
    while ((c = std::fgetc(f)) != EOF) s += static_cast<char>(c);
    std::fclose(f);
    return s;
}

void writeText(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

// Files beside `path` whose names start with its name, `path` itself aside.
std::vector<std::string> leftovers(const std::string& path) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (name != path && name.rfind(path, 0) == 0) found.push_back(name);
    }
    return found;
}

// The log without the name look-ups, which the order check leaves aside.
std::vector<std::string> calls() {
    std::vector<std::string> c;
    for (const std::string& s : fake.log)
        if (s != "query") c.push_back(s);
    return c;
}

class HostTest : public ::testing::Test {
protected:
    void SetUp() override { fake = Fake(); }

    int render(RenderOptions options) {
        error_.clear();
        return runRender(options, kFake, error_);
    }

    RenderOptions options(const std::string& in, const std::string& out) {
        RenderOptions o;
        o.input = in;
        o.output = out;
        return o;
    }

    std::string error_;
};

TEST_F(HostTest, StereoCallOrderPinsAndAudio) {
    writeInput("stereo_in.wav", 2, 1050, SampleFormat::Float);
    writeText("stereo_out.wav", "an older file");
    RenderOptions o = options("stereo_in.wav", "stereo_out.wav");
    o.program = "second";
    o.sets = {{"hi qual", "on"}, {"ALPHA", "45"}};
    o.block = 256;
    o.bypass = true;
    ASSERT_EQ(render(o), kExitOk) << error_;

    const std::vector<std::string> expected = {
        "VSTPluginMain", "effOpen", "effSetSampleRate 48000", "effSetBlockSize 256", "effSetProgram 1",
        "effString2Parameter 1 on", "effString2Parameter 0 45", "effSetBypass 1", "effMainsChanged 1",
        "processReplacing 256", "processReplacing 256", "processReplacing 256", "processReplacing 256",
        "processReplacing 26", "effMainsChanged 0", "effClose"};
    EXPECT_EQ(calls(), expected);
    // Names are looked up before the first change.
    const auto firstChange = std::find(fake.log.begin(), fake.log.end(), "effSetSampleRate 48000");
    EXPECT_EQ(std::find(firstChange, fake.log.end(), "query"), fake.log.end());

    EXPECT_EQ(fake.versionAnswer, 2400);
    EXPECT_EQ(fake.pinAnswers, (std::vector<vst::IntPtr>{0, 0, 0, 0}));
    EXPECT_EQ(fake.otherAnswer, 0);

    std::string error;
    auto reader = openAudioReader("stereo_out.wav", error);
    ASSERT_TRUE(reader) << error;
    EXPECT_EQ(reader->info().channels, 2);
    EXPECT_EQ(reader->info().sampleRate, 48000);
    EXPECT_EQ(reader->info().format, SampleFormat::Float);
    std::vector<double> out(2 * 1100);
    ASSERT_EQ(reader->read(out.data(), 1100, error), 1050);
    for (std::int64_t f = 0; f < 1050; ++f) {
        ASSERT_EQ(out[2 * f], 0.5 * inputSample(f, 0)) << f;
        ASSERT_EQ(out[2 * f + 1], -inputSample(f, 1)) << f;
    }
    EXPECT_TRUE(leftovers("stereo_out.wav").empty());
}

TEST_F(HostTest, MonoFileLeavesSecondPinsUnconnected) {
    writeInput("mono_in.wav", 1, 300, SampleFormat::Pcm16, 44100);
    ASSERT_EQ(render(options("mono_in.wav", "mono_out.wav")), kExitOk) << error_;

    const std::vector<std::string> expected = {
        "VSTPluginMain",   "effOpen",           "effSetSampleRate 44100", "effSetBlockSize 512",
        "effSetProgram 0", "effMainsChanged 1", "processReplacing 300",   "effMainsChanged 0",
        "effClose"};
    EXPECT_EQ(calls(), expected);
    EXPECT_EQ(fake.pinAnswers, (std::vector<vst::IntPtr>{0, 1, 0, 1}));
    EXPECT_EQ(fake.loudestSecondInput, 0.0);

    std::string error;
    auto reader = openAudioReader("mono_out.wav", error);
    ASSERT_TRUE(reader) << error;
    EXPECT_EQ(reader->info().channels, 1);
    EXPECT_EQ(reader->info().format, SampleFormat::Pcm16);  // kept from the input
    std::vector<double> out(300);
    ASSERT_EQ(reader->read(out.data(), 300, error), 300);
    for (std::int64_t f = 0; f < 300; ++f) ASSERT_EQ(out[f], 0.5 * inputSample(f, 0)) << f;
}

TEST_F(HostTest, SeedComesBeforeTheEntry) {
    writeInput("seed_in.wav", 1, 10, SampleFormat::Pcm16);
    RenderOptions o = options("seed_in.wav", "seed_out.wav");
    o.seed = 18446744073709551615u;
    ASSERT_EQ(render(o), kExitOk) << error_;
    ASSERT_GE(fake.log.size(), 2u);
    EXPECT_EQ(fake.log[0], "seed 18446744073709551615");
    EXPECT_EQ(fake.log[1], "VSTPluginMain");

    fake = Fake();
    ASSERT_EQ(render(options("seed_in.wav", "seed_out.wav")), kExitOk) << error_;
    EXPECT_EQ(fake.log[0], "VSTPluginMain");
}

TEST_F(HostTest, PrecisionFollowsTheOutputFormat) {
    const struct {
        SampleFormat input;
        std::optional<SampleFormat> format;
        bool canDouble;
        const char* process;  // the entry used, or the error
    } table[] = {
        {SampleFormat::Pcm16, SampleFormat::Double, true, "processDoubleReplacing"},
        {SampleFormat::Double, std::nullopt, true, "processDoubleReplacing"},
        {SampleFormat::Double, SampleFormat::Float, true, "processReplacing"},
        {SampleFormat::Float, SampleFormat::Pcm24, true, "processReplacing"},
        // Kept double output from an effect without double processing.
        {SampleFormat::Double, std::nullopt, false, "processReplacing"},
        {SampleFormat::Pcm16, SampleFormat::Double, false, "cannot process double precision"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(sampleFormatName(row.input)) + " to " +
                     (row.format ? sampleFormatName(*row.format) : "kept") +
                     (row.canDouble ? "" : ", float only"));
        fake = Fake();
        fake.canDouble = row.canDouble;
        writeInput("precision_in.wav", 2, 100, row.input);
        RenderOptions o = options("precision_in.wav", "precision_out.wav");
        o.format = row.format;
        const int status = render(o);
        if (std::string(row.process).rfind("process", 0) == 0) {
            ASSERT_EQ(status, kExitOk) << error_;
            EXPECT_NE(std::find(fake.log.begin(), fake.log.end(), std::string(row.process) + " 100"),
                      fake.log.end());
            std::string error;
            auto reader = openAudioReader("precision_out.wav", error);
            ASSERT_TRUE(reader) << error;
            EXPECT_EQ(reader->info().format, row.format.value_or(row.input));
        } else {
            EXPECT_EQ(status, kExitBadInput);
            EXPECT_NE(error_.find(row.process), std::string::npos) << error_;
        }
    }
}

TEST_F(HostTest, FailuresLeaveNoOutput) {
    writeInput("fail_in.wav", 2, 64, SampleFormat::Pcm16);
    writeInput("fail_in3.wav", 3, 64, SampleFormat::Pcm16);
    const struct {
        const char* what;
        std::function<void(RenderOptions&)> change;
        const char* error;
        bool started;  // the effect was opened, so it must be closed
    } table[] = {
        {"unknown parameter",
         [](RenderOptions& o) {
             o.sets = {{"Mix", "5"}, {"Beta", "1"}};
         },
         "the effect has no parameter named 'Beta'", true},
        {"unknown program", [](RenderOptions& o) { o.program = "Third"; }, "no program named 'Third'", true},
        {"program out of range", [](RenderOptions& o) { o.program = "3"; },
         "program 3 is out of range 0 to 2", true},
        {"negative program", [](RenderOptions& o) { o.program = "-1"; }, "program -1 is out of range", true},
        {"text refused",
         [](RenderOptions& o) {
             fake.refuseText = true;
             o.sets = {{"mix", "loud"}};
         },
         "did not take 'loud' for mix", true},
        {"double impossible",
         [](RenderOptions& o) {
             fake.canDouble = false;
             o.format = SampleFormat::Double;
         },
         "cannot process double precision", true},
        {"entry answers null", [](RenderOptions&) { fake.answerNull = true; },
         "its entry point answered no effect", false},
        {"wrong magic", [](RenderOptions&) { fake.badMagic = true; }, "wrong magic number 0x12345678", false},
        {"three channels", [](RenderOptions& o) { o.input = "fail_in3.wav"; }, "fail_in3.wav has 3 channels",
         false},
        {"missing input", [](RenderOptions& o) { o.input = "no_such_input.wav"; },
         "cannot read no_such_input.wav", false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        fake = Fake();
        writeText("fail_out.wav", "an older file");
        RenderOptions o = options("fail_in.wav", "fail_out.wav");
        row.change(o);
        EXPECT_EQ(render(o), kExitBadInput);
        EXPECT_NE(error_.find(row.error), std::string::npos) << error_;
        EXPECT_EQ(contents("fail_out.wav"), "an older file");
        EXPECT_EQ(leftovers("fail_out.wav"), std::vector<std::string>());
        // Nothing is processed; what was opened is closed.
        for (const std::string& s : fake.log) EXPECT_EQ(s.rfind("process", 0), std::string::npos) << s;
        const bool closed = !fake.log.empty() && fake.log.back() == "effClose";
        EXPECT_EQ(closed, row.started);
    }
}

TEST_F(HostTest, InfoReport) {
    std::string report;
    std::string error;
    ASSERT_EQ(runInfo(InfoOptions(), kFake, report, error), kExitOk) << error;
    for (const char* line :
         {"plugin built-in\n", "magic \"VstP\" 0x56737450\n", "uniqueID \"FkEf\" 0x466b4566\n", "version 3\n",
          "inputs 2\n", "programs 3\n", "parameters 3\n",
          "flags 0x00001010 effFlagsCanReplacing effFlagsCanDoubleReplacing\n",
          "parameter 1 name \"Hi Qual\" label \"\" display \"\"\n", "program 2 \"Defaults\"\n",
          "canDo \"bypass\" 0\n"})
        EXPECT_NE(report.find(line), std::string::npos) << line << "in\n" << report;
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 18 + 3 + 3 + 26);
    EXPECT_EQ(fake.log.front(), "VSTPluginMain");
    EXPECT_EQ(fake.log[1], "effOpen");
    EXPECT_EQ(fake.log.back(), "effClose");
}

}  // namespace
