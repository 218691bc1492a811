#include "engine/grain_random.h"

#include <atomic>
#include <cstring>

namespace sprinz {
namespace grain_random {

namespace {

std::uint32_t noTicks() { return 0; }

// Instances on different audio threads share the state; relaxed atomics keep
// each access whole. Two threads drawing at the same moment may see the same
// number, which is harmless for grain timing.
std::atomic<std::uint64_t> current{0};
std::atomic<bool> seeded{false};
std::atomic<SeedSource> seedSource{&noTicks};

}  // namespace

void setSeedSource(SeedSource source) { seedSource.store(source != nullptr ? source : &noTicks); }

void seed(std::uint64_t value) {
    current.store(value, std::memory_order_relaxed);
    seeded.store(true, std::memory_order_release);
}

std::uint64_t state() { return current.load(std::memory_order_relaxed); }

double next() {
    if (!seeded.load(std::memory_order_acquire) && !seeded.exchange(true, std::memory_order_acq_rel))
        current.store(static_cast<std::uint64_t>(seedSource.load()()), std::memory_order_relaxed);
    const std::uint64_t s = current.load(std::memory_order_relaxed) * 196314165u + 907633515u;
    current.store(s, std::memory_order_relaxed);
    // Exponent of 1.0 with the top 52 bits of the state as mantissa: [1, 2).
    const std::uint64_t bits = 0x3FF0000000000000ull | (s >> 12);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d - 1.0;
}

}  // namespace grain_random
}  // namespace sprinz
