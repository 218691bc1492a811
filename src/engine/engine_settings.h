// The values the audio thread reads. Each is written whole by the thread
// that changes a parameter and read whole by the audio thread, with no lock.
#pragma once

#include <atomic>

namespace sprinz {

struct EngineSettingValues {
    int activeGrains = 0;
    double size = 35.0;           // ms
    double sizeVariation = 0.0;   // ms
    double pitch = 0.0;           // semitones
    double pitchVariation = 0.0;  // semitones
    double gain = 0.0;            // dB
    double gainVariation = 0.0;   // dB
    bool highQuality = false;
    double wet = 0.5;
    double dry = 0.5;
};

class EngineSettings {
public:
    // Takes the real values of the current program. Values outside the
    // parameters' ranges are kept; only what would break the arithmetic is
    // made safe here (see the .cpp).
    void apply(double grains, double size, double sizeVariation, double pitch, double pitchVariation,
               double gain, double gainVariation, double highQuality, double mix);

    int activeGrains() const { return activeGrains_.load(std::memory_order_relaxed); }
    double size() const { return size_.load(std::memory_order_relaxed); }
    double sizeVariation() const { return sizeVariation_.load(std::memory_order_relaxed); }
    double pitch() const { return pitch_.load(std::memory_order_relaxed); }
    double pitchVariation() const { return pitchVariation_.load(std::memory_order_relaxed); }
    double gain() const { return gain_.load(std::memory_order_relaxed); }
    double gainVariation() const { return gainVariation_.load(std::memory_order_relaxed); }
    bool highQuality() const { return highQuality_.load(std::memory_order_relaxed); }
    double wet() const { return wet_.load(std::memory_order_relaxed); }
    double dry() const { return dry_.load(std::memory_order_relaxed); }

    EngineSettingValues snapshot() const;

private:
    std::atomic<int> activeGrains_{0};
    std::atomic<double> size_{35.0};
    std::atomic<double> sizeVariation_{0.0};
    std::atomic<double> pitch_{0.0};
    std::atomic<double> pitchVariation_{0.0};
    std::atomic<double> gain_{0.0};
    std::atomic<double> gainVariation_{0.0};
    std::atomic<bool> highQuality_{false};
    std::atomic<double> wet_{0.5};
    std::atomic<double> dry_{0.5};
};

// A NaN reads as 0 wherever the engine takes a value.
inline double nanAsZero(double x) { return x == x ? x : 0.0; }

}  // namespace sprinz
