#include "engine/grain.h"

#include <cmath>
#include <new>

#include "engine/grain_random.h"
#include "engine/shaping.h"

namespace sprinz {

namespace {

// Gains above this come only from values far outside the parameter's range;
// the cap keeps the output finite for any such value.
constexpr double kMaxGrainGainDb = 120.0;

// The parameters reach two octaves either way. Far beyond, a grain would
// play for minutes or for ever at a vanishing speed and drop out of the
// cloud; four octaves bounds a playback to 16 grain lengths.
constexpr double kMaxGrainSemitones = 48.0;

int capacityFor(double sampleRate) { return static_cast<int>(sampleRate * 0.06); }

}  // namespace

double Grain::usableSampleRate(double sampleRate) {
    // A host may send any float. Outside this range the buffers would be
    // empty or absurdly large, so the grains run at the nearest usable rate.
    if (!(sampleRate >= kMinSampleRate)) return sampleRate > 0.0 ? kMinSampleRate : 44100.0;
    return sampleRate > kMaxSampleRate ? kMaxSampleRate : sampleRate;
}

void Grain::initialise(double sampleRate, const EngineSettings* settings) {
    left_.reset();
    right_.reset();
    settings_ = settings;
    sampleRate = usableSampleRate(sampleRate);
    sampleRate_ = sampleRate;
    filter_.initialise(sampleRate);
    capacity_ = 0;
    state_ = GrainState::Idle;
    const int capacity = capacityFor(sampleRate);
    left_.reset(new (std::nothrow) double[capacity]);
    right_.reset(new (std::nothrow) double[capacity]);
    if (!left_ || !right_) {
        left_.reset();
        right_.reset();
        outLeft_ = outRight_ = 0.0;
        return;
    }
    capacity_ = capacity;
    outLeft_ = outRight_ = 0.0;
    beginWaiting();
}

void Grain::beginWaiting() {
    if (capacity_ <= 0) return;  // no recording buffers: stays idle
    countdown_ = static_cast<int>(capacityFor(sampleRate_) * grain_random::next() * 0.5);
    state_ = GrainState::Waiting;
}

void Grain::reset() {
    outLeft_ = outRight_ = 0.0;
    beginWaiting();
}

void Grain::beginRecording() {
    const EngineSettings& s = *settings_;

    double ms = s.size() + s.sizeVariation() * grain_random::nextBipolar();
    ms = ms > 60.0 ? 60.0 : (ms >= 10.0 ? ms : 10.0);  // a NaN lands on 10
    const int size = static_cast<int>(sampleRate_ * ms * 0.001);
    size_ = size < capacity_ ? size : capacity_;

    double semitones = nanAsZero(s.pitch() + s.pitchVariation() * grain_random::nextBipolar());
    if (semitones > kMaxGrainSemitones) semitones = kMaxGrainSemitones;
    if (semitones < -kMaxGrainSemitones) semitones = -kMaxGrainSemitones;
    ratio_ = std::pow(2.0, semitones * 0.08333333333333333);

    double db = nanAsZero(s.gain() + s.gainVariation() * grain_random::nextBipolar());
    if (db > kMaxGrainGainDb) db = kMaxGrainGainDb;
    gain_ = std::pow(10.0, db * 0.05);

    count_ = 0;
    state_ = GrainState::Recording;
}

double Grain::cutoffFor(double sampleRate, double ratio) {
    double cutoff = sampleRate / (ratio * 2.0);
    if (cutoff > 20000.0) cutoff = 20000.0;
    if (cutoff > sampleRate * 0.5) cutoff = sampleRate * 0.5;
    return cutoff;
}

void Grain::finishRecording() {
    if (settings_->highQuality()) {
        filter_.design(cutoffFor(sampleRate_, ratio_));
        filter_.runWindowed(left_.get(), right_.get(), size_, SineSquaredWindow(size_));
    } else {
        applyTriangleWindow(left_.get(), right_.get(), size_);
    }
    countdown_ = static_cast<int>(grain_random::next() * size_ * 0.25);
    state_ = GrainState::Delaying;
}

}  // namespace sprinz
