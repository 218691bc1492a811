#include "engine/engine_settings.h"

namespace sprinz {

namespace {

// Any count above the pool size lets every grain run; saturate before the
// conversion so that huge or infinite values stay defined.
int grainCount(double grains) {
    const double g = nanAsZero(grains);
    if (g >= 1000.0) return 1000;
    if (g <= -1.0) return -1;
    return static_cast<int>(g);
}

// Mix far outside 0..100 % is kept, but bounded so the wet and dry gains stay
// finite whatever the host wrote.
constexpr double kMaxMixGain = 100.0;

double clampMagnitude(double x, double limit) {
    if (x > limit) return limit;
    if (x < -limit) return -limit;
    return x;
}

}  // namespace

void EngineSettings::apply(double grains, double size, double sizeVariation, double pitch,
                           double pitchVariation, double gain, double gainVariation, double highQuality,
                           double mix) {
    // Odd while the values change. The release stores keep each value
    // after the odd mark and before the even one.
    sequence_.fetch_add(1, std::memory_order_acq_rel);
    constexpr auto order = std::memory_order_release;
    activeGrains_.store(grainCount(grains), order);
    size_.store(nanAsZero(size), order);
    sizeVariation_.store(nanAsZero(sizeVariation), order);
    pitch_.store(nanAsZero(pitch), order);
    pitchVariation_.store(nanAsZero(pitchVariation), order);
    gain_.store(nanAsZero(gain), order);
    gainVariation_.store(nanAsZero(gainVariation), order);
    highQuality_.store(highQuality == 1.0, order);
    const double wet = clampMagnitude(nanAsZero(mix * 0.01), kMaxMixGain);
    wet_.store(wet, order);
    dry_.store(1.0 - wet, order);
    sequence_.fetch_add(1, std::memory_order_release);
}

EngineSettingValues EngineSettings::snapshot() const {
    EngineSettingValues v;
    v.activeGrains = activeGrains();
    v.size = size();
    v.sizeVariation = sizeVariation();
    v.pitch = pitch();
    v.pitchVariation = pitchVariation();
    v.gain = gain();
    v.gainVariation = gainVariation();
    v.highQuality = highQuality();
    v.wet = wet();
    v.dry = dry();
    return v;
}

bool EngineSettings::readWhole(EngineSettingValues& out, std::uint32_t& seen) const {
    const std::uint32_t before = sequence_.load(std::memory_order_acquire);
    if ((before & 1u) != 0) return false;
    const EngineSettingValues v = snapshot();
    // The loads in snapshot() are acquire loads, so this one cannot move
    // ahead of them; a value from a set being applied brings its odd mark.
    if (sequence_.load(std::memory_order_acquire) != before) return false;
    out = v;
    seen = before;
    return true;
}

}  // namespace sprinz
