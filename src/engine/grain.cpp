#include "engine/grain.h"

#include <cmath>

#include "engine/grain_random.h"
#include "engine/shaping.h"
#include "engine/playback_length.h"

namespace sprinz {

namespace {

// Gains above this come only from values far outside the parameter's range;
// the cap keeps the output finite for any such value.
constexpr double kMaxGrainGainDb = 120.0;

// The parameters reach two octaves either way. Far beyond, a grain would
// play for minutes or for ever at a vanishing speed and drop out of the
// cloud; four octaves bounds a playback to 16 grain lengths.
constexpr double kMaxGrainSemitones = 48.0;

constexpr double kSemitonesToOctaves = 1.0 / 12.0;

// One silent pair ahead of the recording, two after it.
constexpr int kPairsBefore = 1;
constexpr int kPairsAfter = 2;
constexpr std::size_t kDoublesPerLine = AlignedBuffer::kAlignment / sizeof(double);

}  // namespace

int Grain::capacityFor(double sampleRate) { return static_cast<int>(sampleRate * 0.06); }

std::size_t Grain::storageFor(int capacity) {
    const std::size_t doubles = 2 * static_cast<std::size_t>(capacity + kPairsBefore + kPairsAfter);
    return (doubles + kDoublesPerLine - 1) / kDoublesPerLine * kDoublesPerLine;
}

double Grain::usableSampleRate(double sampleRate) {
    // A host may send any float. Outside this range the buffers would be
    // empty or absurdly large, so the grains run at the nearest usable rate.
    if (!(sampleRate >= kMinSampleRate)) return sampleRate > 0.0 ? kMinSampleRate : 44100.0;
    return sampleRate > kMaxSampleRate ? kMaxSampleRate : sampleRate;
}

void Grain::initialise(double sampleRate, const EngineSettings* settings) {
    pairs_ = nullptr;
    own_.release();
    const double rate = usableSampleRate(sampleRate);
    double* storage = own_.allocate(storageFor(capacityFor(rate))) ? own_.data() : nullptr;
    attach(rate, settings, storage, grain_kernels::chosen());
}

void Grain::attach(double sampleRate, const EngineSettings* settings, double* storage, const GrainKernels& kernels) {
    settings_ = settings;
    kernels_ = &kernels;
    sampleRate_ = usableSampleRate(sampleRate);
    filter_.initialise(sampleRate_);
    state_ = GrainState::Idle;
    outLeft_ = outRight_ = 0.0;
    if (storage == nullptr) {
        pairs_ = nullptr;
        capacity_ = 0;
        return;
    }
    pairs_ = storage + 2 * kPairsBefore;
    capacity_ = capacityFor(sampleRate_);
    beginWaiting();
}

std::vector<double> Grain::recording(int channel) const {
    std::vector<double> samples(static_cast<std::size_t>(capacity_));
    for (int i = 0; i < capacity_; ++i) samples[static_cast<std::size_t>(i)] = pairs_[2 * i + (channel != 0)];
    return samples;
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

void Grain::beginRecording(const EngineSettingValues& s) {
    double ms = s.size + s.sizeVariation * grain_random::nextBipolar();
    ms = ms > 60.0 ? 60.0 : (ms >= 10.0 ? ms : 10.0);  // a NaN lands on 10
    const int size = static_cast<int>(sampleRate_ * ms * 0.001);
    size_ = size < capacity_ ? size : capacity_;

    double semitones = nanAsZero(s.pitch + s.pitchVariation * grain_random::nextBipolar());
    if (semitones > kMaxGrainSemitones) semitones = kMaxGrainSemitones;
    if (semitones < -kMaxGrainSemitones) semitones = -kMaxGrainSemitones;
    ratio_ = std::pow(2.0, semitones * kSemitonesToOctaves);

    double db = nanAsZero(s.gain + s.gainVariation * grain_random::nextBipolar());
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

void Grain::endRecording() {
    countdown_ = static_cast<int>(grain_random::next() * size_ * 0.25);
    state_ = GrainState::Delaying;
}

namespace {

// The pool's filter and window (grain_kernels_impl.h) for a voice shaped on
// its own, with the window's values made as it goes: the same operations in
// the same order on each channel.
void filterAndSineSquaredWindow(double* pairs, int n, const LowPass& f) {
    SineSquaredWindow window(n);
    double x1[2] = {}, x2[2] = {}, y1[2] = {}, y2[2] = {};
    for (int i = 0; i < n; ++i) {
        const double w = window.next();
        for (int c = 0; c < 2; ++c) {
            double* p = pairs + 2 * i + c;
            const double x = *p;
            double y = f.b0() * x + f.b1() * x1[c];
            y = y + f.b2() * x2[c];
            y = y - f.a1() * y1[c];
            y = y - f.a2() * y2[c];
            *p = y * w;
            x2[c] = x1[c];
            x1[c] = x;
            y2[c] = y1[c] + LowPass::kDenormalOffset;
            y1[c] = y;
        }
    }
}

}  // namespace

void Grain::shape(int n, bool highQuality, double ratio) {
    if (highQuality) {
        filter_.design(cutoffFor(sampleRate_, ratio));
        filterAndSineSquaredWindow(pairs_, n, filter_);
    } else {
        kernels_->triangleWindow(pairs_, n);
    }
    silenceAfter(n);
}

// What lies after the recording reads as silence.
void Grain::silenceAfter(int n) {
    for (int i = 2 * n; i < 2 * (n + kPairsAfter); ++i) pairs_[i] = 0.0;
}

int Grain::beginPlaying() {
    state_ = GrainState::Playing;
    phase_ = 0.0;
    phaseStep_ = (1.0 / size_) * ratio_;
    remaining_ = playbackLength(phaseStep_);
    return remaining_;
}

void Grain::step(double left, double right) {
    switch (state_) {
    case GrainState::Waiting:
        if (countdown_ <= 0) beginRecording(settings_->snapshot());
        --countdown_;
        break;
    case GrainState::Recording:
        pairs_[2 * count_] = left;
        pairs_[2 * count_ + 1] = right;
        ++count_;
        if (count_ >= size_) {
            shape(size_, settings_->highQuality(), ratio_);
            endRecording();
        }
        break;
    case GrainState::Delaying:
        if (countdown_ <= 0) beginPlaying();
        --countdown_;
        break;
    case GrainState::Playing:
        if (phase_ < 1.0) {
            double sum[2] = {}, out[2];
            phase_ = kernels_->play(settings_->highQuality(), pairs_, size_, phase_, phaseStep_, gain_, sum, 1, out);
            outLeft_ = out[0];
            outRight_ = out[1];
            --remaining_;
        } else {
            outLeft_ = outRight_ = 0.0;
            beginWaiting();
        }
        break;
    case GrainState::Idle:
        break;
    }
}

}  // namespace sprinz
