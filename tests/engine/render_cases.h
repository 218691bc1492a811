// Seeded renders through the effect's entries, cut into blocks of any size
// and at the points where a case changes something, and the digest of their
// output bits.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine_test_support.h"

namespace engine_test {

enum class Entry { Double, Float, Accumulate };

// Something done to the effect just before sample `at` is processed.
struct Change {
    int at;
    void (*apply)(sprinz::GranularEffect&);
};

struct RenderCase {
    const char* name;
    double rate;
    bool secondInput, secondOutput;
    void (*setup)(sprinz::GranularEffect&);
    std::vector<Change> changes;
};

// 64-bit FNV-1a over the bytes of both output channels.
class Digest {
public:
    void add(const void* data, std::size_t bytes) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < bytes; ++i) {
            hash_ ^= p[i];
            hash_ *= 0x100000001b3ull;
        }
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

constexpr int kRenderFrames = 30000;

template <typename Sample>
std::uint64_t renderWith(sprinz::GranularEffect& fx, const RenderCase& c, Entry entry, int block) {
    StereoBuffer<Sample> in = noiseInput<Sample>(kRenderFrames, 11);
    // The accumulating entry adds to what is there; give it something.
    StereoBuffer<Sample> out = entry == Entry::Accumulate ? noiseInput<Sample>(kRenderFrames, 12)
                                                          : StereoBuffer<Sample>(kRenderFrames);
    std::size_t next = 0;
    for (int pos = 0; pos < kRenderFrames;) {
        while (next < c.changes.size() && c.changes[next].at <= pos) c.changes[next++].apply(fx);
        int n = kRenderFrames - pos < block ? kRenderFrames - pos : block;
        if (next < c.changes.size() && c.changes[next].at - pos < n) n = c.changes[next].at - pos;
        Sample* ins[2] = {in.left.data() + pos, in.right.data() + pos};
        Sample* outs[2] = {out.left.data() + pos, out.right.data() + pos};
        if constexpr (sizeof(Sample) == sizeof(double)) {
            fx.processDoubleReplacing(ins, outs, n);
        } else if (entry == Entry::Accumulate) {
            fx.process(ins, outs, n);
        } else {
            fx.processReplacing(ins, outs, n);
        }
        pos += n;
    }
    Digest d;
    d.add(out.left.data(), out.left.size() * sizeof(Sample));
    d.add(out.right.data(), out.right.size() * sizeof(Sample));
    return d.value();
}

// A fresh effect set up for the case from a fixed seed, rendered once.
inline std::uint64_t render(const RenderCase& c, Entry entry, int block) {
    HostPins::secondInput() = c.secondInput;
    HostPins::secondOutput() = c.secondOutput;
    auto fx = makeEffect(1234);
    if (c.rate != 44100.0) fx->setSampleRate(static_cast<float>(c.rate));
    c.setup(*fx);
    fx->resetEngine();
    const std::uint64_t digest = entry == Entry::Double ? renderWith<double>(*fx, c, entry, block)
                                                        : renderWith<float>(*fx, c, entry, block);
    HostPins::connectAll();
    return digest;
}

}  // namespace engine_test
