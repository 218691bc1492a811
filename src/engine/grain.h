// One grain voice: waits, records a stretch of input, waits a little more,
// then plays the shaped recording back once at its own speed and gain.
//
// The voice holds its state, its draws and its recording; the pool
// (grain_pool.h) runs the state machine, deciding when the transitions
// happen for a whole chunk at once, and calls the transitions here.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/engine_settings.h"
#include "engine/grain_kernels.h"
#include "engine/low_pass.h"

namespace sprinz {

enum class GrainState : int { Idle = 0, Waiting = 1, Recording = 2, Delaying = 3, Playing = 4 };

class Grain {
public:
    Grain() = default;
    Grain(const Grain&) = delete;
    Grain& operator=(const Grain&) = delete;

    // 60 ms of samples at the rate.
    static int capacityFor(double sampleRate);
    // The doubles one recording takes: interleaved pairs with one silent pair
    // before and two after, rounded up to whole cache lines.
    static std::size_t storageFor(int capacity);

    // Takes storageFor(capacityFor(rate)) zeroed doubles that the caller
    // owns and starts waiting; null storage leaves the grain idle and
    // silent. The pool hands each chunk's settings to the transitions.
    void attach(double sampleRate, double* storage);
    void beginWaiting();
    // Silences the grain and sends it back to waiting, whatever it was doing.
    void reset();

    // A grain outside the active count still finishes the cycle it is in.
    bool isBusy() const {
        return state_ == GrainState::Recording || state_ == GrainState::Delaying ||
               state_ == GrainState::Playing;
    }

    // The grain's output at the last sample the pool ran.
    double outLeft() const { return voice_.last[0]; }
    double outRight() const { return voice_.last[1]; }
    GrainState state() const { return state_; }
    int capacity() const { return capacity_; }
    int size() const { return size_; }
    double ratio() const { return ratio_; }
    double gain() const { return gain_; }
    int countdown() const { return countdown_; }
    // One channel of the recording buffer, capacity samples.
    std::vector<double> recording(int channel) const;

    // The cutoff for a playback speed: half the rate divided by the speed,
    // at most 20 kHz and at most half the rate.
    static double cutoffFor(double sampleRate, double ratio);

    static constexpr double kMinSampleRate = 1000.0;
    static constexpr double kMaxSampleRate = 768000.0;
    static double usableSampleRate(double sampleRate);
    double sampleRate() const { return sampleRate_; }

private:
    friend class GrainPool;

    // The three draws, in the order size, pitch, gain.
    void beginRecording(const EngineSettingValues& settings);
    // The delay's draw; the pool's shaping batch shapes the recording.
    void endRecording();
    // What lies after the first n pairs reads as silence.
    void silenceAfter(int n);
    // Sets up the voice from phase 0 and answers how many samples the
    // playback lasts.
    int beginPlaying();
    void silenceOutput() { voice_.last[0] = voice_.last[1] = 0.0; }

    double* pairs() const { return pairs_; }

    double* pairs_ = nullptr;  // pair 0 of the recording
    int capacity_ = 0;
    GrainState state_ = GrainState::Idle;
    int size_ = 0;
    double ratio_ = 1.0;
    double gain_ = 1.0;
    int count_ = 0;
    // The playback: phase, step and gain, and the output at the last sample
    // the pool ran (zero while the grain does not play).
    PlayVoice voice_{nullptr, 0.0, 0.0, 1.0, 0.0, {0.0, 0.0}, 0, 0};
    int remaining_ = 0;  // samples still to play
    int countdown_ = 0;
    double sampleRate_ = 0.0;
    LowPass filter_;
};

}  // namespace sprinz
