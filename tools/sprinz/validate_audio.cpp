// The audio checks: silence and poisoned input, the processing entries
// against each other, bypass, and processing while other threads automate
// and read.
#include <atomic>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>

#include "validate_checks.h"

namespace sprinz::tool {

namespace {

constexpr int kBlock = 512;
constexpr int kRate = 44100;
constexpr int kRecoverySeconds = 5;  // clean input must bring finite output back within this
// The accumulating entry is deprecated and most hosts never call it: its
// faults are warnings.
const char kDeprecated[] = " (a deprecated entry most hosts never call)";

enum class Entry { Replacing, Double, Accumulating };

const char* entryName(Entry entry) {
    switch (entry) {
    case Entry::Double: return "processDoubleReplacing";
    case Entry::Accumulating: return "process";
    default: return "processReplacing";
    }
}

bool offers(Instance& in, Entry entry) {
    switch (entry) {
    case Entry::Double: return in.hasDouble();
    case Entry::Accumulating: return in.effect().process != nullptr;
    default: return in.hasReplacing();
    }
}

void call(Instance& in, AudioBuffers& b, Entry entry, int frames) {
    vst::AEffect& e = in.effect();
    if (entry == Entry::Double) e.processDoubleReplacing(&e, b.inDouble(), b.outDouble(), frames);
    else if (entry == Entry::Accumulating) e.process(&e, b.in(), b.out(), frames);
    else e.processReplacing(&e, b.in(), b.out(), frames);
}

// Writes `value` into every input sample of both precisions.
void fillInputs(AudioBuffers& b, int frames, float (*value)(int channel, int frame, std::uint32_t& state),
                std::uint32_t& state) {
    for (int c = 0; c < b.inputs(); ++c)
        for (int k = 0; k < frames; ++k) {
            const float v = value(c, k, state);
            b.in()[c][k] = v;
            b.inDouble()[c][k] = v;
        }
}

void clearOutputs(AudioBuffers& b, int frames, float fill) {
    for (int c = 0; c < b.outputs(); ++c)
        for (int k = 0; k < frames; ++k) {
            b.out()[c][k] = fill;
            b.outDouble()[c][k] = fill;
        }
}

float silence(int, int, std::uint32_t&) { return 0.0f; }

float noise(int, int, std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) * (1.0f / 16777216.0f) - 0.5f;
}

// Noise with NaN, infinities, denormals and huge values strewn in.
float poison(int c, int k, std::uint32_t& state) {
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), FLT_MIN / 8.0f, -FLT_MIN / 1024.0f, FLT_MAX,
                         1e30f};
    const float v = noise(c, k, state);
    if ((k + c) % 7 == 0) return bad[(static_cast<unsigned>(k) / 7u + static_cast<unsigned>(c)) % 7u];
    return v;
}

std::string secondsText(int blocks) {
    return std::to_string(blocks * kBlock / kRate) + " s";
}

// Runs `entry` on fresh input from `source`; "" or where the output was
// not finite.
std::string runBlock(Instance& in, AudioBuffers& b, Entry entry, float (*source)(int, int, std::uint32_t&),
                     std::uint32_t& state) {
    fillInputs(b, kBlock, source, state);
    clearOutputs(b, kBlock, 0.0f);
    call(in, b, entry, kBlock);
    return b.firstNonFinite(kBlock, entry == Entry::Double);
}

// The output of `blocks` blocks of noise through a fresh instance, every
// output channel one after the other, in double precision.
std::vector<double> render(const ValidateTarget& target, Entry entry, int blocks, float prefill, std::string& error) {
    if (target.seed != nullptr) target.seed(target.seedValue);
    std::unique_ptr<Instance> in = Instance::create(target, error);
    std::vector<double> out;
    if (!in) return out;
    in->start(static_cast<float>(kRate), kBlock);
    AudioBuffers b;
    b.prepare(in->inputs(), in->outputs(), kBlock);
    std::uint32_t state = 99;
    for (int n = 0; n < blocks; ++n) {
        fillInputs(b, kBlock, &noise, state);
        clearOutputs(b, kBlock, prefill);
        call(*in, b, entry, kBlock);
        for (int c = 0; c < b.outputs(); ++c)
            for (int k = 0; k < kBlock; ++k)
                out.push_back(entry == Entry::Double ? b.outDouble()[c][k] : static_cast<double>(b.out()[c][k]));
    }
    return out;
}

double rms(const std::vector<double>& v, double offset) {
    double sum = 0.0;
    for (double x : v) sum += (x - offset) * (x - offset);
    return v.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(v.size()));
}

// Where two renders first differ, or -1. `rounded` compares the second
// rounded to single precision, as a single-precision host would see it.
long long firstDifference(const std::vector<double>& a, const std::vector<double>& b, double offset, double tolerance,
                          bool rounded) {
    if (a.size() != b.size()) return 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double y = rounded ? static_cast<double>(static_cast<float>(b[i])) : b[i];
        const double x = a[i] + offset;
        if (tolerance == 0.0 ? !(std::memcmp(&x, &y, sizeof x) == 0 || x == y) : !(std::fabs(x - y) <= tolerance))
            return static_cast<long long>(i);
    }
    return -1;
}

std::string frameText(long long i, int outputs, int blocks) {
    if (outputs <= 0) return "";
    const long long perBlock = static_cast<long long>(outputs) * kBlock;
    const long long block = i / perBlock;
    const long long channel = (i % perBlock) / kBlock;
    const long long frame = block * kBlock + i % kBlock;
    (void)blocks;
    return "channel " + std::to_string(channel) + " frame " + std::to_string(frame);
}

}  // namespace

CheckResult checkAudio(const ValidateTarget& target) {
    for (Entry entry : {Entry::Replacing, Entry::Double}) {
        std::string error;
        std::unique_ptr<Instance> in = Instance::create(target, error);
        if (!in) return failed(error);
        if (!offers(*in, entry)) continue;
        const std::string name = entryName(entry);
        in->start(static_cast<float>(kRate), kBlock);
        AudioBuffers b;
        b.prepare(in->inputs(), in->outputs(), kBlock);
        std::uint32_t state = 17;
        const int second = kRate / kBlock;
        for (int n = 0; n < 2 * second; ++n) {
            const std::string where = runBlock(*in, b, entry, &silence, state);
            if (!where.empty())
                return failed(name + ": silence in gives NaN or infinity out after " + secondsText(n) + " (" + where + ")");
        }
        for (int n = 0; n < second / 2; ++n) runBlock(*in, b, entry, &poison, state);
        // Clean input again: the output must be finite once more within the
        // recovery time, and stay so for the last second.
        std::string where;
        int lastBad = -1;
        const int blocks = kRecoverySeconds * second;
        for (int n = 0; n < blocks; ++n) {
            const std::string w = runBlock(*in, b, entry, &noise, state);
            if (!w.empty()) {
                where = w;
                lastBad = n;
            }
        }
        if (lastBad >= blocks - second)
            return failed(name + ": after NaN, infinity and denormals in, clean input still gives NaN or infinity " +
                          std::to_string(kRecoverySeconds) + " s later (" + where + ")");
    }
    return passed();
}

CheckResult checkProcessing(const ValidateTarget& target) {
    constexpr int kBlocks = 2 * kRate / kBlock;
    constexpr float kPrefill = 0.25f;
    std::string error;
    std::unique_ptr<Instance> probe = Instance::create(target, error);
    if (!probe) return failed(error);
    const bool hasDouble = probe->hasDouble();
    const bool hasAccumulating = probe->effect().process != nullptr;
    const int outputs = probe->outputs();
    probe.reset();

    const std::vector<double> single = render(target, Entry::Replacing, kBlocks, 0.0f, error);
    if (!error.empty()) return failed(error);
    // Only the built-in effect can be seeded; a loaded one is compared
    // exactly where it repeats itself, else by level.
    bool exact = target.seed != nullptr;
    if (!exact) exact = firstDifference(single, render(target, Entry::Replacing, kBlocks, 0.0f, error), 0.0, 0.0, false) < 0;
    const double level = rms(single, 0.0);
    // Exact (or within `tolerance` when given) where the renders repeat,
    // else by level.
    auto agree = [&](const std::vector<double>& other, double offset, bool rounded, const char* what,
                     double tolerance = -1.0) -> std::string {
        if (exact) {
            if (tolerance < 0.0) tolerance = target.seed != nullptr ? 0.0 : 1e-4 * (1.0 + level);
            const long long at = firstDifference(single, other, offset, tolerance, rounded);
            if (at < 0) return "";
            return std::string(what) + " differs from processReplacing at " + frameText(at, outputs, kBlocks) + " (" +
                   std::to_string(other[static_cast<std::size_t>(at)] - offset) + " against " +
                   std::to_string(single[static_cast<std::size_t>(at)]) + ")";
        }
        const double otherLevel = rms(other, offset);
        const bool quiet = level < 1e-6 && otherLevel < 1e-6;
        if (quiet || (otherLevel > level * 0.5 && otherLevel < level * 2.0)) return "";
        return std::string(what) + " has an output level of " + std::to_string(otherLevel) +
               " where processReplacing has " + std::to_string(level);
    };
    std::string note;
    if (hasDouble) {
        const std::vector<double> doubles = render(target, Entry::Double, kBlocks, 0.0f, error);
        const std::string why = agree(doubles, 0.0, true, "processDoubleReplacing");
        if (!why.empty()) return failed(why);
    }
    if (hasAccumulating) {
        const std::vector<double> added = render(target, Entry::Accumulating, kBlocks, kPrefill, error);
        if (rms(added, kPrefill) == 0.0 && level > 0.0) {
            note = "the accumulating process entry adds nothing; VST 2.4 hosts do not call it";
        } else {
            if (target.seed != nullptr) {
                const std::vector<double> fromZero = render(target, Entry::Accumulating, kBlocks, 0.0f, error);
                const std::string why = agree(fromZero, 0.0, false, "process (accumulating)");
                if (!why.empty()) return warned(why + kDeprecated);
            }
            // Onto a filled output the sum is rounded once more.
            const std::string why = agree(added, kPrefill, false, "process (accumulating onto 0.25)", 1e-5 * (1.0 + level));
            if (!why.empty() && exact && firstDifference(single, added, 0.0, 1e-5 * (1.0 + level), false) < 0)
                return warned("process, the accumulating entry, overwrites its output instead of adding to it" +
                              std::string(kDeprecated));
            if (!why.empty()) return warned(why + kDeprecated);
        }
    }
    if (target.seed != nullptr) return passed(note.empty() ? "seeded, bit for bit" : note);
    if (!exact) {
        const std::string level = "compared by output level: the output differs from run to run";
        return passed(note.empty() ? level : level + "; " + note);
    }
    return passed(note.empty() ? "compared within 1e-4" : "compared within 1e-4; " + note);
}

CheckResult checkBypass(const ValidateTarget& target) {
    std::string error;
    std::unique_ptr<Instance> in = Instance::create(target, error);
    if (!in) return failed(error);
    std::string question = "bypass";
    if (in->dispatch(vst::effCanDo, 0, 0, &question[0]) != 1)
        return skipped("the effect does not answer canDo \"bypass\" with 1");
    in->start(static_cast<float>(kRate), kBlock);
    in->dispatch(vst::effSetBypass, 0, 1);
    const int delay = in->effect().initialDelay;
    const int channels = in->inputs() < in->outputs() ? in->inputs() : in->outputs();
    const double tolerance = target.seed != nullptr ? 0.0 : 1e-6;
    AudioBuffers b;
    b.prepare(in->inputs(), in->outputs(), kBlock);
    std::vector<std::vector<float>> history(static_cast<std::size_t>(channels));
    std::uint32_t state = 23;
    for (int n = 0; n < kRate / kBlock; ++n) {
        fillInputs(b, kBlock, &noise, state);
        clearOutputs(b, kBlock, 0.0f);
        call(*in, b, Entry::Replacing, kBlock);
        for (int c = 0; c < channels; ++c) {
            std::vector<float>& h = history[static_cast<std::size_t>(c)];
            h.insert(h.end(), b.in()[c], b.in()[c] + kBlock);
            for (int k = 0; k < kBlock; ++k) {
                const long long at = static_cast<long long>(n) * kBlock + k - delay;
                const double want = at >= 0 ? h[static_cast<std::size_t>(at)] : 0.0;
                const double got = b.out()[c][k];
                if (at >= 0 && !(std::fabs(got - want) <= tolerance))
                    return failed("bypassed, output channel " + std::to_string(c) + " frame " +
                                  std::to_string(n * kBlock + k) + " is " + std::to_string(got) + " where the input was " +
                                  std::to_string(want));
            }
        }
    }
    return passed();
}

CheckResult checkThreads(const ValidateTarget& target) {
    std::string error;
    std::unique_ptr<Instance> instance = Instance::create(target, error);
    if (!instance) return failed(error);
    Instance& in = *instance;
    in.start(static_cast<float>(kRate), kBlock);
    const vst::Int32 params = in.effect().numParams;
    std::atomic<bool> stop{false};
    std::string audioFault, textFault;
    std::thread audio([&] {
        AudioBuffers b;
        b.prepare(in.inputs(), in.outputs(), kBlock);
        std::uint32_t state = 31;
        while (!stop.load() && audioFault.empty()) {
            processNoise(in, b, state, kBlock);
            const std::string where = b.firstNonFinite(kBlock, !in.hasReplacing());
            if (!where.empty()) audioFault = "NaN or infinity out of finite input while automated (" + where + ")";
        }
    });
    std::thread automation([&] {
        for (int round = 0; !stop.load(); ++round)
            for (vst::Int32 p = 0; p < params && !stop.load(); ++p)
                in.setParameter(p, static_cast<float>((round * 13 + p * 7) % 101) / 100.0f);
    });
    std::thread texts([&] {
        while (!stop.load() && textFault.empty())
            for (vst::Int32 p = 0; p < params && textFault.empty(); ++p) {
                in.text(vst::effGetParamDisplay, p, kParamDisplayBytes, textFault);
                in.text(vst::effGetParamLabel, p, kParamLabelBytes, textFault);
            }
    });
    std::this_thread::sleep_for(std::chrono::seconds(target.seconds));
    stop = true;
    audio.join();
    automation.join();
    texts.join();
    if (!audioFault.empty()) return failed(audioFault);
    if (!textFault.empty()) return failed(textFault + " while automated");
    return passed();
}

}  // namespace sprinz::tool
