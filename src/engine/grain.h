// One grain voice: waits, records a stretch of input, waits a little more,
// then plays the shaped recording back once at its own speed and gain.
#pragma once

#include <memory>

#include "engine/engine_settings.h"
#include "engine/low_pass.h"
#include "engine/shaping.h"

namespace sprinz {

enum class GrainState : int { Idle = 0, Waiting = 1, Recording = 2, Delaying = 3, Playing = 4 };

class Grain {
public:
    Grain() = default;
    Grain(const Grain&) = delete;
    Grain& operator=(const Grain&) = delete;

    // Allocates 60 ms of recording per channel at the rate and starts
    // waiting. Without memory the grain stays idle and silent.
    void initialise(double sampleRate, const EngineSettings* settings);
    void beginWaiting();
    // Silences the grain and sends it back to waiting, whatever it was doing.
    void reset();

    // One sample of the state machine. Inline: the block loop runs it 50
    // times a sample.
    void step(double left, double right) {
        switch (state_) {
        case GrainState::Waiting:
            if (countdown_ <= 0) beginRecording();
            --countdown_;
            break;
        case GrainState::Recording:
            left_[count_] = left;
            right_[count_] = right;
            ++count_;
            if (count_ >= size_) finishRecording();
            break;
        case GrainState::Delaying:
            if (countdown_ <= 0) {
                state_ = GrainState::Playing;
                phase_ = 0.0;
                phaseStep_ = (1.0 / size_) * ratio_;
            }
            --countdown_;
            break;
        case GrainState::Playing:
            if (phase_ < 1.0) {
                play();
                phase_ += phaseStep_;
            } else {
                outLeft_ = outRight_ = 0.0;
                beginWaiting();
            }
            break;
        case GrainState::Idle:
            break;
        }
    }

    // A grain outside the active count still finishes the cycle it is in.
    bool isBusy() const {
        return state_ == GrainState::Recording || state_ == GrainState::Delaying ||
               state_ == GrainState::Playing;
    }

    double outLeft() const { return outLeft_; }
    double outRight() const { return outRight_; }
    GrainState state() const { return state_; }
    int capacity() const { return capacity_; }
    int size() const { return size_; }
    double ratio() const { return ratio_; }
    double gain() const { return gain_; }
    int countdown() const { return countdown_; }
    double phase() const { return phase_; }
    const LowPass& filter() const { return filter_; }
    const double* recording(int channel) const { return channel == 0 ? left_.get() : right_.get(); }

    // The cutoff for a playback speed: half the rate divided by the speed,
    // at most 20 kHz and at most half the rate.
    static double cutoffFor(double sampleRate, double ratio);

    static constexpr double kMinSampleRate = 1000.0;
    static constexpr double kMaxSampleRate = 768000.0;
    static double usableSampleRate(double sampleRate);
    double sampleRate() const { return sampleRate_; }

private:
    void beginRecording();
    void finishRecording();
    // Both recordings read back at the phase, times the gain.
    void play() {
        // Fifty grains read fifty places in memory too far apart for the
        // processor to foresee; asking for what comes a few lines further on
        // keeps the read-back out of the cache misses.
        const int ahead = static_cast<int>(size_ * phase_) + kPrefetchAhead;
        if (ahead < size_) {
            __builtin_prefetch(left_.get() + ahead);
            __builtin_prefetch(right_.get() + ahead);
        }
        const StereoSample v = settings_->highQuality() ? readCubic(left_.get(), right_.get(), size_, phase_)
                                                        : readLinear(left_.get(), right_.get(), size_, phase_);
        outLeft_ = v.left * gain_;
        outRight_ = v.right * gain_;
    }

    static constexpr int kPrefetchAhead = 32;

    const EngineSettings* settings_ = nullptr;
    std::unique_ptr<double[]> left_;
    std::unique_ptr<double[]> right_;
    int capacity_ = 0;
    GrainState state_ = GrainState::Idle;
    int size_ = 0;
    double ratio_ = 1.0;
    double gain_ = 1.0;
    int count_ = 0;
    double phase_ = 0.0;
    double phaseStep_ = 0.0;
    double outLeft_ = 0.0;
    double outRight_ = 0.0;
    int countdown_ = 0;
    double sampleRate_ = 0.0;
    LowPass filter_;
};

}  // namespace sprinz
