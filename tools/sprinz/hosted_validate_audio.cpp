// The audio checks over HostedPlugin: silence and poisoned input, in place
// against out of place, one block against the same split in pieces with
// the same events at the same frames, processing while the main thread
// does what the format allows, and the editor opened and closed.
#include <array>
#include <atomic>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <thread>

#include "editor_parent.h"
#include "hosted_validate.h"

namespace sprinz::tool::hosted {

namespace {

constexpr int kRecoverySeconds = 5;
constexpr int kOpenings = 50;
constexpr int kAutomatedOpenings = 5;
constexpr int kIdles = 3;

float poison(int c, int k, std::uint32_t& state) {
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), FLT_MIN / 8.0f, -FLT_MIN / 1024.0f, FLT_MAX, 1e30f};
    const float v = noise(state);
    if ((k + c) % 7 == 0) return bad[(static_cast<unsigned>(k) / 7u + static_cast<unsigned>(c)) % 7u];
    return v;
}

enum class Mode { OutOfPlace, InPlace, Split };

const char* modeName(Mode mode) {
    switch (mode) {
    case Mode::InPlace: return "in place";
    case Mode::Split: return "split blocks";
    default: return "out of place";
    }
}

// Parameter changes through the render, the same in every mode.
std::vector<ParameterEvent> eventsOf(const HostedPlugin& p, int block) {
    std::vector<ParameterEvent> events;
    const int count = p.parameterCount();
    if (count == 0 || block % 4 != 1) return events;
    for (int e = 0; e < 2; ++e) {
        const int index = (block / 4 + e * 3) % count;
        const HostedParameter info = p.parameter(index);
        if (!info.automatable) continue;
        events.push_back({(block * 37 + e * 211) % kBlock, index, valueAt(info, ((block + e * 5) % 11) / 10.0)});
    }
    if (events.size() == 2 && events[1].frame < events[0].frame) std::swap(events[0], events[1]);
    return events;
}

// Where block `n` is cut in the split render: three pieces, one of them
// often empty or a single frame.
std::array<int, 4> splitOf(int n) {
    const int a = (n * 53) % kBlock;
    return {0, a, a + (n * 29) % (kBlock - a), kBlock};
}

// Two seconds of noise with events through a fresh instance.
std::vector<float> render(const FormatCheckContext& context, Mode mode, std::string& error) {
    std::vector<float> out;
    std::unique_ptr<HostedPlugin> plugin = start(context, error);
    if (!plugin) return out;
    HostedPlugin& p = *plugin;
    Buffers b(p, kBlock);
    const int shared = std::min(b.inputs(), b.outputs());
    std::uint32_t state = 99;
    const int blocks = 2 * kRate / kBlock;
    for (int n = 0; n < blocks; ++n) {
        b.fillNoise(state, kBlock);
        const std::vector<ParameterEvent> events = eventsOf(p, n);
        bool ok = true;
        if (mode == Mode::InPlace) {
            std::vector<const float*> in(b.in(), b.in() + b.inputs());
            for (int c = 0; c < shared; ++c) {
                std::memcpy(b.output(c), b.input(c), sizeof(float) * kBlock);
                in[static_cast<std::size_t>(c)] = b.output(c);
            }
            ok = p.process(in.data(), b.out(), kBlock, events);
        } else if (mode == Mode::Split) {
            const std::array<int, 4> cuts = splitOf(n);
            for (int piece = 0; piece < 3 && ok; ++piece) {
                const int from = cuts[piece], to = cuts[piece + 1];
                std::vector<ParameterEvent> local;
                for (const ParameterEvent& e : events)
                    if (e.frame >= from && e.frame < to) local.push_back({e.frame - from, e.index, e.value});
                std::vector<const float*> in;
                std::vector<float*> outs;
                for (int c = 0; c < b.inputs(); ++c) in.push_back(b.input(c) + from);
                for (int c = 0; c < b.outputs(); ++c) outs.push_back(b.output(c) + from);
                ok = p.process(in.data(), outs.data(), to - from, local);
            }
        } else {
            ok = p.process(b.in(), b.out(), kBlock, events);
        }
        if (!ok) {
            error = std::string("process refused a block (") + modeName(mode) + ")";
            return {};
        }
        b.append(out, kBlock);
    }
    return out;
}

double rms(const std::vector<float>& v) {
    double sum = 0.0;
    for (float x : v) sum += static_cast<double>(x) * x;
    return v.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(v.size()));
}

long long firstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0) return static_cast<long long>(i);
    return -1;
}

std::string frameText(long long i, int outputs) {
    const long long perBlock = static_cast<long long>(std::max(outputs, 1)) * kBlock;
    return "output " + std::to_string((i % perBlock) / kBlock) + " frame " +
           std::to_string(i / perBlock * kBlock + i % kBlock);
}

}  // namespace

CheckResult checkAudio(const FormatCheckContext& context) {
    std::string error;
    std::unique_ptr<HostedPlugin> plugin = start(context, error);
    if (!plugin) return failed(error);
    HostedPlugin& p = *plugin;
    Buffers b(p, kBlock);
    const int second = kRate / kBlock;
    for (int n = 0; n < 2 * second; ++n) {
        for (int c = 0; c < b.inputs(); ++c) std::fill(b.input(c), b.input(c) + kBlock, 0.0f);
        if (!p.process(b.in(), b.out(), kBlock)) return failed("process refused a block");
        const std::string where = b.firstNonFinite(kBlock);
        if (!where.empty()) return failed("silence in gives NaN or infinity out (" + where + ")");
    }
    std::uint32_t state = 17;
    for (int n = 0; n < second / 2; ++n) {
        for (int c = 0; c < b.inputs(); ++c)
            for (int k = 0; k < kBlock; ++k) b.input(c)[k] = poison(c, k, state);
        p.process(b.in(), b.out(), kBlock);
    }
    // Clean input again: finite output within the recovery time, and for the last second.
    int lastBad = -1;
    std::string where;
    const int blocks = kRecoverySeconds * second;
    for (int n = 0; n < blocks; ++n) {
        const std::string w = processNoise(p, b, state);
        if (!w.empty()) {
            where = w;
            lastBad = n;
        }
    }
    if (lastBad >= blocks - second)
        return failed("after NaN, infinity and denormals in, clean input still gives NaN or infinity " +
                      std::to_string(kRecoverySeconds) + " s later (" + where + ")");
    return passed();
}

CheckResult checkProcessing(const FormatCheckContext& context) {
    std::string error;
    std::unique_ptr<HostedPlugin> probe = open(context, error);
    if (!probe) return failed(error);
    const int outputs = probe->outputChannels();
    probe.reset();
    const std::vector<float> reference = render(context, Mode::OutOfPlace, error);
    if (!error.empty()) return failed(error);
    // Compared bit for bit where the plug-in repeats itself, else by level.
    const bool exact = firstDifference(reference, render(context, Mode::OutOfPlace, error)) < 0;
    if (!error.empty()) return failed(error);
    const double level = rms(reference);
    std::string note;
    for (Mode mode : {Mode::InPlace, Mode::Split}) {
        const std::vector<float> other = render(context, mode, error);
        if (!error.empty()) return failed(error);
        if (exact) {
            const long long at = firstDifference(reference, other);
            if (at < 0) continue;
            char values[80];
            std::snprintf(values, sizeof values, " (%.9g against %.9g)", other[static_cast<std::size_t>(at)],
                          reference[static_cast<std::size_t>(at)]);
            const std::string where = frameText(at, outputs) + values;
            if (mode == Mode::InPlace) return failed("in place differs from out of place at " + where);
            // A plug-in may smooth its parameters per run, so that its output
            // depends on where the host cuts its blocks: hosts cut them
            // differently, so it is reported, but as a warning.
            const long long block = at / (static_cast<long long>(std::max(outputs, 1)) * kBlock);
            const std::array<int, 4> cuts = splitOf(static_cast<int>(block));
            note = "the output depends on where the host cuts its blocks: block " + std::to_string(block) +
                   " run as " + std::to_string(cuts[1]) + ", " + std::to_string(cuts[2] - cuts[1]) + " and " +
                   std::to_string(kBlock - cuts[2]) + " frames differs from one run of " + std::to_string(kBlock) +
                   " at " + where;
            continue;
        }
        const double otherLevel = rms(other);
        const bool quiet = level < 1e-6 && otherLevel < 1e-6;
        if (!quiet && !(otherLevel > level * 0.5 && otherLevel < level * 2.0))
            return failed(std::string(modeName(mode)) + " has an output level of " + std::to_string(otherLevel) +
                          " where one block out of place has " + std::to_string(level));
    }
    if (!note.empty()) return warned(note);
    return passed(exact ? "bit for bit, with events at the same frames"
                        : "compared by output level: the output differs from run to run");
}

CheckResult checkThreads(const FormatCheckContext& context) {
    std::string error;
    std::unique_ptr<HostedPlugin> plugin = start(context, error);
    if (!plugin) return failed(error);
    HostedPlugin& p = *plugin;
    const ConcurrentCalls calls = p.concurrentCalls();
    const std::optional<std::vector<std::uint8_t>> saved = p.saveState();
    const int count = p.parameterCount();
    std::atomic<bool> stop{false};
    std::string audioFault;
    std::thread audio([&] {
        Buffers b(p, kBlock);
        std::uint32_t state = 31;
        for (int n = 0; !stop.load() && audioFault.empty(); ++n) {
            b.fillNoise(state, kBlock);
            // Where the format allows no parameter writes from another thread, they come as events.
            const std::vector<ParameterEvent> events = calls.setValue ? std::vector<ParameterEvent>() : eventsOf(p, n);
            if (!p.process(b.in(), b.out(), kBlock, events)) audioFault = "process refused a block";
            const std::string where = b.firstNonFinite(kBlock);
            if (!where.empty()) audioFault = "NaN or infinity out of finite input (" + where + ")";
        }
    });
    std::string mainFault;
    int rounds = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(context.seconds);
    while (std::chrono::steady_clock::now() < end && mainFault.empty()) {
        for (int i = 0; i < count && calls.setValue; ++i)
            p.setValue(i, valueAt(p.parameter(i), ((rounds * 13 + i * 7) % 101) / 100.0));
        for (int i = 0; i < count && calls.texts; ++i) {
            const std::optional<std::string> text = p.valueText(i, p.value(i));
            if (text) p.textValue(i, *text);
        }
        if (calls.saveState && !p.saveState()) mainFault = "saveState failed while processing";
        if (calls.restoreState && saved && !p.restoreState(*saved)) mainFault = "restoreState failed while processing";
        ++rounds;
    }
    stop = true;
    audio.join();
    if (!audioFault.empty()) return failed(audioFault);
    if (!mainFault.empty()) return failed(mainFault);
    std::string what;
    if (calls.setValue) what += ", parameter writes";
    if (calls.texts) what += ", texts";
    if (calls.saveState) what += ", saving state";
    if (calls.restoreState) what += ", restoring state";
    return passed(std::to_string(rounds) + " rounds of " + (what.empty() ? std::string("nothing") : what.substr(2)) +
                  " beside processing");
}

namespace {

std::string openIdleClose(HostedPlugin& p, EditorParent& parent) {
    if (!p.openEditor(parent.nativeHandle())) return "openEditor failed";
    int w = 0, h = 0;
    std::string fault;
    if (p.editorSize(w, h) && (w <= 0 || h <= 0 || w > 16384 || h > 16384))
        fault = "the editor's size is " + std::to_string(w) + " x " + std::to_string(h);
    parent.pump(0);
    for (int i = 0; i < kIdles; ++i) p.idleEditor();
    p.closeEditor();
    return fault;
}

}  // namespace

CheckResult checkEditor(const FormatCheckContext& context) {
    std::string error;
    std::unique_ptr<HostedPlugin> plugin = start(context, error);
    if (!plugin) return failed(error);
    HostedPlugin& p = *plugin;
    if (!p.hasEditor()) return skipped("the plug-in has no editor this host can show");
    std::string why;
    std::unique_ptr<EditorParent> parent = makeEditorParent("sprinz validate", 640, 480, why);
    if (!parent) return skipped(why);
    std::string fault;
    for (int n = 0; n < kOpenings && fault.empty(); ++n) {
        fault = openIdleClose(p, *parent);
        int w = 0, h = 0;
        if (n == 0 && p.editorSize(w, h)) parent->resize(w, h);
        if (!fault.empty()) return failed("opening " + std::to_string(n + 1) + ": " + fault);
    }
    // Processing, and parameter writes where the format allows them, while it opens and closes.
    const ConcurrentCalls calls = p.concurrentCalls();
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        Buffers b(p, kBlock);
        std::uint32_t state = 41;
        for (int n = 0; !stop.load(); ++n) {
            b.fillNoise(state, kBlock);
            p.process(b.in(), b.out(), kBlock, calls.setValue ? std::vector<ParameterEvent>() : eventsOf(p, n));
        }
    });
    for (int n = 0; n < kAutomatedOpenings && fault.empty(); ++n) {
        for (int i = 0; i < p.parameterCount() && calls.setValue; ++i)
            p.setValue(i, valueAt(p.parameter(i), ((n * 17 + i * 5) % 11) / 10.0));
        fault = openIdleClose(p, *parent);
    }
    stop = true;
    audio.join();
    if (!fault.empty()) return failed("while processing: " + fault);
    return passed();
}

}  // namespace sprinz::tool::hosted
