#include "engine/grain.h"

#include <cmath>

#include "engine/aligned_buffer.h"
#include "engine/grain_random.h"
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

void Grain::attach(double sampleRate, double* storage) {
    sampleRate_ = usableSampleRate(sampleRate);
    filter_.initialise(sampleRate_);
    state_ = GrainState::Idle;
    silenceOutput();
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
    silenceOutput();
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

// What lies after the recording reads as silence.
void Grain::silenceAfter(int n) {
    for (int i = 2 * n; i < 2 * (n + kPairsAfter); ++i) pairs_[i] = 0.0;
}

int Grain::beginPlaying() {
    state_ = GrainState::Playing;
    voice_.pairs = pairs_;
    voice_.n = size_;
    voice_.phase = 0.0;
    voice_.step = (1.0 / size_) * ratio_;
    voice_.gain = gain_;
    voice_.uniform = 0;
    remaining_ = playbackLength(voice_.step);
    return remaining_;
}

}  // namespace sprinz
