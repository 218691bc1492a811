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
    constexpr auto relaxed = std::memory_order_relaxed;
    activeGrains_.store(grainCount(grains), relaxed);
    size_.store(nanAsZero(size), relaxed);
    sizeVariation_.store(nanAsZero(sizeVariation), relaxed);
    pitch_.store(nanAsZero(pitch), relaxed);
    pitchVariation_.store(nanAsZero(pitchVariation), relaxed);
    gain_.store(nanAsZero(gain), relaxed);
    gainVariation_.store(nanAsZero(gainVariation), relaxed);
    highQuality_.store(highQuality == 1.0, relaxed);
    const double wet = clampMagnitude(nanAsZero(mix * 0.01), kMaxMixGain);
    wet_.store(wet, relaxed);
    dry_.store(1.0 - wet, relaxed);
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

}  // namespace sprinz
