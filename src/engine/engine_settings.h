// The values the audio thread reads. One thread at a time applies a new
// set (the plug-in makes sure of that); any thread reads, with no lock. A
// sequence number, odd while a set is being applied, lets a reader take a
// whole set: read() fails rather than hand out half of one set and half of
// the next, and the audio thread then keeps the set of its last block.
#pragma once

#include <atomic>
#include <cstdint>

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
    // One caller at a time.
    void apply(double grains, double size, double sizeVariation, double pitch, double pitchVariation,
               double gain, double gainVariation, double highQuality, double mix);

    // Acquire loads: a value seen from a set being applied brings the
    // sequence's odd mark with it (see read()).
    int activeGrains() const { return activeGrains_.load(std::memory_order_acquire); }
    double size() const { return size_.load(std::memory_order_acquire); }
    double sizeVariation() const { return sizeVariation_.load(std::memory_order_acquire); }
    double pitch() const { return pitch_.load(std::memory_order_acquire); }
    double pitchVariation() const { return pitchVariation_.load(std::memory_order_acquire); }
    double gain() const { return gain_.load(std::memory_order_acquire); }
    double gainVariation() const { return gainVariation_.load(std::memory_order_acquire); }
    bool highQuality() const { return highQuality_.load(std::memory_order_acquire); }
    double wet() const { return wet_.load(std::memory_order_acquire); }
    double dry() const { return dry_.load(std::memory_order_acquire); }

    // Every value as it is now, possibly from two sets when one is being
    // applied meanwhile.
    EngineSettingValues snapshot() const;
    // One whole applied set into `out`, for a reader that keeps the last
    // set it read there: false at once while no set has been applied since
    // the read that left `seen`, and false when a set was being applied
    // during the read. `out` changes only when a whole set is read, which
    // sets `seen` too. kNoneSeen (odd, never a whole set's mark) makes the
    // next read a full one. Never waits.
    static constexpr std::uint32_t kNoneSeen = 1;
    bool readChanged(EngineSettingValues& out, std::uint32_t& seen) const {
        if (sequence_.load(std::memory_order_acquire) == seen) return false;
        return readWhole(out, seen);
    }

private:
    bool readWhole(EngineSettingValues& out, std::uint32_t& seen) const;

    std::atomic<std::uint32_t> sequence_{0};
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
