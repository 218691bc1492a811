// Shared pieces of the engine tests: an independent model of the grain
// random generator, a host whose pin answers a test can choose, and an
// effect instance with stereo buffers to run blocks through.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/grain_kernels.h"
#include "engine/grain_random.h"
#include "plugin/granular_effect.h"
#include "vst/aeffect.h"

namespace engine_test {

// The generator as the text defines it, written without the engine's code:
// the fraction is the top 52 bits of the state over 2^52.
class ReferenceRandom {
public:
    explicit ReferenceRandom(std::uint64_t state) : state_(state) {}
    double next() {
        state_ = state_ * 196314165ull + 907633515ull;
        return std::ldexp(static_cast<double>(state_ >> 12), -52);
    }
    double nextBipolar() { return 1.0 - 2.0 * next(); }

private:
    std::uint64_t state_;
};

// Every kernel form this processor runs, widest first.
inline std::vector<const sprinz::GrainKernels*> kernelForms() {
    const sprinz::GrainKernels* forms[sprinz::grain_kernels::kMaxForms];
    const int count = sprinz::grain_kernels::available(forms);
    return std::vector<const sprinz::GrainKernels*>(forms, forms + count);
}

// Effects set up while it lives take the given kernel form.
class KernelChoice {
public:
    explicit KernelChoice(const sprinz::GrainKernels* form) { sprinz::grain_kernels::choose(form); }
    ~KernelChoice() { sprinz::grain_kernels::choose(nullptr); }
    KernelChoice(const KernelChoice&) = delete;
    KernelChoice& operator=(const KernelChoice&) = delete;
};

// Which pins the host reports as connected; the callback has no user
// pointer, so the answers live in one place that each test sets.
struct HostPins {
    static bool& secondInput() {
        static bool connected = true;
        return connected;
    }
    static bool& secondOutput() {
        static bool connected = true;
        return connected;
    }
    static void connectAll() { secondInput() = secondOutput() = true; }
};

inline vst::IntPtr VST_CALL hostCallback(vst::AEffect*, vst::Int32 opcode, vst::Int32 index,
                                         vst::IntPtr value, void*, float) {
    switch (opcode) {
    case vst::audioMasterVersion:
        return 2400;
    case vst::audioMasterPinConnected:
        // 0 means connected.
        if (index != 1) return 0;
        return (value == 0 ? HostPins::secondInput() : HostPins::secondOutput()) ? 0 : 1;
    default:
        return 0;
    }
}

// A fresh effect whose random sequence starts from `seed`.
inline std::unique_ptr<sprinz::GranularEffect> makeEffect(std::uint64_t seed = 1234) {
    sprinz::grain_random::seed(seed);
    return std::make_unique<sprinz::GranularEffect>(&hostCallback);
}

// Deterministic test noise in [-1, 1), not drawn from the grain generator,
// with every bit of a double's fraction in use (so narrowing shows).
inline std::vector<double> noise(std::size_t frames, std::uint32_t seed) {
    std::vector<double> out(frames);
    std::uint64_t s = seed;
    for (double& v : out) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        v = std::ldexp(static_cast<double>(s >> 11), -52) - 1.0;
    }
    return out;
}

// Two channels of samples and the pointer pairs a host hands over.
template <typename Sample>
struct StereoBuffer {
    explicit StereoBuffer(std::size_t frames, Sample fill = 0)
        : left(frames, fill), right(frames, fill) {}
    Sample** channels() {
        pointers[0] = left.data();
        pointers[1] = right.data();
        return pointers;
    }
    std::vector<Sample> left, right;
    Sample* pointers[2] = {nullptr, nullptr};
};

// Noise on both channels (different on each), as floats or doubles.
template <typename Sample>
StereoBuffer<Sample> noiseInput(std::size_t frames, std::uint32_t seed = 7) {
    StereoBuffer<Sample> in(frames);
    const std::vector<double> l = noise(frames, seed), r = noise(frames, seed + 1);
    for (std::size_t k = 0; k < frames; ++k) {
        in.left[k] = static_cast<Sample>(l[k]);
        in.right[k] = static_cast<Sample>(r[k]);
    }
    return in;
}

// Runs `in` through processReplacing in blocks of `block` frames.
inline void processInBlocks(sprinz::GranularEffect& fx, StereoBuffer<float>& in, StereoBuffer<float>& out,
                            std::size_t block = 512) {
    const std::size_t frames = in.left.size();
    for (std::size_t k = 0; k < frames; k += block) {
        const std::size_t n = frames - k < block ? frames - k : block;
        float* ins[2] = {in.left.data() + k, in.right.data() + k};
        float* outs[2] = {out.left.data() + k, out.right.data() + k};
        fx.processReplacing(ins, outs, static_cast<vst::Int32>(n));
    }
}

}  // namespace engine_test
